// The tips list: 13 fixed tips, each a picture and a text, one row each.
// Every load donates the tip intent, so the desktop's assistant can offer
// it, and a second later the first visit earns award 23. On a phone the
// calendar's tips button presents it; on a tablet it is the home tab bar's
// first tab.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "AwardBannerDelegate.h"
#include "Core/Error.h"
#include "Screens/Screen.h"
#include "Table/TableViewDataSource.h"
#include "Table/TableViewDelegate.h"

class QAbstractButton;
class TableView;

namespace Ui {
class Note;
}

class Note : public Screen, public TableViewDataSource, public TableViewDelegate, public AwardBannerDelegate {
  Q_OBJECT
 public:
  static constexpr int kAwardNumber = 23;
  static constexpr int kAwardDelayMs = 1000;
  static constexpr qreal kEstimatedRowHeight = 80;

  explicit Note(QWidget* parent = nullptr);
  ~Note() override;

  // The pictures' names and the tips' texts, in row order.
  const QStringList& icons() const { return icons_; }
  const QStringList& information() const { return information_; }

  // Donates a TipsIntent with the suggested phrase; a failure only reaches
  // the system log.
  void donateTipsShortcut();
  static void logTipsDonationFailure(const Error& error);
  // The award step the load schedules: the first time, the award-23 banner
  // and the award saved.
  void showBanner();

  // The table's data source.
  int numberOfRows(TableView* tableView) override;
  TableViewCell* cellForRow(TableView* tableView, int row) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

  QPointer<TableView> tableView;
  // The panel behind the list in the tablet's wide layout.
  QPointer<QWidget> IpadBackgroundView;

 private:
  const QStringList icons_;
  const QStringList information_;
  const QString bannerTitle;
  const QString bannerSubtitle;
  std::unique_ptr<Ui::Note> ui;
};
