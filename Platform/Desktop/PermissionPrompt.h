// The question an app asks before it may notify: a small dialog over the
// key window with "Don't Allow" and "Allow". It does not block; the answer
// comes to the callback once, and the dialog then goes away. Closing it
// without choosing answers Dismissed, which leaves the question open.
#pragma once

#include <QDialog>
#include <functional>

#include "Desktop/NotificationSettings.h"

class QPushButton;

class PermissionPrompt : public QDialog {
  Q_OBJECT
 public:
  enum class Answer { Allow, DontAllow, Dismissed };

  // Shows itself at once, window-modal over parent when there is one.
  PermissionPrompt(const QString& appName, AuthorizationOptions options, QWidget* parent,
                   std::function<void(Answer)> answered);
  ~PermissionPrompt() override;

  // Answers as the user's click on the button would.
  void answer(Answer answer);
  // Closes without calling back: whoever asked no longer listens.
  void abandon();

  QPushButton* allowButton() const { return allow_; }
  QPushButton* dontAllowButton() const { return dontAllow_; }

 private:
  QPushButton* allow_ = nullptr;
  QPushButton* dontAllow_ = nullptr;
  std::function<void(Answer)> answered_;
};
