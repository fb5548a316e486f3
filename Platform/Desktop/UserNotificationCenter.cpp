/*
 * Keeps the permission and the pending requests in memory, saves the two together after a change,
 * and lets the scheduler say when a request is due. A due identifier travels through deliverDue()
 * and deliver() to present(), which sets the badge and hands the notice to the desktop or, without
 * a notifier, to the window. While the app is active the delegate stands between deliver() and
 * present(), and can only narrow what the user allowed. Reports from the desktop come back by
 * handle, are matched in onDesktop_, and lead to respond() or to the notice in the window.
 */
#include "Desktop/UserNotificationCenter.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <type_traits>

#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Desktop/NotificationScheduler.h"
#include "Desktop/SystemClockWatch.h"
#include "Desktop/SystemLog.h"
#include "Desktop/UserNotificationCenterDelegate.h"
#include "Screens/Window.h"

namespace {
// Has no parent: resetCurrent() deletes it, and the destructor clears the pointer, so current()
// cannot return a centre that was deleted some other way.
UserNotificationCenter* currentCenter = nullptr;

// A completion handed to the delegate: it counts once, and called on another
// thread it comes back to the main thread before it does anything. The owner
// is looked at only there, since it may be going away on the main thread.
template <typename... Args>
std::function<void(Args...)> onceOnMainThread(QObject* owner, std::type_identity_t<std::function<void(Args...)>> body) {
  // Shared by all copies of the returned function, so a copy called later counts as a second call.
  // The atomic exchange lets only one of two racing threads through.
  auto used = std::make_shared<std::atomic_bool>(false);
  QPointer<QObject> guard(owner);
  return [used, guard, body = std::move(body)](Args... args) {
    if (used->exchange(true)) return;
    auto run = [guard, body, args...] {
      if (guard) body(args...);
    };
    // The call is queued on the application object, not on the owner, which must not be touched
    // from another thread. On the main thread the body runs at once: a delegate that answers
    // inside willPresent() has the notification presented before willPresent() returns.
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
      run();
    else
      QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
  };
}
}  // namespace

UserNotificationCenter& UserNotificationCenter::current() {
  if (!currentCenter)
    currentCenter = new UserNotificationCenter(NotificationStore::defaultPath(), std::make_unique<SystemClockWatch>(),
                                               std::make_unique<DesktopNotifier>());
  return *currentCenter;
}

void UserNotificationCenter::resetCurrent() {
  delete currentCenter;
  currentCenter = nullptr;
}

UserNotificationCenter::UserNotificationCenter(const QString& storePath, std::unique_ptr<WallClockWatch> watch,
                                               std::unique_ptr<DesktopNotifier> notifier, QObject* parent)
    : QObject(parent), store_(storePath), watch_(std::move(watch)), notifier_(std::move(notifier)) {
  scheduler_ = new NotificationScheduler(watch_.get(), this);
  connect(scheduler_, &NotificationScheduler::due, this, &UserNotificationCenter::deliverDue);
  if (notifier_) {
    // The entry is copied and erased before respond() runs, so a second report for the same handle
    // finds nothing and the delegate hears of one click only.
    connect(notifier_.get(), &DesktopNotifier::activated, this, [this](DesktopNotifier::Handle handle) {
      const auto it = onDesktop_.constFind(handle);
      if (it == onDesktop_.constEnd()) return;
      const DeliveredNotification notification = it->notification;
      onDesktop_.erase(it);
      respond(notification);
    });
    // The desktop could not show this one. It moves to the window with the options it was
    // presented with, and its handle is forgotten.
    connect(notifier_.get(), &DesktopNotifier::unavailable, this, [this](DesktopNotifier::Handle handle) {
      const auto it = onDesktop_.constFind(handle);
      if (it == onDesktop_.constEnd()) return;
      const Shown shown = *it;
      onDesktop_.erase(it);
      emit noticeInWindow(shown.notification, shown.options);
    });
    connect(notifier_.get(), &DesktopNotifier::closed, this,
            [this](DesktopNotifier::Handle handle) { onDesktop_.remove(handle); });
  }
  const NotificationStore::Contents contents = store_.load();
  settings_ = contents.settings;
  requests_ = contents.requests;
  // A new scheduler knows nothing of the stored requests, so each trigger has to be set again at
  // every start.
  for (const NotificationRequest& request : std::as_const(requests_))
    scheduler_->set(request.identifier, request.trigger);
}

