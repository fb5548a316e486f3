// The meal reminders: five daily meal times on time pickers, turned into
// five local notifications that repeat every day at those times. The screen
// asks for notification permission each time it loads, keeps its controls
// usable only while permission is granted, and shows the times it last
// scheduled again when it loads.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>

#include "Core/Error.h"
#include "Desktop/NotificationContent.h"
#include "Desktop/NotificationSettings.h"
#include "Screens/Screen.h"

class QAbstractButton;
class QDateTimeEdit;
class QLabel;
class NotificationsPressSnapshot;
class UserNotificationCenter;

namespace Ui {
class Notifications;
}

class Notifications : public Screen {
  Q_OBJECT
 public:
  // Each half of the schedule button's press animation.
  static constexpr int kPressHalfMs = 500;
  // The pressed button shows turned half a turn and this many times its size.
  static constexpr qreal kPressScale = -5.5;

  explicit Notifications(QWidget* parent = nullptr);
  ~Notifications() override;

  // The meal times last scheduled, in the standard store; written without
  // a synchronize.
  std::optional<QDateTime> firstMealTime() const { return savedMealTime(QStringLiteral("firstMealTime")); }
  void setFirstMealTime(const std::optional<QDateTime>& t) { saveMealTime(QStringLiteral("firstMealTime"), t); }
  std::optional<QDateTime> secondMealTime() const { return savedMealTime(QStringLiteral("secondMealTime")); }
  void setSecondMealTime(const std::optional<QDateTime>& t) { saveMealTime(QStringLiteral("secondMealTime"), t); }
  std::optional<QDateTime> thirdMealTime() const { return savedMealTime(QStringLiteral("thirdMealTime")); }
  void setThirdMealTime(const std::optional<QDateTime>& t) { saveMealTime(QStringLiteral("thirdMealTime"), t); }
  std::optional<QDateTime> fourthMealTime() const { return savedMealTime(QStringLiteral("fourthMealTime")); }
  void setFourthMealTime(const std::optional<QDateTime>& t) { saveMealTime(QStringLiteral("fourthMealTime"), t); }
  std::optional<QDateTime> fifthMealTime() const { return savedMealTime(QStringLiteral("fifthMealTime")); }
  void setFifthMealTime(const std::optional<QDateTime>& t) { saveMealTime(QStringLiteral("fifthMealTime"), t); }
  static std::optional<QDateTime> savedMealTime(const QString& key);
  static void saveMealTime(const QString& key, const std::optional<QDateTime>& time);

  // The schedule action: every pending request goes, then the five meals
  // are scheduled from the pickers and the button plays its press.
  void scheludeButton();
  void scheduleFirstMeal();
  void scheduleSecondMeal();
  void scheduleThirdMeal();
  void scheduleFourthMeal();
  void scheduleFifthMeal();
  void scheduleMeal(int badge, QDateTimeEdit* picker, const QString& identifier, const QString& key);

  void enableControls();
  void disableControls();
  void setControlsEnabled(bool enabled, qreal alpha);

  // The observer of "NotificationAvailability": reads the permission again.
  void notificationAvailability();
  void authorizationAnswered(bool granted, const Error& error);
  void notificationSettingsReceived(const NotificationSettings& settings);

  // The schedule button's look: its alpha and, during the press, its transform.
  qreal scheludeMealAlpha() const { return scheludeMealAlpha_; }
  QTransform scheludeMealTransform() const { return scheludeMealTransform_; }

 protected:
  void loadView() override;
  void viewDidLoad() override;

  UserNotificationCenter& center;
  NotificationContent content;

  QPointer<QDateTimeEdit> firstDatePicker;
  QPointer<QDateTimeEdit> secondDatePicker;
  QPointer<QDateTimeEdit> thirdDatePicker;
  QPointer<QDateTimeEdit> fourthDatePicker;
  QPointer<QDateTimeEdit> fifthDatePicker;
  QPointer<QAbstractButton> scheludeMeal;
  QPointer<QLabel> imageFirst;
  QPointer<QLabel> imageSecond;
  QPointer<QLabel> imageThird;
  QPointer<QLabel> imageFourth;
  QPointer<QLabel> imageFifth;

 private:
  void setScheludeMealTransform(const QTransform& transform);
  // One half of the press: from the button's transform now to `to`.
  void animateScheludeMeal(const QTransform& to, std::function<void()> done);
  void applyScheludeMealLook();

  qreal scheludeMealAlpha_ = 1.0;
  QTransform scheludeMealTransform_;
  QPointer<QWidget> pressSnapshot_;
  std::unique_ptr<Ui::Notifications> ui;
};
