/*
 * Shows a title, a message and one button per action on a card over a dimmed screen, and lets at
 * most one action answer. The actions are gathered first; loadView() then builds the buttons in
 * the same order, so one index serves actions_, buttons_ and press(). Clicks, Return and Escape
 * all end in press(), which dismisses the alert and then runs the chosen action's handler.
 */
#include "Screens/AlertController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCardWidth = 300;
}  // namespace

AlertController::AlertController(const QString& title, const QString& message, Style preferredStyle, QWidget* parent)
    : Screen(parent), title_(title), message_(message), preferredStyle_(preferredStyle) {
  setObjectName(QStringLiteral("alert"));
  setModalPresentationStyle(PresentationStyle::OverFullScreen);
  setModalTransitionStyle(TransitionStyle::CrossDissolve);
  // The screen underneath shows through the dimming.
  setAttribute(Qt::WA_StyledBackground, false);
  setAttribute(Qt::WA_TranslucentBackground);
}

AlertController::~AlertController() = default;

void AlertController::addAction(const Action& action) {
  // The buttons are built once, in loadView(), so an action added later would never get one.
  if (isViewLoaded()) qFatal("AlertController \"%s\": an action was added after the alert was shown", qPrintable(title_));
  actions_.append(action);
}

// Gives null for an index out of range, -1 included, and before the view is loaded.
// viewDidAppear() relies on this when no action is preferred.
QAbstractButton* AlertController::button(int index) const { return buttons_.value(index); }

void AlertController::loadView() {
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  auto* card = new QWidget(this);
  card->setObjectName(QStringLiteral("alertCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  card->setFixedWidth(kCardWidth);
  card->setAccessibleName(title_);
  card->setAccessibleDescription(message_);
  card->setStyleSheet(QStringLiteral(
      "#alertCard { background: palette(base); border-radius: 14px; }"
      "#alertTitle { font-size: 17px; font-weight: 600; }"
      "#alertMessage { font-size: 13px; }"
      "#alertCard QPushButton { min-height: 40px; font-size: 16px; border: none; border-top: 1px solid "
      "palette(mid); background: transparent; color: palette(highlight); }"
      "#alertCard QPushButton:pressed { background: palette(midlight); }"
      "#alertCard QPushButton:focus { font-weight: 600; }"));
  outer->addWidget(card, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 20, 0, 0);
  column->setSpacing(6);
  auto* titleLabel = new QLabel(title_, card);
  titleLabel->setObjectName(QStringLiteral("alertTitle"));
  auto* messageLabel = new QLabel(message_, card);
  messageLabel->setObjectName(QStringLiteral("alertMessage"));
  for (QLabel* label : {titleLabel, messageLabel}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(16, 0, 16, 0);
    // A hidden label takes no room in the column, so an alert without a message has no gap there.
    label->setVisible(!label->text().isEmpty());
    column->addWidget(label);
  }
  column->addSpacing(14);

  // Two buttons share a row, as a phone's alert puts them; more stack up.
  QBoxLayout* buttonRow = actions_.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                               : static_cast<QBoxLayout*>(new QVBoxLayout);
  buttonRow->setSpacing(0);
  column->addLayout(buttonRow);
  for (int i = 0; i < actions_.size(); ++i) {
    const Action& action = actions_[i];
    auto* button = new QPushButton(action.title(), card);
    button->setObjectName(QStringLiteral("alertAction%1").arg(i));
    button->setAccessibleName(action.title());
    // An auto-default button with the focus clicks itself on Return, which would bypass the choice
    // keyPressEvent() makes.
    button->setAutoDefault(false);
    if (action.style() == Action::Style::Destructive) button->setStyleSheet(QStringLiteral("color: #FF3B30;"));
    if (action.style() == Action::Style::Cancel) button->setStyleSheet(QStringLiteral("font-weight: 600;"));
    connect(button, &QPushButton::clicked, this, [this, i] { press(i); });
    buttonRow->addWidget(button);
    buttons_.append(button);
  }
}

void AlertController::viewDidAppear(bool animated) {
  Screen::viewDidAppear(animated);
  // The first default action gets the focus, else the cancel action. A lone destructive action is
  // focused through cancelIndex(), which gives 0 for it; with two destructive actions both lookups
  // give -1 and no button is focused.
  const int preferred = defaultIndex() >= 0 ? defaultIndex() : cancelIndex();
  if (QAbstractButton* target = button(preferred)) target->setFocus(Qt::OtherFocusReason);
}

void AlertController::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Black at alpha 90 of 255 darkens what lies underneath by about 35 percent.
  painter.fillRect(rect(), QColor(0, 0, 0, 90));
}

int AlertController::defaultIndex() const {
  for (int i = 0; i < actions_.size(); ++i)
    if (actions_[i].style() == Action::Style::Default) return i;
  return -1;
}

int AlertController::cancelIndex() const {
  for (int i = 0; i < actions_.size(); ++i)
    if (actions_[i].style() == Action::Style::Cancel) return i;
  // A single action stands in for cancel whatever its style, so Escape can close a one-button
  // alert. With several actions and none of cancel style, Escape does nothing.
  return actions_.size() == 1 ? 0 : -1;
}

void AlertController::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (defaultIndex() >= 0) press(defaultIndex());
      break;
    case Qt::Key_Escape:
      if (cancelIndex() >= 0) press(cancelIndex());
      break;
    default:
      Screen::keyPressEvent(event);
      return;
  }
  // Return and Escape count as handled even when no action fits, so they do not travel on to a
  // parent widget.
  event->accept();
}

void AlertController::press(int index) {
  // The alert can still receive clicks and keys while its dismissal is animated; answered_ keeps a
  // double click from dismissing twice or running a second handler.
  if (answered_ || index < 0 || index >= actions_.size()) return;
  answered_ = true;
  const Action action = actions_[index];
  // The handler runs once the alert is gone, with its own copy of the action.
  dismiss(true, [action] {
    if (action.handler()) action.handler()(action);
  });
}
