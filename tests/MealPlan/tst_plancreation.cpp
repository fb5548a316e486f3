// The two plan-creation screens driven as a user drives them: the weight
// field's filter for typed, pasted, dropped and composed text, the parser,
// the gender and unit switches, the accept action and where it leads, and
// the posts when the screen goes away.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "Core/Application.h"
#include "Core/Device.h"
#include "MealsCalendar.h"
#include "AwardGridHost.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "Nutrition.h"
#include "NutritionEng.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"
#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"
#include "WeightText.h"
#include "Screens/Window.h"

namespace {
// Stands in for the progress screen: it presents plan creation and keeps
// a log shared with the notification observers, so the order of the posts
// and of its grid reload can be checked.
class GridScreen : public Screen, public AwardGridHost {
 public:
  // The log is borrowed from the test object, which also hands it to the observers; the screen
  // never deletes it.
  explicit GridScreen(QStringList* log) : log_(log) {}
  void reloadAwardGrid() override { *log_ << QStringLiteral("reloadAwardGrid"); }

 private:
  QStringList* log_;
};

// Reads the opacity from the widget's layer, where the screens dim a disabled button to 0.5.
qreal alpha(QWidget* w) { return ViewLayer::of(w)->opacity(); }

// Restores the desktop's locale at the end of a test.
struct LocaleScope {
  // A default-built QLocale copies the current default. As a member it is built before the
  // constructor body runs, so it holds the old locale by the time the new one is set.
  QLocale saved;
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved); }
};
}  // namespace

