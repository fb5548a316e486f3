// Weight recording as the user reaches it from the progress screen: typing
// and recording a weight, texts that give no number, every way of closing
// the sheet (each saving nothing, each still refreshing the progress
// screen), the close button or swipe indicator by system version, and the
// new-plan button with its way back.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "AwardsCell.h"
#include "Collection/CollectionView.h"
#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "NotificationNames.h"
#include "PlanCreationScreen.h"
#include "Progress.h"
#include "RecordWeight.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {
constexpr int kTransitionMs = 1000;  // longer than any presentation or dismissal
}

// Each test opens the progress screen with open() and the sheet with openSheet(), acts through
// clicks and keys, and moves the clock past the transition before it looks at the top screen. The
// listener is set up only once the sheet is there, so posts holds what recording or closing sent.
class TestRecordWeight : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // The object the observers are registered for; listen() replaces it with a new one each time a
  // sheet opens.
  std::unique_ptr<QObject> listener;
  // Names in the order they arrive; the tests compare the order too.
  QStringList posts;
  Progress* progress = nullptr;
  Window* window = nullptr;

  // The fields are set in the handler without being saved, so a test that finds one of them in the
  // settings knows that a screen wrote it. Start and current weight are equal, which makes the
  // difference 0.0 until something is recorded. A test that needs a certain system version sets it
  // before this call.
  void open() {
    AppHandler& app = AppHandler::shared();
    app.Weight = 80;
    app.CurrentWeight = 80;
    app.Measure = "kg";
    progress = new Progress;
    window = TestEnvironment::showInWindow(progress);
  }

  // Needs open() first. The sheet is reached by its real button, and the clock is moved on until
  // the presentation is over. The result is null if another screen is on top, and then nothing is
  // listened for.
  RecordWeight* openSheet() {
    QTest::mouseClick(progress->outlet<QAbstractButton>("recordWeightButton"), Qt::LeftButton);
    TestEnvironment::advance(kTransitionMs);
    auto* sheet = qobject_cast<RecordWeight*>(window->topScreen());
    if (sheet) listen();
    return sheet;
  }

  void listen() {
    posts.clear();
    listener = std::make_unique<QObject>();
    // The name is captured by value, since the observer is called long after the loop variable is
    // gone.
    for (const QString& name :
         {NotificationNames::updateProgressLabelsName, NotificationNames::updateAwardsCollectionViewName})
      NotificationCenter::defaultCenter().addObserver(name, listener.get(), [this, name] { posts << name; });
  }

  QString label(const char* name) { return progress->outlet<QLabel>(name)->text(); }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  // Undone in the reverse order of the setup: the listener, registered last, goes first, and the
  // environment, made first, goes last.
  void cleanup() {
    listener.reset();
    progress = nullptr;
    window = nullptr;
    env.reset();
  }

  // An empty stored value means that the text gave no number. The difference is measured from the
  // start weight of 80 that open() sets, so 78.4 shows as "-1.6".
  void recordingATypedWeight_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<double>>("stored");
    QTest::addColumn<QString>("currentLabel");
    QTest::addColumn<QString>("difference");
    using W = std::optional<double>;
    // A comma is taken as the decimal point: "78,4" is stored as 78.4.
    QTest::newRow("with a comma") << "78,4" << W(78.4) << "78.4"
                                  << "-1.6";
    // 81.25 - 80 is exactly 1.25, a tie that rounds to the even digit, hence "+1.2".
    QTest::newRow("a gain") << "81.25" << W(81.25) << "81.25"
                            << "+1.2";
    // Nothing recorded since the plan began: the start weight stands in.
    QTest::newRow("zero") << "0" << W(80.0) << "80.0"
                          << "0.0";
    // The field accepts the point, but it gives no number. The 80 that stood before is then
    // cleared and not kept, so both the current weight and the difference turn into dashes.
    QTest::newRow("a lone point") << "." << W() << "–"
                                  << "–";
  }

  void recordingATypedWeight() {
    QFETCH(QString, typed);
    QFETCH(std::optional<double>, stored);
    QFETCH(QString, currentLabel);
    QFETCH(QString, difference);
    // Starting at 1 shows that the recording adds to the count: it must read 2 afterwards, also
    // for the point that gives no number.
    AppHandler::shared().CountWeighting = 1;
    open();
    RecordWeight* sheet = openSheet();
    QVERIFY(sheet);
    auto* field = sheet->outlet<TextField>("bodyWeight");
    auto* record = sheet->outlet<QAbstractButton>("recordWeightOutlet");
    // With an empty field the button is both disabled and drawn at half opacity.
    QVERIFY(!record->isEnabled());
    QCOMPARE(ViewLayer::of(record)->opacity(), 0.5);
    QTest::keyClicks(field, typed);
    // Holds for the lone point as well: the button goes by the field having text, not by the text
    // being a number.
    QVERIFY(record->isEnabled());
    QTest::mouseClick(record, Qt::LeftButton);
    // Saved before the sheet goes.
    QCOMPARE(SettingsStore::standard().integer("CountWeighting"), 2);
    TestEnvironment::advance(kTransitionMs);
    QCOMPARE(window->topScreen(), progress);
    QCOMPARE(AppHandler::shared().CurrentWeight, stored);
    // From here on the settings come from disk, so the checks cover what was saved and not what is
    // still in memory.
    SettingsStore::resetAll();
    // Where no number was given the key must be gone; a stored 0 would be read as a plan without a
    // weighing and bring the start weight back.
    QCOMPARE(SettingsStore::standard().contains("CurrentBodyWeight"), stored.has_value());
    if (stored) QCOMPARE(SettingsStore::standard().doubleValue("CurrentBodyWeight"), *stored);
    // One post each, the labels before the awards.
    QCOMPARE(posts, (QStringList{NotificationNames::updateProgressLabelsName,
                                 NotificationNames::updateAwardsCollectionViewName}));
    QCOMPARE(label("currentWeightLabel"), currentLabel);
    QCOMPARE(label("differenceLabel"), difference);
  }

  // One character that is not allowed empties the whole field, "78" included, and the button is
  // disabled again with it.
  void aCharacterOutsideTheSetEmptiesTheField() {
    open();
    RecordWeight* sheet = openSheet();
    auto* field = sheet->outlet<TextField>("bodyWeight");
    QTest::keyClicks(field, "78");
    QTest::keyClicks(field, "x");
    QCOMPARE(field->text(), QString());
    QVERIFY(!sheet->outlet<QAbstractButton>("recordWeightOutlet")->isEnabled());
    // The sixth character is refused and the five before it stay, unlike the wrong character
    // above, which clears them.
    QTest::keyClicks(field, "123456");
    QCOMPARE(field->text(), QString("12345"));
  }

  void theThirdRecordingGrantsAwardOne() {
    open();
    for (int i = 0; i < 3; ++i) {
      RecordWeight* sheet = openSheet();
      QVERIFY(sheet);
      QTest::keyClicks(sheet->outlet<TextField>("bodyWeight"), "79.5");
      QTest::mouseClick(sheet->outlet<QAbstractButton>("recordWeightOutlet"), Qt::LeftButton);
      TestEnvironment::advance(kTransitionMs);
      // The count of recordings starts at 0, so the first two rounds must leave the award at 0 and
      // the third, with i == 2, sets it to 1.
      QCOMPARE(AppHandler::shared().award(1), i == 2 ? 1 : 0);
    }
    // Items count from 0 and awards from 1, so item 0 is the tile of award 1.
    auto* tile = qobject_cast<AwardsCell*>(progress->outlet<CollectionView>("awardsCV")->cellForItem(0));
    QVERIFY(tile);
    QCOMPARE(tile->awardImage->alpha(), 1.0);
  }

  // The version goes with the way of closing: 12.4 shows the close button, 17.0 the swipe
  // indicator in its place.
  void everyWayOfClosingSavesNothing_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("how");
    QTest::newRow("close button on 12") << "12.4"
                                        << "button";
    QTest::newRow("Escape") << "17.0"
                            << "escape";
    QTest::newRow("drag down") << "17.0"
                               << "drag";
  }

  void everyWayOfClosingSavesNothing() {
    QFETCH(QString, version);
    QFETCH(QString, how);
    Device::setSystemVersion(version);
    open();
    RecordWeight* sheet = openSheet();
    auto* field = sheet->outlet<TextField>("bodyWeight");
    // Gives the sheet a weight that would be seen in the handler if closing saved it.
    QTest::keyClicks(field, "70");
    // Earned meanwhile elsewhere: the grid shows it once the sheet is gone.
    AppHandler::shared().award(3) = 1;
    if (how == "button") {
      QTest::mouseClick(sheet->outlet<QAbstractButton>("closeButtonOutlet"), Qt::LeftButton);
    } else if (how == "escape") {
      // The key goes to the text field that was being typed in, so it has to close the sheet from
      // there too.
      QTest::keyClick(field, Qt::Key_Escape);
    } else {
      QWidget* panel = sheet->outlet<QWidget>("blueBackground");
      const QPoint from = panel->rect().center();
      QTest::mousePress(panel, Qt::LeftButton, {}, from);
      // No move is sent in between, so the way from press to release decides: 140 down and 10
      // sideways counts as a swipe down.
      QTest::mouseRelease(panel, Qt::LeftButton, {}, from + QPoint(10, 140));
    }
    TestEnvironment::advance(kTransitionMs);
    QCOMPARE(window->topScreen(), progress);
    QCOMPARE(AppHandler::shared().CurrentWeight, std::optional<double>(80.0));
    QCOMPARE(AppHandler::shared().CountWeighting, 0);
    // The same two posts in the same order as after a recording, though nothing was saved here.
    QCOMPARE(posts, (QStringList{NotificationNames::updateProgressLabelsName,
                                 NotificationNames::updateAwardsCollectionViewName}));
    // Item 2 is the tile of award 3, set while the sheet covered the grid. Full alpha therefore
    // shows that the post led to the tile being configured again.
    auto* tile = qobject_cast<AwardsCell*>(progress->outlet<CollectionView>("awardsCV")->cellForItem(2));
    QCOMPARE(tile->awardImage->alpha(), 1.0);
  }

  void aShortOrSidewaysDragKeepsTheSheet() {
    open();
    RecordWeight* sheet = openSheet();
    QWidget* panel = sheet->outlet<QWidget>("blueBackground");
    const QPoint from = panel->rect().center();
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    // 40 straight down is too short to close the sheet.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, from + QPoint(0, 40));
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    // 100 down is outweighed by 150 sideways, so this is not a swipe down either.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, from + QPoint(150, 100));
    // Gives a dismissal time to finish, had one begun; without it the sheet could still be on top
    // while it was closing.
    TestEnvironment::advance(kTransitionMs);
    QCOMPARE(window->topScreen(), sheet);
  }

  // 13.0 is the first version with the indicator. Exactly one of the two controls is visible in
  // each row.
  void closeButtonOrSwipeIndicatorByVersion_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("swipes");
    QTest::newRow("12.4") << "12.4" << false;
    QTest::newRow("13.0") << "13.0" << true;
    QTest::newRow("17.0") << "17.0" << true;
  }

  void closeButtonOrSwipeIndicatorByVersion() {
    QFETCH(QString, version);
    QFETCH(bool, swipes);
    Device::setSystemVersion(version);
    open();
    RecordWeight* sheet = openSheet();
    QCOMPARE(sheet->outlet<QWidget>("swipeDownView")->isVisible(), swipes);
    QCOMPARE(sheet->outlet<QWidget>("closeButtonOutlet")->isVisible(), !swipes);
    QCOMPARE(ViewLayer::of(sheet->outlet<QWidget>("blueBackground"))->maskedCorners(),
             ViewLayer::MinXMaxY | ViewLayer::MaxXMaxY);
  }

  void everyControlHasAName() {
    Device::setSystemVersion("12.4");  // the close button shows too
    open();
    RecordWeight* sheet = openSheet();
    // Both pointers are cast to Screen*, because the elements of the list must share one type.
    for (Screen* screen : {static_cast<Screen*>(progress), static_cast<Screen*>(sheet)}) {
      QList<QWidget*> controls;
      for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) controls << button;
      for (QLineEdit* field : screen->findChildren<QLineEdit*>()) controls << field;
      for (CollectionView* grid : screen->findChildren<CollectionView*>()) controls << grid;
      // Without this, a screen on which no control was found would pass with nothing checked.
      QVERIFY(!controls.isEmpty());
      for (QWidget* control : controls) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        // The interface is tested before its text is read, and the message names the control that
        // failed.
        QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
      }
    }
  }

  void theShadowFollowsTheNotice() {
    open();
    RecordWeight* sheet = openSheet();
    QWidget* shadow = sheet->outlet<QWidget>("buttonShadowView");
    // Red is there to be overwritten: the comparison below can hold only if the notice makes the
    // sheet set the colour again.
    ViewLayer::of(shadow)->setShadowColor(Qt::red);
    NotificationCenter::defaultCenter().post(NotificationNames::updateShadowName);
    QCOMPARE(ViewLayer::of(shadow)->shadowColor(), Bundle::requiredColor("ShadowButton"));
  }

  // Gender and unit are changed after the progress screen opened, so these values, and not those
  // from open(), have to survive the visit to plan creation.
  void leavingPlanCreationWithEscapeKeepsThePlan() {
    open();
    AppHandler& app = AppHandler::shared();
    app.Gender = "Male";
    app.Measure = "lb";
    QTest::mouseClick(progress->outlet<QAbstractButton>("newPlanButton"), Qt::LeftButton);
    TestEnvironment::advance(kTransitionMs);
    auto* creation = qobject_cast<PlanCreationScreen*>(window->topScreen());
    QVERIFY(creation);
    QTest::keyClick(creation->outlet<TextField>("bodyWeight"), Qt::Key_Escape);
    TestEnvironment::advance(kTransitionMs);
    QCOMPARE(window->topScreen(), progress);
    QCOMPARE(app.Gender, std::optional<QString>("Male"));
    QCOMPARE(app.Measure, std::optional<QString>("lb"));
    // The test never saves the unit itself, so the "lb" in the settings was written on the way
    // through plan creation.
    QCOMPARE(SettingsStore::standard().string("Measure"), std::optional<QString>("lb"));
    QCOMPARE(*app.Weight, 80.0);
    QCOMPARE(label("originalWeightLabel"), QString("80.0"));
  }

  void aNewPlanLeadsBackToProgress() {
    open();
    AppHandler::shared().award(14) = 1;
    QTest::mouseClick(progress->outlet<QAbstractButton>("newPlanButton"), Qt::LeftButton);
    TestEnvironment::advance(kTransitionMs);
    auto* creation = qobject_cast<PlanCreationScreen*>(window->topScreen());
    QVERIFY(creation);
    QTest::keyClicks(creation->outlet<TextField>("bodyWeight"), "70");
    QTest::mouseClick(creation->outlet<QAbstractButton>("showMeButton"), Qt::LeftButton);
    TestEnvironment::advance(kTransitionMs);
    QCOMPARE(window->topScreen(), progress);
    QCOMPARE(label("originalWeightLabel"), QString("70.0"));
    // The current weight follows the new start weight, as nothing has been weighed under the new
    // plan. If the old 80 were kept, the difference would read "+10.0" and not "0.0".
    QCOMPARE(label("currentWeightLabel"), QString("70.0"));
    QCOMPARE(label("differenceLabel"), QString("0.0"));
  }
};

QTEST_MAIN(TestRecordWeight)
#include "tst_recordweight.moc"