UserNotificationCenter::~UserNotificationCenter() {
  // The prompt's callback captures this, so an open prompt is abandoned before the centre goes
  // away.
  if (prompt_) prompt_->abandon();
  if (currentCenter == this) currentCenter = nullptr;
}

void UserNotificationCenter::requestAuthorization(AuthorizationOptions options,
                                                  std::function<void(bool, const Error&)> completion) {
  auto answer = [completion = std::move(completion)](bool granted) {
    if (completion) completion(granted, Error());
  };
  // Once there is an answer, the options of later calls are ignored. If only alerts were allowed
  // and a later call asks for badges, it hears granted = true, but authorizedOptions still holds
  // alerts alone.
  if (settings_.authorizationStatus != AuthorizationStatus::NotDetermined) {
    const bool granted = settings_.authorizationStatus == AuthorizationStatus::Authorized;
    Clock::instance().async(this, [answer, granted] { answer(granted); });
    return;
  }
  // Calls made while a prompt is open wait for that prompt, and its one answer goes to all of
  // them.
  promptWaiters_.append(answer);
  promptOptions_ |= options;
  if (!prompt_) showPrompt(promptOptions_);
}

void UserNotificationCenter::reconsiderAuthorization(std::function<void(bool)> completion) {
  // An empty function is left out because promptAnswered() calls each waiter without checking it.
  if (completion) promptWaiters_.append(std::move(completion));
  // A refusal kept no options; ask for all the app may use.
  if (settings_.authorizationStatus == AuthorizationStatus::Authorized && settings_.authorizedOptions)
    promptOptions_ |= settings_.authorizedOptions;
  else
    promptOptions_ |= allNotificationOptions();
  if (!prompt_) showPrompt(promptOptions_);
}

void UserNotificationCenter::showPrompt(AuthorizationOptions options) {
  QWidget* over = Window::keyWindow();
  if (!over) over = QApplication::activeWindow();
  prompt_ = new PermissionPrompt(Bundle::displayName(), options, over,
                                 [this](PermissionPrompt::Answer answer) { promptAnswered(answer); });
}

void UserNotificationCenter::promptAnswered(PermissionPrompt::Answer answer) {
  prompt_ = nullptr;
  // Taken and reset in one step, so the options of this round do not leak into the next prompt.
  const AuthorizationOptions asked = std::exchange(promptOptions_, {});
  switch (answer) {
    case PermissionPrompt::Answer::Allow:
      // A request that named no options is remembered as permission for all of them, not as a
      // permission that shows nothing.
      settings_ = {AuthorizationStatus::Authorized, asked ? asked : allNotificationOptions()};
      break;
    case PermissionPrompt::Answer::DontAllow:
      settings_ = {AuthorizationStatus::Denied, {}};
      break;
    case PermissionPrompt::Answer::Dismissed:
      break;
  }
  if (answer != PermissionPrompt::Answer::Dismissed && !save())
    SystemLog::write(SystemLog::Type::Error,
                     QStringLiteral("The notification permission could not be saved to %@; it holds until the app "
                                    "ends"),
                     {store_.path()});
  // Read from the settings rather than from the answer: when a reconsideration of a standing
  // permission is dismissed, the waiters still hear true; when a first prompt is dismissed, they
  // hear false.
  const bool granted = settings_.authorizationStatus == AuthorizationStatus::Authorized;
  const auto waiters = std::exchange(promptWaiters_, {});
  for (const auto& waiter : waiters) Clock::instance().async(this, [waiter, granted] { waiter(granted); });
}

void UserNotificationCenter::getNotificationSettings(std::function<void(const NotificationSettings&)> completion) {
  if (!completion) return;
  // Copied now, so the completion gets the settings as they were at the call, even if a prompt is
  // answered in between.
  const NotificationSettings settings = settings_;
  Clock::instance().async(this, [completion = std::move(completion), settings] { completion(settings); });
}

