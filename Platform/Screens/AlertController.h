// A small alert: a title, a message and a row of buttons on a card in the
// middle of a dimmed window, presented over a screen, which stays visible
// underneath. Pressing a button dismisses the alert and then runs that
// action's handler. Return presses the first default button; Escape the
// cancel button, or the only button there is.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "Screens/Screen.h"

class QAbstractButton;
class QLabel;

class AlertController : public Screen {
  Q_OBJECT
 public:
  // The values a phone's alert styles have.
  enum class Style { ActionSheet = 0, Alert = 1 };

  class Action {
   public:
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    using Handler = std::function<void(const Action& action)>;

    explicit Action(QString title, Style style = Style::Default, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    QString title() const { return title_; }
    Style style() const { return style_; }
    const Handler& handler() const { return handler_; }

   private:
    QString title_;
    Style style_;
    Handler handler_;
  };

  AlertController(const QString& title, const QString& message, Style preferredStyle = Style::Alert,
                  QWidget* parent = nullptr);
  ~AlertController() override;

  QString title() const { return title_; }
  QString message() const { return message_; }
  Style preferredStyle() const { return preferredStyle_; }

  // Actions are added before the alert is presented.
  void addAction(const Action& action);
  const QList<Action>& actions() const { return actions_; }
  // The button of the action at index, once the alert is loaded.
  QAbstractButton* button(int index) const;

 protected:
  void loadView() override;
  void viewDidAppear(bool animated) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Clicks beside the card do nothing: an alert is answered with a button.
  void touchesBegan() override {}

 private:
  void press(int index);
  int defaultIndex() const;
  int cancelIndex() const;

  QString title_;
  QString message_;
  Style preferredStyle_;
  QList<Action> actions_;
  QList<QAbstractButton*> buttons_;
  bool answered_ = false;
};
