// The app delegate's part in the meal reminders: the notification centre's
// questions, the in-window notice where the desktop shows none, and the
// background presence that keeps reminders firing once the window is closed.
#include <QCoreApplication>

#include "AppDelegate.h"
#include "Banners/FloatingBanner.h"
#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Desktop/BackgroundPresence.h"
#include "Desktop/UserNotificationCenter.h"
#include "Screens/Storyboard.h"

void AppDelegate::setUpReminders() {
  UserNotificationCenter& center = UserNotificationCenter::current();
  center.setDelegate(this);
  notificationCenter_ = &center;
  // Without a notification server the centre hands its notices to the
  // window: a banner over whatever the key window shows, whose tap answers
  // as a click on a desktop notification would.
  QObject::connect(&center, &UserNotificationCenter::noticeInWindow, &lifetime_,
                   [centre = QPointer<UserNotificationCenter>(&center)](const DeliveredNotification& notification,
                                                                        PresentationOptions) {
                     const NotificationContent& content = notification.request.content;
                     auto* banner = new FloatingBanner(content.title, content.body);
                     banner->setOnTap([centre, notification] {
                       if (centre) centre->respondToNotice(notification);
                     });
                     banner->showBanner();
                   });

  // While reminders wait, closing the window leaves the app running, as a
  // phone keeps delivering them; at login it starts again in the background.
  if (!QCoreApplication::instance()) return;
  BackgroundPresence::Entry entry;
  entry.fileName = QStringLiteral("vexor.desktop");
  entry.name = Bundle::displayName();
  entry.comment = Bundle::localized(QStringLiteral("RemindersTitle"));
  entry.program = QCoreApplication::applicationFilePath();
  entry.arguments = {QStringLiteral("--background")};
  if (!Device::isPhone()) entry.arguments << QStringLiteral("--tablet");
  entry.iconName = QStringLiteral("vexor");
  auto* presence = new BackgroundPresence(entry, &lifetime_);
  presence->setTrayIcon(Bundle::icon(QStringLiteral("AppIcon")));
  presence->setTrayTexts(Bundle::displayName(), Bundle::localized(QStringLiteral("TrayShow")),
                         Bundle::localized(QStringLiteral("TrayQuit")));
  Application::shared().setBackgroundPresence(presence, [centre = QPointer<UserNotificationCenter>(&center)] {
    return centre && !centre->pendingRequests().isEmpty();
  });
}

void AppDelegate::resignNotificationCenterDelegate() {
  if (notificationCenter_ && notificationCenter_->delegate() == this) notificationCenter_->setDelegate(nullptr);
}

void AppDelegate::willPresent(UserNotificationCenter&, const DeliveredNotification&,
                              std::function<void(PresentationOptions)> completion) {
  completion(PresentationOptions(NotificationOption::Badge) | NotificationOption::Sound | NotificationOption::Alert);
}

void AppDelegate::didReceiveResponse(UserNotificationCenter&, const NotificationResponse&,
                                     std::function<void()> completion) {
  openMealTimeScreen();
  if (completion) completion();
}

void AppDelegate::handleActionWithIdentifier(const QString&, const QVariantMap&, const QVariantMap&,
                                             const std::function<void()>& completion) {
  openMealTimeScreen();
  if (completion) completion();
}

void AppDelegate::openMealTimeScreen() {
  const QString name = Device::isPhone() ? QStringLiteral("Main") : QStringLiteral("iPad");
  Screen* mealTime = Storyboard::named(name).instantiate(QStringLiteral("eatYourMeal"));
  if (!window_) {
    delete mealTime;
    return;
  }
  window_->setRootScreen(mealTime);
  window_->makeKeyAndVisible();
}