class TestPlanCreation : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // The object the observers are registered with. cleanup() destroys it before the environment,
  // and init() makes a new one for every row.
  std::unique_ptr<QObject> listener;
  // Filled both by the notification observers and by GridScreen, so one list shows the order of
  // posts and reloads.
  QStringList log;

  // A screen of the given form as a new user's first screen in the key window.
  PlanCreationScreen* showAsRoot(bool pounds) {
    // Both branches are cast to the base class because the conditional operator finds no common
    // type for pointers to two different derived classes.
    PlanCreationScreen* screen =
        pounds ? static_cast<PlanCreationScreen*>(new NutritionEng) : static_cast<PlanCreationScreen*>(new Nutrition);
    auto* window = new Window;
    AppDelegate::shared().setWindow(window);
    window->setRootScreen(screen);
    window->makeKeyAndVisible();
    // Layouts show the widgets the screen built on its first appearance
    // through a queued call.
    Clock::instance().runPending();
    return screen;
  }

  // The lambda captures the name by copy; a reference would outlive the list the loop runs over.
  // What gets logged is the notification's name itself, such as "UpdateProgressLabels".
  void listen() {
    listener = std::make_unique<QObject>();
    for (const QString& name :
         {NotificationNames::updateProgressLabelsName, NotificationNames::updateAwardsCollectionViewName})
      NotificationCenter::defaultCenter().addObserver(name, listener.get(), [this, name] { log << name; });
  }

  // Both forms use the same outlet names, which lets one test body run on either of them.
  static TextField* field(Screen* s) { return s->outlet<TextField>("bodyWeight"); }
  static QPushButton* button(Screen* s) { return s->outlet<QPushButton>("showMeButton"); }
  static SegmentedControl* segments(Screen* s, const char* name) { return s->outlet<SegmentedControl>(name); }

  // What the next process would read.
  static AppHandler& reloaded() {
    // The store is reset first and the handler dropped second, so the handler made by the last
    // call loads from what was really saved. A value that was set but not saved is lost here, and
    // that is what the callers test for.
    SettingsStore::resetAll();
    AppHandler::discardShared();
    return AppHandler::shared();
  }

  // Steps a user takes in the weight field: "type:…" key by key, "paste:…"
  // through the clipboard and Ctrl+V, "drop:…" as a drag and drop at the
  // end, "ime:…" as an input method's commit, "insert:…" as a program's
  // insert at the cursor, "backspace", "selectAll".
  static void perform(TextField* f, const QString& step) {
    // Takes everything after the first colon, spaces included: "type:7 " types a 7 and a space.
    // Steps without a colon leave it empty.
    const QString arg = step.section(':', 1);
    if (step.startsWith("type:")) {
      QTest::keyClicks(f, arg);
    } else if (step.startsWith("paste:")) {
      QGuiApplication::clipboard()->setText(arg);
      QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    } else if (step.startsWith("drop:")) {
      auto* mime = new QMimeData;
      mime->setText(arg);
      // Near the right edge, so the drop lands behind the existing text: "drop:2" after "type:7"
      // makes 72, not 27.
      const QPointF at(f->width() - 2, f->height() / 2);
      // A drop is announced by a drag-enter event, as in a real drag. Both events only point to
      // the mime data, so it is deleted by hand after the second one.
      QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(f, &enter);
      QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(f, &drop);
      delete mime;
    } else if (step.startsWith("ime:")) {
      // The first event carries only preedit text, which is not yet part of the field's text. The
      // second commits it, and that is when the characters reach the field.
      QInputMethodEvent compose(arg, {});
      QCoreApplication::sendEvent(f, &compose);
      QInputMethodEvent commit;
      commit.setCommitString(arg);
      QCoreApplication::sendEvent(f, &commit);
    } else if (step.startsWith("insert:")) {
      f->insert(arg);
    } else if (step == "backspace") {
      QTest::keyClick(f, Qt::Key_Backspace);
    } else if (step == "selectAll") {
      f->selectAll();
    } else {
      // Aborts the run, so a misspelt step can't be skipped and leave a row passing without having
      // done its work.
      qFatal("unknown step %s", qPrintable(step));
    }
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    log.clear();
    // Last, so the observers are added to the new environment and start with an empty log.
    listen();
  }
  void cleanup() {
    // The observers' object goes first, while the environment they were registered in still
    // exists.
    listener.reset();
    env.reset();
  }

  // The filter on both forms. The button follows the proposed text first;
  // a refused character empties the whole field.
  void weightFieldFilter_data() {
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    for (const bool pounds : {false, true}) {
      const QByteArray form = pounds ? "lb: " : "kg: ";
      // Names the row and fills the first column, then returns the row so that the remaining three
      // columns can be streamed on.
      auto row = [&](const char* name) -> QTestData& { return QTest::newRow(form + name) << pounds; };
      row("typed number") << QStringList{"type:72.5"} << "72.5" << true;
      row("trailing point") << QStringList{"type:80."} << "80." << true;
      row("several points are typed") << QStringList{"type:1.2.3"} << "1.2.3" << true;
      // The limit is five characters. The sixth is refused without clearing the field, unlike a
      // character outside the allowed set.
      row("sixth character refused") << QStringList{"type:123456"} << "12345" << true;
      row("letter empties the field") << QStringList{"type:72", "type:a"} << "" << false;
      row("space empties the field") << QStringList{"type:7 "} << "" << false;
      // Traced: 7 is accepted, the letter empties the field, and 5 then starts a new text.
      row("typing goes on after a clear") << QStringList{"type:7a5"} << "5" << true;
      row("deleting the only character") << QStringList{"type:7", "backspace"} << "" << false;
      row("pasted letters") << QStringList{"type:12", "paste:8x"} << "" << false;
      row("pasted minus sign") << QStringList{"paste:-5"} << "" << false;
      // A full-width 7 is a digit to Unicode, but not one of the characters the filter lets
      // through.
      row("pasted wide digit") << QStringList{"paste:\uFF17"} << "" << false;
      // The paste is refused for its length, yet the button is enabled, because it was decided
      // from the six proposed characters before the refusal.
      row("pasted six digits into an empty field") << QStringList{"paste:123456"} << "" << true;
      // The limit counts the text as it would be after the edit: the selected 99 goes, and the
      // four characters of 81.5 fit.
      row("pasted over a selection") << QStringList{"type:99", "selectAll", "paste:81.5"} << "81.5" << true;
      row("pasted digits fill up to five") << QStringList{"type:12", "paste:345"} << "12345" << true;
      // 3 + 3 characters would make six, so the paste is refused as a whole; it isn't cut down to
      // the two digits that would fit.
      row("pasted digits past five") << QStringList{"type:123", "paste:456"} << "123" << true;
      row("dropped digits") << QStringList{"type:7", "drop:2"} << "72" << true;
      row("dropped letter") << QStringList{"type:7", "drop:k"} << "" << false;
      row("composed digits") << QStringList{"ime:64"} << "64" << true;
      row("composed letter") << QStringList{"type:64", "ime:g"} << "" << false;
      row("inserted by a program") << QStringList{"type:6", "insert:x"} << "" << false;
    }
    // The comma is the one difference between the filters tested here: the kilogram form takes it,
    // while on the pound form it empties the field like a letter.
    QTest::newRow("kg: comma typed") << false << QStringList{"type:72,5"} << "72,5" << true;
    QTest::newRow("lb: comma empties the field") << true << QStringList{"type:72,"} << "" << false;
    QTest::newRow("kg: pasted comma") << false << QStringList{"paste:1,5"} << "1,5" << true;
    QTest::newRow("lb: pasted comma") << true << QStringList{"type:1", "paste:1,5"} << "" << false;
  }
  void weightFieldFilter() {
    QFETCH(bool, pounds);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    PlanCreationScreen* screen = showAsRoot(pounds);
    TextField* f = field(screen);
    // Keys and the clipboard shortcut are meant for a focused field, as they are for a user.
    f->setFocus();
    for (const QString& step : steps) perform(f, step);
    QCOMPARE(f->text(), text);
    QCOMPARE(button(screen)->isEnabled(), enabled);
    QCOMPARE(alpha(button(screen)), enabled ? 1.0 : 0.5);
  }

  // The filter alone, as the weight-recording screen will use it: the
  // button is decided before the characters are looked at.
  void filterDecidesTheButtonFromTheProposedText() {
    TextField f;
    QPushButton b;
    f.setShouldChangeCharacters([&](TextField* field, int start, int length, const QString& replacement) {
      return filterWeightText(field, &b, start, length, replacement, WeightText::kDigitsPointComma);
    });
    f.setText(QStringLiteral("12345"));
    // Disabled by hand, so that finding it enabled after the next call proves the filter did it.
    setWeightButtonEnabled(&b, false);
    // Inserting at 5 proposes "123456": not empty, so the button is enabled, but too long, so the
    // edit is refused. The filter only answers; the field's text stays as it was.
    QVERIFY(!filterWeightText(&f, &b, 5, 0, QStringLiteral("6"), WeightText::kDigitsPointComma));
    QVERIFY(b.isEnabled());
    QCOMPARE(f.text(), QStringLiteral("12345"));
    // Replacing all five characters with nothing proposes an empty text. The edit is allowed and
    // the button is disabled and dimmed, even though the field has not changed yet.
    QVERIFY(filterWeightText(&f, &b, 0, 5, QString(), WeightText::kDigitsPointComma));
    QVERIFY(!b.isEnabled());
    QCOMPARE(alpha(&b), 0.5);
  }

  void parserReadsTheCLocale_data() {
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    for (const bool german : {false, true}) {
      const QByteArray desk = german ? "German desktop: " : "English desktop: ";
      // Runs each text under both desktop locales with the same expected result. The value
      // defaults to 0 for rows that are no number, where it isn't compared.
      auto row = [&](const char* name, const char* text, bool isNumber, double value = 0) {
        QTest::newRow(desk + name) << german << QString::fromUtf8(text) << isNumber << value;
      };
      row("point", "72.5", true, 72.5);
      // A comma counts as the decimal point under either locale, so "72,5" gives 72.5 and not 725.
      row("comma", "72,5", true, 72.5);
      row("trailing point", "12.", true, 12.0);
      row("leading point", ".5", true, 0.5);
      row("leading comma", ",5", true, 0.5);
      row("whole number", "80", true, 80.0);
      row("leading zeros", "00072", true, 72.0);
      row("zero", "0", true, 0.0);
      // The parser takes more than the weight field lets in: a typed "e" would empty the field,
      // but the parser alone reads 1e3 as 1000.
      row("exponent", "1e3", true, 1000.0);
      row("empty", "", false);
      row("lone point", ".", false);
      row("lone comma", ",", false);
      row("two points", "1.2.3", false);
      row("point and comma", "1.2,3", false);
      row("two commas", "1,2,", false);
      row("leading space", " 72", false);
      row("trailing space", "72 ", false);
      row("trailing letter", "72kg", false);
      // A valid number in German writing, 1000.5, but refused on both desktops: grouping is not
      // read, and with the comma as a decimal point there would be two points.
      row("grouping", "1.000,5", false);
      row("infinity", "inf", false);
      row("not a number", "nan", false);
      row("hexadecimal", "0x10", false);
      // The form is right but the value is beyond the range of a double, so the result is empty
      // rather than infinity.
      row("out of range", "1e999", false);
      row("Arabic-Indic digits", "\u0667\u0662", false);
    }
  }
  void parserReadsTheCLocale() {
    QFETCH(bool, german);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // The rows called "English desktop" run under the C locale. The scope must exist before the
    // parser is called and last until the test ends.
    const LocaleScope scope(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    const std::optional<double> parsed = parseWeight(text);
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber) QCOMPARE(*parsed, value);
  }

  // Loading stores "Female" and the form's unit, whatever was stored, and
  // leaves the button disabled until a weight is typed.
  void loadStoresFemaleAndTheFormsUnit_data() {
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QString>("unit");
    QTest::newRow("Nutrition") << false << "kg";
    QTest::newRow("NutritionEng") << true << "lb";
  }
  void loadStoresFemaleAndTheFormsUnit() {
    QFETCH(bool, pounds);
    QFETCH(QString, unit);
    // Stores the opposite of what the load should leave, gender and unit alike, so values that
    // were merely untouched would fail.
    AppHandler::shared().Gender = QStringLiteral("Male");
    AppHandler::shared().saveGender();
    AppHandler::shared().Measure = pounds ? QStringLiteral("kg") : QStringLiteral("lb");
    AppHandler::shared().saveMeasure();
    PlanCreationScreen* screen = showAsRoot(pounds);
    QVERIFY(!button(screen)->isEnabled());
    QCOMPARE(alpha(button(screen)), 0.5);
    QCOMPARE(ViewLayer::of(screen->outlet<QWidget>("blueBackground"))->maskedCorners(), 10);
    QCOMPARE(segments(screen, "segGender")->selectedSegmentIndex(), 0);
    // Nothing was typed or tapped, so what a new process reads here was saved by the load alone.
    AppHandler& next = reloaded();
    QCOMPARE(next.Gender, QStringLiteral("Female"));
    QCOMPARE(next.Measure, unit);
  }

  // A gender change is saved at once and asks for the weight again.
  void genderSwitch_data() {
    QTest::addColumn<bool>("pounds");
    QTest::newRow("Nutrition") << false;
    QTest::newRow("NutritionEng") << true;
  }
  void genderSwitch() {
    QFETCH(bool, pounds);
    PlanCreationScreen* screen = showAsRoot(pounds);
    SegmentedControl* gender = segments(screen, "segGender");
    // Typed first so that the switch has something to clear; an empty field would prove nothing.
    QTest::keyClicks(field(screen), "72");
    QTest::mouseClick(gender->segmentButton(1), Qt::LeftButton);
    QCOMPARE(gender->selectedSegmentIndex(), 1);
    QCOMPARE(field(screen)->text(), QString());
    QVERIFY(!button(screen)->isEnabled());
    // Only the pound form keeps the segment index under this key. Both forms save the gender text,
    // which the reload below reads.
    QCOMPARE(SettingsStore::standard().contains("chosenGender"), pounds);
    if (pounds) QCOMPARE(SettingsStore::standard().integer("chosenGender"), 1);
    QCOMPARE(reloaded().Gender, QStringLiteral("Male"));

    QTest::keyClicks(field(screen), "80");
    QTest::mouseClick(gender->segmentButton(0), Qt::LeftButton);
    QCOMPARE(field(screen)->text(), QString());
    QVERIFY(!button(screen)->isEnabled());
    if (pounds) QCOMPARE(SettingsStore::standard().integer("chosenGender"), 0);
    QCOMPARE(reloaded().Gender, QStringLiteral("Female"));
  }

  void unitSwitchConvertsNothing() {
    PlanCreationScreen* screen = showAsRoot(true);
    SegmentedControl* unit = segments(screen, "segKgLb");
    // On this form segment 0 is lb and segment 1 is kg, so the click on segment 1 below asks for
    // kilograms.
    QCOMPARE(unit->selectedSegmentIndex(), 0);
    QTest::keyClicks(field(screen), "160");
    QTest::mouseClick(unit->segmentButton(1), Qt::LeftButton);
    QCOMPARE(field(screen)->text(), QString());
    QVERIFY(!button(screen)->isEnabled());
    QCOMPARE(reloaded().Measure, QStringLiteral("kg"));

    QTest::keyClicks(field(screen), "72.5");
    QTest::mouseClick(unit->segmentButton(0), Qt::LeftButton);
    QCOMPARE(field(screen)->text(), QString());
    QCOMPARE(reloaded().Measure, QStringLiteral("lb"));

    // After two unit changes the number is stored exactly as typed: 72.5 with "lb", not a
    // converted value.
    QTest::keyClicks(field(screen), "72.5");
    QTest::mouseClick(button(screen), Qt::LeftButton);
    QCOMPARE(reloaded().Weight, 72.5);
    QCOMPARE(reloaded().Measure, QStringLiteral("lb"));
  }

  // What a new process finds after an accept, also on a German desktop,
  // where the number must still be stored with a point.
  void acceptStoresThePlan_data() {
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hasWeight");
    QTest::addColumn<double>("weight");
    QTest::newRow("kg, comma") << false << false << "72,5" << true << 72.5;
    QTest::newRow("kg, comma, German desktop") << false << true << "72,5" << true << 72.5;
    QTest::newRow("lb, point") << true << false << "160.5" << true << 160.5;
    QTest::newRow("lb, point, German desktop") << true << true << "160.5" << true << 160.5;
    // Every character passes the filter and the text isn't empty, so the button can be pressed
    // although the parser finds no number. The accept then goes through without a weight.
    QTest::newRow("kg, lone point") << false << false << "." << false << 0.0;
    QTest::newRow("lb, 1.2.3") << true << false << "1.2.3" << false << 0.0;
  }
  void acceptStoresThePlan() {
    QFETCH(bool, pounds);
    QFETCH(bool, german);
    QFETCH(QString, typed);
    QFETCH(bool, hasWeight);
    QFETCH(double, weight);
    const LocaleScope scope(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English));
    // An earlier plan's values are all replaced, or removed.
    AppHandler::shared().Weight = 99.0;
    AppHandler::shared().saveWeight();
    AppHandler::shared().CurrentWeight = 95.0;
    AppHandler::shared().saveCurrentWeight();

    PlanCreationScreen* screen = showAsRoot(pounds);
    const QDateTime created = Clock::instance().now();
    // Moves the clock 90 seconds on between load and accept. ZeroDate is later expected to equal
    // the earlier moment, so the plan counts from when the screen was loaded, not from the tap.
    Clock::instance().setNow(created.addSecs(90));
    QTest::keyClicks(field(screen), typed);
    QTest::mouseClick(button(screen), Qt::LeftButton);

    // With an unreadable weight the key itself is gone, so the earlier plan's 99 does not survive
    // as the new plan's weight.
    QCOMPARE(SettingsStore::standard().contains("BodyWeight"), hasWeight);
    QCOMPARE(AppHandler::shared().Weight.has_value(), hasWeight);
    AppHandler& next = reloaded();
    QCOMPARE(next.Weight, hasWeight ? weight : 0.0);  // a missing key loads as 0.0
    // QString::number writes a point whatever the default locale is, so this catches a "72,5"
    // stored on the German desktop.
    if (hasWeight) QCOMPARE(SettingsStore::standard().object("BodyWeight").toString(), QString::number(weight));
    QCOMPARE(next.CurrentWeight, 0.0);
    // A missing key would load as 0.0 as well, so the key's presence is checked to show that the
    // zero was written.
    QVERIFY(SettingsStore::standard().contains("CurrentBodyWeight"));
    QCOMPARE(next.ZeroDate, created);
    QCOMPARE(next.Gender, QStringLiteral("Female"));
    QCOMPARE(next.Measure, pounds ? QStringLiteral("lb") : QStringLiteral("kg"));
    QCOMPARE(next.day(1), QStringLiteral("2024-03-16"));
    // 59 days after day 1: 15 to the end of March, 30 in April and 14 in May.
    QCOMPARE(next.day(60), QStringLiteral("2024-05-14"));
    // Not by the accept itself: by the meal calendar the home tab bar opens on.
    QCOMPARE(next.MealPlanCreated, QStringLiteral("Yes"));
  }

  // A new user's accept gives way to the home tab bar at the meal calendar,
  // whose load marks the plan as made: the next launch goes to the home tab
  // bar, and the gender and unit chosen on the form are still there.
  void acceptAsANewUserShowsTheMealCalendar_data() {
    QTest::addColumn<bool>("tablet");
    // The tab that holds the meal calendar differs by device: 0 on the phone, 1 on the tablet.
    QTest::addColumn<int>("tab");
    QTest::newRow("phone") << false << 0;
    QTest::newRow("tablet") << true << 1;
  }
  void acceptAsANewUserShowsTheMealCalendar() {
    QFETCH(bool, tablet);
    QFETCH(int, tab);
    // Device and locale are set before the launch, which chooses the first screen from them; with
    // the United States locale that is the pound form.
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    const LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    auto delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    auto* screen = qobject_cast<NutritionEng*>(delegate->window()->rootScreen());
    QVERIFY(screen);
    // Watches the first window, which the accept replaces with a new one and which must then be
    // deleted.
    QPointer<Window> first = screen->window();
    // Male and kg are the opposite of what the form stores on load, so finding them after the
    // second launch proves the user's choice was kept.
    QTest::mouseClick(segments(screen, "segGender")->segmentButton(1), Qt::LeftButton);
    QTest::mouseClick(segments(screen, "segKgLb")->segmentButton(1), Qt::LeftButton);
    QTest::keyClicks(field(screen), "81");
    QTest::mouseClick(button(screen), Qt::LeftButton);

    Window* key = Window::keyWindow();
    QVERIFY(key && key != first);
    QCOMPARE(delegate->window(), key);
    auto* home = qobject_cast<TabBarScreen*>(key->rootScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), tab);
    // On the tablet the calendar sits somewhere inside the selected screen. On the phone it is the
    // selected screen itself, which findChild would not return, hence the cast.
    auto* calendar = home->selectedScreen()->findChild<MealsCalendar*>();
    if (!tablet) calendar = qobject_cast<MealsCalendar*>(home->selectedScreen());
    QVERIFY(calendar && calendar->isViewLoaded() && calendar->isOnScreen());
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand
    // before checking that the old window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    // The next process.
    delegate.reset();
    Application::shared().reset();
    AppHandler& next = reloaded();
    QCOMPARE(next.MealPlanCreated, QStringLiteral("Yes"));
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    QVERIFY(home);
    // A launch with a plan opens tab 2 on both devices, unlike the accept, which opened the
    // calendar's tab.
    QCOMPARE(home->selectedIndex(), 2);
    QCOMPARE(next.Gender, QStringLiteral("Male"));
    QCOMPARE(next.Measure, QStringLiteral("kg"));
    QCOMPARE(next.Weight, 81.0);
  }

  // Presented over the progress screen: the accept saves, the screen goes,
  // the two posts come in order and the grid reload follows them.
  void acceptWhenPresentedDismissesAndReloadsTheGrid() {
    auto* window = new Window;
    AppDelegate::shared().setWindow(window);
    // Shares the log with the observers, which is what makes the order of posts and reload
    // visible.
    auto* grid = new GridScreen(&log);
    window->setRootScreen(grid);
    window->makeKeyAndVisible();
    auto* screen = new Nutrition;
    grid->present(screen, false);
    // Keeps track of the presented screen, which has to be deleted after its dismissal and not
    // merely hidden.
    QPointer<Screen> guard(screen);
    QTest::keyClicks(field(screen), "81");
    QTest::mouseClick(button(screen), Qt::LeftButton);
    // Both posts have arrived by the time the click returns; the grid reload has not, since it is
    // put off until the current event is over.
    QCOMPARE(log, (QStringList{"UpdateProgressLabels", "UpdateAwardsCollectionView"}));
    Clock::instance().advance(1000);
    QCOMPARE(log, (QStringList{"UpdateProgressLabels", "UpdateAwardsCollectionView", "reloadAwardGrid"}));
    QCOMPARE(grid->presentedScreen(), nullptr);
    QCOMPARE(Window::keyWindow(), window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QCOMPARE(AppHandler::shared().Weight, 81.0);
  }

  // Every disappearance posts, accepted or not; only a grid screen beneath
  // gets a reload, and not before the current event is over.
  void disappearPosts_data() {
    QTest::addColumn<bool>("overGrid");
    QTest::newRow("over the progress screen") << true;
    QTest::newRow("over another screen") << false;
  }
  void disappearPosts() {
    QFETCH(bool, overGrid);
    auto* window = new Window;
    AppDelegate::shared().setWindow(window);
    // A plain Screen is no AwardGridHost, so in that row there is nothing to reload.
    Screen* beneath = overGrid ? static_cast<Screen*>(new GridScreen(&log)) : new Screen;
    window->setRootScreen(beneath);
    window->makeKeyAndVisible();
    auto* screen = new NutritionEng;
    beneath->present(screen, false);
    // Presenting the form posts nothing; the posts belong to its disappearance.
    QVERIFY(log.isEmpty());
    screen->dismiss(false);
    QCOMPARE(log, (QStringList{"UpdateProgressLabels", "UpdateAwardsCollectionView"}));
    // Runs the calls that were queued, which is where the reload appears, and only if the screen
    // beneath has a grid.
    Clock::instance().runPending();
    QStringList expected{"UpdateProgressLabels", "UpdateAwardsCollectionView"};
    if (overGrid) expected << "reloadAwardGrid";
    QCOMPARE(log, expected);
    QVERIFY(!AppHandler::shared().ZeroDate);  // leaving saves no plan
  }

  void shadowFollowsUpdateShadow() {
    PlanCreationScreen* screen = showAsRoot(false);
    auto* shadowView = screen->outlet<QWidget>("buttonShadowView");
    // A colour the theme wouldn't leave in place, so the match below shows that the notification
    // set it again.
    ViewLayer::of(shadowView)->setShadowColor(Qt::red);
    NotificationCenter::defaultCenter().post(NotificationNames::updateShadowName);
    QCOMPARE(ViewLayer::of(shadowView)->shadowColor(), Bundle::requiredColor("ShadowButton"));
  }

  void clickOutsideTheFieldEndsEditing() {
    PlanCreationScreen* screen = showAsRoot(false);
    TextField* f = field(screen);
    // A widget has keyboard focus only in an active window, so the window is activated before the
    // field is focused.
    QApplication::setActiveWindow(screen->window());
    f->setFocus();
    QVERIFY(f->hasFocus());
    // The label doesn't take the focus for itself; the screen has to end the editing when it is
    // clicked.
    QTest::mouseClick(screen->outlet<QLabel>("explanationLabel"), Qt::LeftButton);
    QVERIFY(!f->hasFocus());
  }

  // The first screen follows the desktop's measurement system.
  void firstScreenFollowsTheMeasurementSystem_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("pounds");
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    // Qt reports the United Kingdom's system as its own kind of imperial, apart from that of the
    // United States; both must lead to the pound form.
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << false;
    QTest::newRow("Australia") << QLocale(QLocale::English, QLocale::Australia) << false;
  }
  void firstScreenFollowsTheMeasurementSystem() {
    QFETCH(QLocale, locale);
    QFETCH(bool, pounds);
    const LocaleScope scope(locale);
    // Phone and tablet have a storyboard each, and both must choose the same form. The locale is
    // already in place, because the choice is made while instantiating.
    for (const char* board : {"Main", "iPad"}) {
      // The caller owns the new screen, and it is deleted at the end of each pass without ever
      // being shown.
      std::unique_ptr<Screen> first(Storyboard::named(board).instantiateInitial());
      QCOMPARE(qobject_cast<NutritionEng*>(first.get()) != nullptr, pounds);
      QCOMPARE(qobject_cast<Nutrition*>(first.get()) != nullptr, !pounds);
    }
  }

  // Every control a user operates can be found by an assistive tool.
  void controlsHaveAccessibleNames() {
    PlanCreationScreen* screen = showAsRoot(true);
    // The name is passed on as the failure message, so a failing run tells which control lacks its
    // accessible name.
    for (const char* name : {"segGender", "bodyWeight", "segKgLb", "showMeButton"})
      QVERIFY2(!screen->outlet<QWidget>(name)->accessibleName().isEmpty(), name);
    // The order matters beyond the labels: the switch tests click segments by index and expect 0
    // to mean Female or lb, and 1 Male or kg.
    QCOMPARE(segments(screen, "segGender")->titleForSegment(0), QStringLiteral("Female"));
    QCOMPARE(segments(screen, "segGender")->titleForSegment(1), QStringLiteral("Male"));
    QCOMPARE(segments(screen, "segKgLb")->titleForSegment(0), QStringLiteral("lb"));
    QCOMPARE(segments(screen, "segKgLb")->titleForSegment(1), QStringLiteral("kg"));
  }
};

// Supplies main() and runs the private slots. The class is declared in a source file, so its moc
// output has to be included below it.
QTEST_MAIN(TestPlanCreation)
#include "tst_plancreation.moc"
