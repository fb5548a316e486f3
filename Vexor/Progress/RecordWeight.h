// The sheet on which the user records today's weight, presented over the
// progress screen: the typed weight becomes the current weight, the
// weighing is counted, and the sheet closes. Dragging the sheet down,
// Escape and (before system version 13) the close button close it without
// saving. Whenever it goes away, the progress screen recomputes its weights
// and its award grid.
#pragma once

#include <QPointer>
#include <memory>

#include "Screens/Screen.h"

class QAbstractButton;
class TextField;

namespace Ui {
class RecordWeight;
}

class RecordWeight : public Screen {
  Q_OBJECT
 public:
  // A drag down the sheet at least this long closes it.
  static constexpr int kDismissDragDistance = 80;

  explicit RecordWeight(QWidget* parent = nullptr);
  ~RecordWeight() override;

  void updateShadow();
  void recordWeight(QAbstractButton* sender);
  void closeButton(QAbstractButton* sender);
  bool textFieldShouldChangeCharacters(TextField* field, int start, int length, const QString& replacement);

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QPointer<QWidget> blueBackground;
  QPointer<TextField> bodyWeight;
  QPointer<QAbstractButton> recordWeightOutlet;
  QPointer<QWidget> buttonShadowView;
  QPointer<QWidget> swipeDownView;
  QPointer<QAbstractButton> closeButtonOutlet;

 private:
  bool dragging_ = false;
  QPoint pressPos_;
  std::unique_ptr<Ui::RecordWeight> ui;
};
