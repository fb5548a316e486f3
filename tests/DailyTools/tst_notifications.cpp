// The meal reminder screen: the five requests a schedule action leaves, the
// times kept and shown again, the controls after each permission answer and
// each later check, and the schedule button's press.
#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QtTest>

#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "Desktop/PermissionPrompt.h"
#include "Desktop/UserNotificationCenter.h"
#include "NotificationNames.h"
#include "Notifications.h"
#include "OpenHomeScreen.h"
#include "Screens/TabBarScreen.h"
#include "SplitScreen.h"
#include "TestEnvironment.h"

namespace {
// The three lists below run in parallel: index 0 to 4 is one meal in every one of them, so
// picker(1), "SecondMeal" and "secondMealTime" belong together. A change of order in one list has
// to be made in all three, because the tests pair them by index alone.
const QStringList kPickers{"firstDatePicker", "secondDatePicker", "thirdDatePicker", "fourthDatePicker",
                           "fifthDatePicker"};
const QStringList kIdentifiers{"FirstMeal", "SecondMeal", "ThirdMeal", "FourthMeal", "FifthMeal"};
const QStringList kKeys{"firstMealTime", "secondMealTime", "thirdMealTime", "fourthMealTime", "fifthMealTime"};

// Asks for the current center at each call and keeps no reference, so a test never holds on to the
// center of an earlier environment.
UserNotificationCenter& center() { return UserNotificationCenter::current(); }
}  // namespace