void UserNotificationCenter::addRequest(const NotificationRequest& request,
                                        std::function<void(const Error&)> completion) {
  auto finish = [this, completion = std::move(completion)](Error error) {
    if (completion) Clock::instance().async(this, [completion, error] { completion(error); });
  };
  // A rejected request changes nothing: a pending one with the same identifier, its trigger and
  // the file all stay as they were.
  if (request.identifier.isEmpty() || !request.trigger.isValid()) {
    finish(Error(errorDomain(), InvalidRequest));
    return;
  }
  auto same = std::find_if(requests_.begin(), requests_.end(),
                           [&](const NotificationRequest& r) { return r.identifier == request.identifier; });
  if (same != requests_.end())
    *same = request;
  else
    requests_.append(request);
  scheduler_->set(request.identifier, request.trigger);
  finish(save() ? Error() : Error(errorDomain(), NotSaved));
}

void UserNotificationCenter::removeAllPendingRequests() {
  requests_.clear();
  scheduler_->removeAll();
  if (!save())
    SystemLog::write(SystemLog::Type::Error,
                     QStringLiteral("The removal of the pending notifications could not be saved to %@"),
                     {store_.path()});
}

QDateTime UserNotificationCenter::nextTriggerDate() const { return scheduler_->nextFireDate(); }

// Settings and requests are stored as one, so a change to either writes both.
bool UserNotificationCenter::save() { return store_.save({settings_, requests_}); }

void UserNotificationCenter::deliverDue(const QStringList& identifiers) {
  // Each on a turn of its own, so whoever changed the clock or the requests
  // has returned before a delegate hears of it.
  for (const QString& identifier : identifiers)
    Clock::instance().async(this, [this, identifier] { deliver(identifier); });
}

// The request is looked up again because this runs on a later turn: one removed meanwhile is
// dropped, and one replaced is delivered with its new content. It stays in requests_ afterwards,
// since its trigger is daily.
void UserNotificationCenter::deliver(const QString& identifier) {
  const auto request = std::find_if(requests_.cbegin(), requests_.cend(),
                                    [&](const NotificationRequest& r) { return r.identifier == identifier; });
  if (request == requests_.cend()) return;
  // Permission counts at delivery, not when the request is added. A request added before the user
  // agrees stays pending and is shown from the first trigger after that.
  if (settings_.authorizationStatus != AuthorizationStatus::Authorized) return;
  const DeliveredNotification notification{*request, Clock::instance().now()};
  const PresentationOptions allowed = settings_.authorizedOptions;
  if (Application::shared().state() != Application::State::Active) {
    present(notification, allowed);
    return;
  }
  // In front, the app decides; without a delegate nothing is shown.
  if (!delegate_) return;
  // The delegate's answer is masked with the user's permission: if it asks for alert and sound but
  // only alert and badge are allowed, the alert appears silently.
  delegate_->willPresent(
      *this, notification,
      onceOnMainThread<PresentationOptions>(
          this, [this, notification, allowed](PresentationOptions o) { present(notification, o & allowed); }));
}

void UserNotificationCenter::present(const DeliveredNotification& notification, PresentationOptions options) {
  const NotificationContent& content = notification.request.content;
  // The badge comes before the alert test, so a notification allowed only a badge still updates
  // the icon. Content without a badge leaves the number alone.
  if (options.testFlag(NotificationOption::Badge) && content.badge)
    Application::shared().setIconBadgeNumber(*content.badge);
  if (!options.testFlag(NotificationOption::Alert)) return;
  const bool sound =
      options.testFlag(NotificationOption::Sound) && content.sound == NotificationContent::Sound::Default;
  if (!notifier_) {
    emit noticeInWindow(notification, options);
    return;
  }
  const DesktopNotifier::Handle handle = notifier_->show({content.title, content.body, sound});
  // Reports are matched by this handle; one that arrived before the insert would find no entry and
  // be dropped.
  onDesktop_.insert(handle, {notification, options});
}

void UserNotificationCenter::respondToNotice(const DeliveredNotification& notification) { respond(notification); }

// The app comes to the front even without a delegate. The completion does nothing, as no step
// waits for the delegate, but it must be callable.
void UserNotificationCenter::respond(const DeliveredNotification& notification) {
  Application::shared().bringToFront();
  if (!delegate_) return;
  delegate_->didReceiveResponse(*this,
                                NotificationResponse{notification, NotificationResponse::defaultActionIdentifier},
                                onceOnMainThread<>(this, [] {}));
}
