/*
 * Lets the user pick five meal times and turns them into daily notifications. Loading asks for
 * authorization, watches for changes in availability and restores the saved times; each answer
 * enables or disables the pickers and the schedule button together. A press of that button clears
 * the pending requests, then adds and saves the five meals in turn through one shared content
 * object. It also starts a two-part animation, in which a snapshot grows and shrinks while the
 * real button is kept at opacity 0.
 */
#include "Notifications.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>

#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "Desktop/UserNotificationCenter.h"
#include "NotificationNames.h"
#include "ui_Notifications.h"

// While the schedule button plays its press, it is drawn from a snapshot
// taken at the press, transformed about its centre, over the whole screen:
// at 5.5 times its size it reaches far beyond its own place.
class NotificationsPressSnapshot : public QWidget {
 public:
  NotificationsPressSnapshot(QWidget* screen, const QPixmap& snapshot, const QRect& place)
      : QWidget(screen), snapshot_(snapshot), place_(place) {
    // Clicks pass through to the widgets beneath, although the snapshot covers the whole screen.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(screen->rect());
    raise();
    // A child created after its parent is already visible stays hidden until it is shown.
    show();
  }
  void setTransform(const QTransform& transform) {
    transform_ = transform;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The last step given to the painter acts first: the centre moves to the origin, the transform
    // applies, and the centre moves back. A 100 by 40 button at (50, 200) has its centre at (100,
    // 220); at scale 5.5 it covers 550 by 220 from (-175, 110), still about that centre.
    const QPointF centre = QRectF(place_).center();
    painter.translate(centre);
    // The true argument combines the transform with the translation above; without it the
    // translation would be replaced.
    painter.setTransform(transform_, true);
    painter.translate(-centre);
    painter.drawPixmap(place_, snapshot_);
  }

 private:
  QPixmap snapshot_;
  QRect place_;
  QTransform transform_;
};

namespace {

// Hands out an outlet's raw pointer, ending the program with the outlet's name if it is null, so
// callers need no check of their own.
template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("Notifications: the outlet \"%s\" is missing", name);
  return outlet.data();
}

// Mixes two affine transforms entry by entry, with t running from 0 for the first to 1 for the
// second. Halfway from scale 1 to scale 5.5 gives 1 + 4.5 * 0.5 = 3.25.
QTransform blend(const QTransform& from, const QTransform& to, qreal t) {
  return QTransform(from.m11() + (to.m11() - from.m11()) * t, from.m12() + (to.m12() - from.m12()) * t,
                    from.m21() + (to.m21() - from.m21()) * t, from.m22() + (to.m22() - from.m22()) * t,
                    from.dx() + (to.dx() - from.dx()) * t, from.dy() + (to.dy() - from.dy()) * t);
}

}  // namespace

Notifications::Notifications(QWidget* parent) : Screen(parent), center(UserNotificationCenter::current()) {
  setObjectName(QStringLiteral("Notifications"));
}

Notifications::~Notifications() = default;

std::optional<QDateTime> Notifications::savedMealTime(const QString& key) {
  return SettingsStore::standard().date(key);
}

void Notifications::saveMealTime(const QString& key, const std::optional<QDateTime>& time) {
  SettingsStore::standard().setDate(key, time);
}

void Notifications::loadView() {
  ui = std::make_unique<Ui::Notifications>();
  ui->setupUi(this);
  firstDatePicker = outlet<QDateTimeEdit>("firstDatePicker");
  secondDatePicker = outlet<QDateTimeEdit>("secondDatePicker");
  thirdDatePicker = outlet<QDateTimeEdit>("thirdDatePicker");
  fourthDatePicker = outlet<QDateTimeEdit>("fourthDatePicker");
  fifthDatePicker = outlet<QDateTimeEdit>("fifthDatePicker");
  scheludeMeal = outlet<QAbstractButton>("scheludeMeal");
  imageFirst = outlet<QLabel>("imageFirst");
  imageSecond = outlet<QLabel>("imageSecond");
  imageThird = outlet<QLabel>("imageThird");
  imageFourth = outlet<QLabel>("imageFourth");
  imageFifth = outlet<QLabel>("imageFifth");
  connect(scheludeMeal, &QAbstractButton::clicked, this, [this] { scheludeButton(); });
}