class TestNotifications : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Becomes null by itself once the screen is destroyed, so no test is left with a dangling
  // pointer after the environment is torn down.
  QPointer<Notifications> screen;

  QDateTimeEdit* picker(int meal) const { return screen->findChild<QDateTimeEdit*>(kPickers[meal]); }
  QAbstractButton* button() const { return screen->findChild<QAbstractButton*>("scheludeMeal"); }

  // Loads the screen in a window; its permission prompt waits for an answer.
  void load() {
    screen = new Notifications;
    TestEnvironment::showInWindow(screen);
  }
  // Needs a loaded screen whose prompt is still open. A failed QVERIFY here leaves this helper but
  // not the calling test, which then carries on.
  void answer(PermissionPrompt::Answer answer) {
    PermissionPrompt* prompt = center().visiblePrompt();
    QVERIFY(prompt);
    prompt->answer(answer);
    TestEnvironment::advance(0);  // the completion, then the hop to the main queue
    TestEnvironment::advance(0);
  }
  void loadAllowed() {
    load();
    answer(PermissionPrompt::Answer::Allow);
  }
  // True only when the button and all five pickers agree with the argument. A half-enabled screen
  // therefore gives false for both true and false, and cannot pass either check.
  bool controlsEnabled(bool enabled) const {
    if (button()->isEnabled() != enabled) return false;
    for (int meal = 0; meal < 5; ++meal)
      if (picker(meal)->isEnabled() != enabled) return false;
    return true;
  }
  qreal buttonAlpha() const { return ViewLayer::of(button())->opacity(); }
  // Expects five times in meal order. setTime changes the time of day and leaves the picker's date
  // as it was.
  void setTimes(const QList<QTime>& times) {
    for (int meal = 0; meal < 5; ++meal) picker(meal)->setTime(times[meal]);
  }
  // The zero-length advance lets work queued by the click run before the caller reads the pending
  // requests.
  void schedule() {
    button()->click();
    TestEnvironment::advance(0);
  }

 private slots:
  // Qt calls this before every test function and every data row, so no settings or requests carry
  // over from one case to the next.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void aSecondScheduleReplacesTheFirstAndEveryOtherRequest() {
    // A request under an identifier the screen does not use. The count of 5 further down shows
    // that scheduling removes this one too, not just the earlier meal requests.
    center().addRequest({"SomethingElse", {"t", "b", NotificationContent::Sound::None, 9}, DailyTrigger(6, 0)});
    loadAllowed();
    setTimes({QTime(7, 30), QTime(10, 0), QTime(13, 15), QTime(16, 45), QTime(19, 5)});
    schedule();
    setTimes({QTime(8, 0), QTime(11, 0), QTime(14, 0), QTime(17, 0), QTime(21, 59)});
    schedule();

    // Compared by position, so the requests must also come back in meal order, first to fifth.
    const QList<NotificationRequest> pending = center().pendingRequests();
    QCOMPARE(pending.size(), 5);
    const QList<QPair<int, int>> expected{{8, 0}, {11, 0}, {14, 0}, {17, 0}, {21, 59}};
    for (int meal = 0; meal < 5; ++meal) {
      const NotificationRequest& request = pending[meal];
      QCOMPARE(request.identifier, kIdentifiers[meal]);
      QCOMPARE(request.content.badge, std::optional<int>(meal + 1));
      QCOMPARE(request.content.title, Bundle::localized("TitleNotif"));
      QCOMPARE(request.content.body, Bundle::localized("BodyNotif"));
      QCOMPARE(request.content.sound, NotificationContent::Sound::Default);
      QCOMPARE(request.trigger, DailyTrigger(expected[meal].first, expected[meal].second));
      // The whole date is kept, not only the time of day.
      QCOMPARE(SettingsStore::standard().date(kKeys[meal]), std::optional<QDateTime>(picker(meal)->dateTime()));
    }
    // The comparisons above look the same key up twice and would agree even for a key with no
    // text, so the texts' existence is checked separately.
    QVERIFY(Bundle::hasLocalized("TitleNotif"));
    QVERIFY(Bundle::hasLocalized("BodyNotif"));
  }

  // Equal triggers must not merge: the identifier and the badge keep the meals apart. Meals 1 and
  // 2 both fire at 12:00, yet the second still has badge 2.
  void twoMealsAtOneTimeAreTwoReminders() {
    loadAllowed();
    setTimes({QTime(12, 0), QTime(12, 0), QTime(12, 0), QTime(18, 0), QTime(18, 0)});
    schedule();
    const QList<NotificationRequest> pending = center().pendingRequests();
    QCOMPARE(pending.size(), 5);
    QCOMPARE(pending[0].trigger, pending[1].trigger);
    QCOMPARE(pending[1].content.badge, std::optional<int>(2));
    QCOMPARE(pending[4].identifier, QString("FifthMeal"));
    QCOMPARE(pending[4].content.badge, std::optional<int>(5));
  }

  void theControlsFollowThePermissionAnswer_data() {
    QTest::addColumn<PermissionPrompt::Answer>("answer");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("line");
    QTest::newRow("allowed") << PermissionPrompt::Answer::Allow << true << "Notifications accepted!";
    QTest::newRow("refused") << PermissionPrompt::Answer::DontAllow << false << "Notifications not accepted...";
    // Closing the prompt without a choice has the same outcome as refusing it.
    QTest::newRow("closed") << PermissionPrompt::Answer::Dismissed << false << "Notifications not accepted...";
  }
  void theControlsFollowThePermissionAnswer() {
    QFETCH(PermissionPrompt::Answer, answer);
    QFETCH(bool, enabled);
    QFETCH(QString, line);
    // Saved before load(), because the screen reads the stored times while loading. The second
    // meal is picker index 1, which is checked at the end.
    SettingsStore::standard().setDate("secondMealTime", QDateTime(QDate(2023, 5, 2), QTime(9, 40)));
    load();
    // Until the answer the interface file's state stands.
    QVERIFY(controlsEnabled(true));
    QCOMPARE(buttonAlpha(), 1.0);
    Console::takeCaptured();
    Console::startCapture();
    // The fetched variable hides the helper of the same name, hence the explicit this.
    this->answer(answer);
    QCOMPARE(Console::captured(), QStringList{line});
    QVERIFY(controlsEnabled(enabled));
    QCOMPARE(buttonAlpha(), enabled ? 1.0 : 0.5);
    // Disabled pickers still show the saved time.
    QCOMPARE(picker(1)->time(), QTime(9, 40));
  }

  void eachCheckOnBecomingActiveReadsThePermissionAgain() {
    loadAllowed();
    QVERIFY(controlsEnabled(true));
    // Revoked meanwhile (a menu entry asks again).
    center().reconsiderAuthorization();
    center().visiblePrompt()->answer(PermissionPrompt::Answer::DontAllow);
    TestEnvironment::advance(0);
    QVERIFY(controlsEnabled(true));  // nobody told the screen yet
    Console::takeCaptured();
    Console::startCapture();
    // This post is what makes the screen ask for the permission again. The two advances follow the
    // same two steps as in answer().
    NotificationCenter::defaultCenter().post(NotificationNames::notificationAvailabilityName);
    TestEnvironment::advance(0);
    TestEnvironment::advance(0);
    QCOMPARE(Console::captured(), QStringList{"Nooooo..."});
    QVERIFY(controlsEnabled(false));
    QCOMPARE(buttonAlpha(), 0.5);
    // Granted again.
    center().reconsiderAuthorization();
    center().visiblePrompt()->answer(PermissionPrompt::Answer::Allow);
    TestEnvironment::advance(0);
    NotificationCenter::defaultCenter().post(NotificationNames::notificationAvailabilityName);
    TestEnvironment::advance(0);
    TestEnvironment::advance(0);
    // Reading the captured lines does not clear them, so the first check's line is still in front
    // of the second's.
    QCOMPARE(Console::captured(), (QStringList{"Nooooo...", "Yeah!!!"}));
    QVERIFY(controlsEnabled(true));
    QCOMPARE(buttonAlpha(), 1.0);
  }

  // With no decision on record a check treats the permission as not granted, although nobody
  // refused it.
  void anUndeterminedPermissionDisablesTheControls() {
    load();
    center().visiblePrompt()->abandon();
    NotificationCenter::defaultCenter().post(NotificationNames::notificationAvailabilityName);
    TestEnvironment::advance(0);
    TestEnvironment::advance(0);
    QVERIFY(controlsEnabled(false));
  }

  void theSavedTimesAreShownAgain() {
    // Full dates that differ from one another, one of them a leap day, so a restore that kept just
    // the time of day would fail.
    const QDateTime second(QDate(2023, 11, 3), QTime(10, 25));
    const QDateTime fifth(QDate(2024, 2, 29), QTime(22, 5));
    SettingsStore::standard().setDate("secondMealTime", second);
    SettingsStore::standard().setDate("fifthMealTime", fifth);
    SettingsStore::standard().setString("thirdMealTime", QString("13:00"));  // not a date
    load();
    QCOMPARE(picker(1)->dateTime(), second);
    QCOMPARE(picker(4)->dateTime(), fifth);
    // The others keep the interface file's times.
    Notifications fresh;
    fresh.loadViewIfNeeded();
    for (int meal : {0, 2, 3}) QCOMPARE(picker(meal)->time(), fresh.findChild<QDateTimeEdit*>(kPickers[meal])->time());
    // Showing saved times schedules nothing; requests come from pressing the button.
    QVERIFY(center().pendingRequests().isEmpty());
  }

  void theRemindersAreTabOneOnBothLayouts() {
    std::unique_ptr<TabBarScreen> phone(makeHomeScreen(1));
    QVERIFY(qobject_cast<Notifications*>(phone->screens().at(1)));
    // The idiom is switched between the two builds because the layout is chosen when the home
    // screen is made. On the tablet the reminders sit inside a split screen's trailing half.
    Device::setIdiom(Device::Idiom::Tablet);
    std::unique_ptr<TabBarScreen> tablet(makeHomeScreen(1));
    auto* split = qobject_cast<SplitScreen*>(tablet->screens().at(1));
    QVERIFY(split);
    QVERIFY(qobject_cast<Notifications*>(split->trailingScreen()));
  }

  void everyControlHasAName() {
    load();
    for (QWidget* control : QList<QWidget*>{button(), picker(0), picker(1), picker(2), picker(3), picker(4)})
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(picker(0)->accessibleName() != picker(1)->accessibleName());
  }

  // The press takes one second of test time: shrinking until 500 ms, then growing back until 1000
  // ms. The checks at 250, 500 and 1000 ms catch the middle, the turning point and the end.
  void thePressTurnsTheButtonAndBringsItBack() {
    loadAllowed();
    QVERIFY(screen->scheludeMealTransform().isIdentity());
    button()->click();
    TestEnvironment::advance(250);
    // m11 is the horizontal scale factor. It is tested as a range, so the easing curve may change
    // without breaking the test.
    const qreal midway = screen->scheludeMealTransform().m11();
    QVERIFY(midway < 1.0 && midway > Notifications::kPressScale);
    QCOMPARE(buttonAlpha(), 0.0);  // drawn by its snapshot meanwhile
    TestEnvironment::advance(250);
    QCOMPARE(screen->scheludeMealTransform(),
             QTransform::fromScale(Notifications::kPressScale, Notifications::kPressScale));
    TestEnvironment::advance(500);
    QVERIFY(screen->scheludeMealTransform().isIdentity());
    QCOMPARE(buttonAlpha(), 1.0);
  }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
