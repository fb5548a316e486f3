// The app's local notifications: the user's permission, asked once through
// our own prompt and remembered; pending requests, each with a daily trigger,
// kept in the app's data folder; delivery at each trigger time as a desktop
// notification, or as an in-window notice when no notification server
// answers; and the delegate's say on notifications that arrive while the app
// is in front and on the user's clicks.
//
// Every completion is called on the main loop, after the call that took it
// has returned.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "Core/Error.h"
#include "Desktop/DeliveredNotification.h"
#include "Desktop/DesktopNotifier.h"
#include "Desktop/NotificationRequest.h"
#include "Desktop/NotificationSettings.h"
#include "Desktop/NotificationStore.h"
#include "Desktop/PermissionPrompt.h"

class NotificationScheduler;
class UserNotificationCenterDelegate;
class WallClockWatch;

class UserNotificationCenter : public QObject {
  Q_OBJECT
 public:
  // The errors an add hands its completion.
  static QString errorDomain() { return QStringLiteral("UserNotificationErrorDomain"); }
  enum ErrorCode {
    InvalidRequest = 1,  // no identifier, or a trigger outside the day's hours and minutes
    NotSaved = 2,        // pending, but the file in the data folder could not be written
  };

  // The app's centre: its file in the app's data folder, the machine's clock
  // watch, the session bus. Made at the first call.
  static UserNotificationCenter& current();
  // Forgets the current centre, so the next call makes a new one from the
  // data folder of that moment (tests point it at a fresh folder).
  static void resetCurrent();

  // A centre of its own: storePath empty keeps nothing; the watch and the
  // notifier are taken over.
  UserNotificationCenter(const QString& storePath, std::unique_ptr<WallClockWatch> watch,
                         std::unique_ptr<DesktopNotifier> notifier, QObject* parent = nullptr);
  ~UserNotificationCenter() override;

  // Not kept: the delegate must outlive its place here or be unset.
  void setDelegate(UserNotificationCenterDelegate* delegate) { delegate_ = delegate; }
  UserNotificationCenterDelegate* delegate() const { return delegate_; }

  // Asks the user once, over the key window; once answered, later calls get
  // the remembered answer without a prompt. granted is false for a refusal
  // and for a prompt closed without an answer (which leaves the status not
  // determined, so the next call asks again). The error is always empty.
  void requestAuthorization(AuthorizationOptions options,
                            std::function<void(bool granted, const Error& error)> completion);
  // Asks again whatever the earlier answer (for a menu entry); the new answer
  // is remembered. Closed without an answer, the earlier one stays.
  void reconsiderAuthorization(std::function<void(bool granted)> completion = {});
  void getNotificationSettings(std::function<void(const NotificationSettings&)> completion);
  NotificationSettings settings() const { return settings_; }
  // The prompt on screen, if one is (tests answer it).
  PermissionPrompt* visiblePrompt() const { return prompt_; }

  // Adds request, replacing a pending one with the same identifier.
  void addRequest(const NotificationRequest& request, std::function<void(const Error& error)> completion = {});
  void removeAllPendingRequests();
  // In the order added; a replaced request keeps its place.
  QList<NotificationRequest> pendingRequests() const { return requests_; }
  // When the next trigger fires; invalid with nothing pending.
  QDateTime nextTriggerDate() const;

  // The user chose the notice shown in the window (after noticeInWindow):
  // the same response as a click on a desktop notification.
  void respondToNotice(const DeliveredNotification& notification);

 signals:
  // No notification server took notification (or there is no desktop
  // notifier): the app may show it in its window, with options saying how
  // (sound, badge). A choice of that notice goes to respondToNotice().
  void noticeInWindow(const DeliveredNotification& notification, PresentationOptions options);

 private:
  void showPrompt(AuthorizationOptions options);
  void promptAnswered(PermissionPrompt::Answer answer);
  void deliverDue(const QStringList& identifiers);
  void deliver(const QString& identifier);
  void present(const DeliveredNotification& notification, PresentationOptions options);
  void respond(const DeliveredNotification& notification);
  bool save();

  NotificationStore store_;
  std::unique_ptr<WallClockWatch> watch_;
  std::unique_ptr<DesktopNotifier> notifier_;
  NotificationScheduler* scheduler_ = nullptr;
  UserNotificationCenterDelegate* delegate_ = nullptr;

  NotificationSettings settings_;
  QList<NotificationRequest> requests_;

  QPointer<PermissionPrompt> prompt_;
  AuthorizationOptions promptOptions_;
  bool promptIsReconsideration_ = false;
  QList<std::function<void(bool)>> promptWaiters_;

  // Notices handed to the desktop and not yet closed, with what they show.
  struct Shown {
    DeliveredNotification notification;
    PresentationOptions options;
  };
  QHash<DesktopNotifier::Handle, Shown> onDesktop_;
};
