/*
 * Builds the permission dialog, shows it from its own constructor and reports one outcome through
 * a stored callback. The buttons, the dialog's rejection and the destructor all lead to that
 * callback. It is taken out of its member before it is called, so the first outcome wins and later
 * ones find nothing to call. The dialog deletes itself once closed.
 */
#include "Desktop/PermissionPrompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
// With all three options the last kind is taken off and the rest are joined, giving "alerts,
// sounds and icon badges"; a single kind stands alone. With no option the result is empty, and the
// constructor then leaves the detail label out.
QString whatItMayInclude(AuthorizationOptions options) {
  QStringList kinds;
  if (options & NotificationOption::Alert) kinds << PermissionPrompt::tr("alerts");
  if (options & NotificationOption::Sound) kinds << PermissionPrompt::tr("sounds");
  if (options & NotificationOption::Badge) kinds << PermissionPrompt::tr("icon badges");
  if (kinds.isEmpty()) return {};
  QString list = kinds.takeLast();
  if (!kinds.isEmpty()) list = PermissionPrompt::tr("%1 and %2").arg(kinds.join(QStringLiteral(", ")), list);
  return PermissionPrompt::tr("Notifications may include %1. You can change this later.").arg(list);
}
}  // namespace

PermissionPrompt::PermissionPrompt(const QString& appName, AuthorizationOptions options, QWidget* parent,
                                   std::function<void(Answer)> answered)
    : QDialog(parent), answered_(std::move(answered)) {
  setObjectName(QStringLiteral("notificationPermissionPrompt"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(appName);
  auto* layout = new QVBoxLayout(this);
  auto* question = new QLabel(tr("\u201c%1\u201d Would Like to Send You Notifications").arg(appName), this);
  question->setObjectName(QStringLiteral("question"));
  question->setWordWrap(true);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  layout->addWidget(question);
  if (const QString detail = whatItMayInclude(options); !detail.isEmpty()) {
    auto* label = new QLabel(detail, this);
    label->setObjectName(QStringLiteral("detail"));
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  // A plain row rather than a button box, which would make "Allow" the
  // default: Return alone must not decide for the user.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  dontAllow_ = new QPushButton(tr("Don't Allow"), this);
  dontAllow_->setObjectName(QStringLiteral("dontAllowButton"));
  allow_ = new QPushButton(tr("Allow"), this);
  allow_->setObjectName(QStringLiteral("allowButton"));
  for (QPushButton* button : {dontAllow_, allow_}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Return would then press
    // one.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(allow_, &QPushButton::clicked, this, [this] { answer(Answer::Allow); });
  connect(dontAllow_, &QPushButton::clicked, this, [this] { answer(Answer::DontAllow); });
  // Escape and the window's close button end up here without an answer.
  connect(this, &QDialog::rejected, this, [this] { answer(Answer::Dismissed); });
  if (parent) setWindowModality(Qt::WindowModal);
  open();
}

PermissionPrompt::~PermissionPrompt() {
  // Gone without a word (its window deleted under it): the question stays open.
  if (auto answered = std::exchange(answered_, {})) answered(Answer::Dismissed);
}

void PermissionPrompt::answer(Answer answer) {
  // Emptied before close(), because closing rejects the dialog and so re-enters this method with
  // Dismissed; the inner call finds no callback and returns. The local copy keeps the callback
  // alive until it runs.
  auto answered = std::exchange(answered_, {});
  if (!answered) return;
  close();
  answered(answer);
}

void PermissionPrompt::abandon() {
  // Dropped first, so neither the rejection that close() raises nor the destructor has anyone to
  // call.
  answered_ = {};
  close();
}