void Notifications::viewDidLoad() {
  Screen::viewDidLoad();
  // The answer may come after the screen is gone, so the guarded pointer is tested before this is
  // used.
  center.requestAuthorization(allNotificationOptions(),
                              [this, alive = QPointer<Notifications>(this)](bool granted, const Error& error) {
                                if (alive) authorizationAnswered(granted, error);
                              });
  NotificationCenter::defaultCenter().addObserver(NotificationNames::notificationAvailabilityName, this,
                                                  [this] { notificationAvailability(); });
  // A meal with no saved time leaves its picker as the interface file set it, and its outlet is
  // then not checked here.
  const auto restore = [](QDateTimeEdit* picker, const char* name, const std::optional<QDateTime>& saved) {
    if (saved) need(QPointer<QDateTimeEdit>(picker), name)->setDateTime(*saved);
  };
  restore(firstDatePicker, "firstDatePicker", firstMealTime());
  restore(secondDatePicker, "secondDatePicker", secondMealTime());
  restore(thirdDatePicker, "thirdDatePicker", thirdMealTime());
  restore(fourthDatePicker, "fourthDatePicker", fourthMealTime());
  restore(fifthDatePicker, "fifthDatePicker", fifthMealTime());
}

// Either answer passes the control change to the clock, with this screen as its context, rather
// than making it inside the callback. The error is ignored: only granted decides.
void Notifications::authorizationAnswered(bool granted, const Error&) {
  if (granted) {
    Console::print(QStringLiteral("Notifications accepted!"));
    Clock::instance().async(this, [this] { enableControls(); });
  } else {
    Console::print(QStringLiteral("Notifications not accepted..."));
    Clock::instance().async(this, [this] { disableControls(); });
  }
}

void Notifications::notificationAvailability() {
  center.getNotificationSettings([alive = QPointer<Notifications>(this)](const NotificationSettings& settings) {
    if (alive) alive->notificationSettingsReceived(settings);
  });
}

void Notifications::notificationSettingsReceived(const NotificationSettings& settings) {
  // Only Authorized enables the controls; every other status disables them.
  if (settings.authorizationStatus == AuthorizationStatus::Authorized) {
    Console::print(QStringLiteral("Yeah!!!"));
    Clock::instance().async(this, [this] { enableControls(); });
  } else {
    Console::print(QStringLiteral("Nooooo..."));
    Clock::instance().async(this, [this] { disableControls(); });
  }
}

void Notifications::enableControls() { setControlsEnabled(true, 1.0); }
void Notifications::disableControls() { setControlsEnabled(false, 0.5); }

void Notifications::setControlsEnabled(bool enabled, qreal alpha) {
  need(scheludeMeal, "scheludeMeal")->setEnabled(enabled);
  // Kept in a field because the button's opacity is 0 during a press; the value set here then
  // shows once the press ends.
  scheludeMealAlpha_ = alpha;
  applyScheludeMealLook();
  need(firstDatePicker, "firstDatePicker")->setEnabled(enabled);
  need(secondDatePicker, "secondDatePicker")->setEnabled(enabled);
  need(thirdDatePicker, "thirdDatePicker")->setEnabled(enabled);
  need(fourthDatePicker, "fourthDatePicker")->setEnabled(enabled);
  need(fifthDatePicker, "fifthDatePicker")->setEnabled(enabled);
}

void Notifications::scheludeButton() {
  // Must come before the five meals are added, or it would remove the new requests as well.
  center.removeAllPendingRequests();
  const QString title = Bundle::localized(QStringLiteral("TitleNotif"));
  const QString body = Bundle::localized(QStringLiteral("BodyNotif"));
  // Title, body and sound are the same for all five meals, so they are set once; scheduleMeal
  // changes only the badge.
  content.title = title;
  content.body = body;
  content.sound = NotificationContent::Sound::Default;
  scheduleFirstMeal();
  scheduleSecondMeal();
  scheduleThirdMeal();
  scheduleFourthMeal();
  scheduleFifthMeal();

  need(scheludeMeal, "scheludeMeal");
  // The second half starts from the first half's completion, and its own completion ends the
  // press. The snapshot has to be deleted before the look is applied, because while one exists the
  // button is given opacity 0.
  animateScheludeMeal(QTransform::fromScale(kPressScale, kPressScale), [this] {
    animateScheludeMeal(QTransform(), [this] {
      delete pressSnapshot_.data();
      applyScheludeMealLook();
    });
  });
}

void Notifications::scheduleFirstMeal() {
  scheduleMeal(1, need(firstDatePicker, "firstDatePicker"), QStringLiteral("FirstMeal"),
               QStringLiteral("firstMealTime"));
}
void Notifications::scheduleSecondMeal() {
  scheduleMeal(2, need(secondDatePicker, "secondDatePicker"), QStringLiteral("SecondMeal"),
               QStringLiteral("secondMealTime"));
}
void Notifications::scheduleThirdMeal() {
  scheduleMeal(3, need(thirdDatePicker, "thirdDatePicker"), QStringLiteral("ThirdMeal"),
               QStringLiteral("thirdMealTime"));
}
void Notifications::scheduleFourthMeal() {
  scheduleMeal(4, need(fourthDatePicker, "fourthDatePicker"), QStringLiteral("FourthMeal"),
               QStringLiteral("fourthMealTime"));
}
void Notifications::scheduleFifthMeal() {
  scheduleMeal(5, need(fifthDatePicker, "fifthDatePicker"), QStringLiteral("FifthMeal"),
               QStringLiteral("fifthMealTime"));
}

// Adds one meal's daily request and saves its time. Only the hour and minute reach the trigger, so
// a picker at 08:30:45 gives 8 and 30, while the full date and time are saved for the next load to
// restore.
void Notifications::scheduleMeal(int badge, QDateTimeEdit* picker, const QString& identifier, const QString& key) {
  content.badge = badge;
  const QDateTime date = picker->dateTime();
  // The request takes a copy of the content as it stands now, before the
  // next meal changes its badge.
  center.addRequest(NotificationRequest{identifier, content, DailyTrigger(date.time().hour(), date.time().minute())});
  saveMealTime(key, date);
}

// Moves the button's look from its present transform to the given one, then calls done if there is
// one. The first call of a press creates the snapshot; later calls reuse it, since the button
// itself is transparent by then and could not be grabbed as it rests.
void Notifications::animateScheludeMeal(const QTransform& to, std::function<void()> done) {
  QAbstractButton* button = need(scheludeMeal, "scheludeMeal");
  if (!pressSnapshot_) {
    // Taken while the button still shows as it rests; then it hides under its
    // snapshot until the press is over.
    const QRect place(button->mapTo(this, QPoint(0, 0)), button->size());
    pressSnapshot_ = new NotificationsPressSnapshot(this, button->grab(), place);
  }
  const QTransform from = scheludeMealTransform_;
  // A press during a press starts again from where the button shows now.
  for (QAbstractAnimation* running : findChildren<QAbstractAnimation*>(QStringLiteral("scheludeMealPress")))
    running->stop(), running->deleteLater();
  // The easing is slow at both ends: a progress of 0.25 becomes 0.125, so growing from scale 1 to
  // 5.5 shows 1.5625 at that moment.
  QAbstractAnimation* animation = Clock::instance().animate(
      this, kPressHalfMs,
      [this, from, to](qreal progress) {
        setScheludeMealTransform(blend(from, to, QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress)));
      },
      [this, to, done = std::move(done)] {
        // Sets the exact end value before done runs, because the next half reads its starting
        // transform from this field.
        setScheludeMealTransform(to);
        if (done) done();
      });
  // The name is what lets a later press find this animation and stop it.
  if (animation) animation->setObjectName(QStringLiteral("scheludeMealPress"));
}

void Notifications::setScheludeMealTransform(const QTransform& transform) {
  scheludeMealTransform_ = transform;
  if (pressSnapshot_) static_cast<NotificationsPressSnapshot*>(pressSnapshot_.data())->setTransform(transform);
  applyScheludeMealLook();
}

// Chooses the button's opacity: 0 while a snapshot stands in for it, otherwise the value last set
// with the controls. A missing button is passed over here instead of ending the program.
void Notifications::applyScheludeMealLook() {
  if (!scheludeMeal) return;
  ViewLayer::of(scheludeMeal)->setOpacity(pressSnapshot_ ? 0.0 : scheludeMealAlpha_);
}
