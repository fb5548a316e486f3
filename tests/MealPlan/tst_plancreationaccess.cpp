// Plan creation as a blind user drives it: the gender and unit controls and
// the weight field through a screen reader's own actions and through the
// keyboard, with what an accept then stores.
#include <QAccessible>
#include <QPushButton>
#include <QtTest>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "Controls/SegmentedControl.h"
#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"
#include "Core/Clock.h"
#include "Core/SettingsStore.h"
#include "Nutrition.h"
#include "NutritionEng.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {
// The interface belongs to Qt's accessibility cache, so callers use it and never delete it.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Looks only at the direct children and takes the first whose accessible name equals the title
// exactly. A miss gives nullptr, which choose() checks before it uses the result.
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
  return nullptr;
}
}  // namespace

// Each test shows one form with showAsRoot(), acts on it through the accessible interfaces or key
// events, and then uses reloaded() to tell what was stored from what the screen or the old handler
// merely holds in memory.
class TestPlanCreationAccess : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // A screen of the given form as a new user's first screen in the key window.
  PlanCreationScreen* showAsRoot(bool pounds) {
    // Both arms are cast to the common base because the conditional operator finds no common type
    // for pointers to two different derived classes.
    PlanCreationScreen* screen =
        pounds ? static_cast<PlanCreationScreen*>(new NutritionEng) : static_cast<PlanCreationScreen*>(new Nutrition);
    auto* window = new Window;
    AppDelegate::shared().setWindow(window);
    window->setRootScreen(screen);
    window->makeKeyAndVisible();
    // Anything the Clock holds as pending runs here, before a test touches the controls.
    Clock::instance().runPending();
    return screen;
  }

  static TextField* field(Screen* s) { return s->outlet<TextField>("bodyWeight"); }
  static QPushButton* button(Screen* s) { return s->outlet<QPushButton>("showMeButton"); }
  // The name is the control's outlet: segGender is used on both forms, segKgLb only on the pounds
  // form.
  static SegmentedControl* segments(Screen* s, const char* name) { return s->outlet<SegmentedControl>(name); }

  // The segment a screen reader finds by its title in the control's group.
  static QAccessibleInterface* segmentNamed(Screen* s, const char* control, const QString& title) {
    // The lookup goes through the accessibility tree and not through segmentButton(), so a segment
    // without a proper accessible name is not found and the test fails.
    QAccessibleInterface* group = accessible(segments(s, control));
    return group ? childNamed(group, title) : nullptr;
  }

  // Chooses the segment titled title as the path says: a screen reader's
  // press or toggle, Space on the segment, or an arrow key from the
  // segment selected now.
  static void choose(Screen* s, const char* control, const QString& title, const QString& path) {
    SegmentedControl* c = segments(s, control);
    QAccessibleInterface* segment = segmentNamed(s, control, title);
    // Stops this helper before the null segment would be dereferenced below.
    QVERIFY(segment);
    if (path == "press") {
      // The action goes straight to the segment's accessible interface; no mouse or key event is
      // sent by the test.
      segment->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (path == "toggle") {
      segment->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else if (path == "space") {
      // Space goes to the wanted segment itself, although another one is still selected.
      QTest::keyClick(qobject_cast<QWidget*>(segment->object()), Qt::Key_Space);
    } else {
      // The key goes to the segment selected now, since an arrow moves the selection away from
      // there and not from the target.
      QPushButton* from = c->segmentButton(c->selectedSegmentIndex());
      const int target = c->indexOfSegment(qobject_cast<QAbstractButton*>(segment->object()));
      // One key press is one step, so the target has to be a neighbour of the selected segment and
      // not the selected one itself. With Female at 0 and Male at 1, choosing Male sends Right.
      QTest::keyClick(from, target > c->selectedSegmentIndex() ? Qt::Key_Right : Qt::Key_Left);
    }
  }

  // Replaces the whole value in a single call, where keyClicks() would deliver the text one
  // character at a time.
  static void screenReaderSets(TextField* f, const QString& text) { accessible(f)->setText(QAccessible::Value, text); }

  // What the next process would read.
  static AppHandler& reloaded() {
    // The open stores are dropped before the shared handler, so the handler that shared() builds
    // next has to read its values back from storage. Use the returned reference afterwards, not
    // one taken before the call.
    SettingsStore::resetAll();
    AppHandler::discardShared();
    return AppHandler::shared();
  }

  // Crosses both forms with the four paths of choose(), which gives eight rows such as
  // "NutritionEng, arrow".
  static void addPaths() {
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QString>("path");
    for (const bool pounds : {false, true})
      for (const char* path : {"press", "toggle", "space", "arrow"})
        QTest::newRow(QByteArray(pounds ? "NutritionEng, " : "Nutrition, ") + path) << pounds << QString(path);
  }

 private slots:
  // Qt Test runs init() and cleanup() around every data row, not just around every function, so no
  // two rows share an environment.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  // aProgramsSelectionTellsNoOne_data() calls this too, so a row added here also runs in that
  // test.
  void aScreenReaderMeetsTheForm_data() {
    QTest::addColumn<bool>("pounds");
    QTest::newRow("Nutrition") << false;
    QTest::newRow("NutritionEng") << true;
  }
  void aScreenReaderMeetsTheForm() {
    QFETCH(bool, pounds);
    PlanCreationScreen* screen = showAsRoot(pounds);
    QAccessibleInterface* gender = accessible(segments(screen, "segGender"));
    QCOMPARE(gender->role(), QAccessible::Grouping);
    QCOMPARE(gender->text(QAccessible::Name), QStringLiteral("Gender"));
    QCOMPARE(gender->childCount(), 2);
    QCOMPARE(gender->child(0)->role(), QAccessible::RadioButton);
    QCOMPARE(gender->child(0)->text(QAccessible::Name), QStringLiteral("Female"));
    QCOMPARE(gender->child(1)->text(QAccessible::Name), QStringLiteral("Male"));
    // Nothing has been chosen yet, so this pins Female as the starting selection. The tests that
    // choose Male rely on it, because otherwise there would be no change to observe.
    QVERIFY(gender->child(0)->state().checked);
    QVERIFY(!gender->child(1)->state().checked);

    QAccessibleInterface* weight = accessible(field(screen));
    QCOMPARE(weight->role(), QAccessible::EditableText);
    QCOMPARE(weight->text(QAccessible::Name), QStringLiteral("Body weight"));
    // weightFieldThroughAScreenReader() makes its insert, delete and replace edits through this
    // interface.
    QVERIFY(weight->editableTextInterface());
    QVERIFY(weight->state().editable);

    // The unit control is examined on the pounds form only.
    if (!pounds) return;
    QAccessibleInterface* unit = accessible(segments(screen, "segKgLb"));
    QCOMPARE(unit->role(), QAccessible::Grouping);
    QCOMPARE(unit->text(QAccessible::Name), QStringLiteral("Weight unit"));
    QCOMPARE(unit->childCount(), 2);
    QCOMPARE(unit->child(0)->role(), QAccessible::RadioButton);
    QCOMPARE(unit->child(0)->text(QAccessible::Name), QStringLiteral("lb"));
    QCOMPARE(unit->child(1)->text(QAccessible::Name), QStringLiteral("kg"));
    // Here lb is at index 0 and kg at index 1, which is why the later tests expect or set index 1
    // for kg.
    QVERIFY(unit->child(0)->state().checked);
  }

  // "Male" chosen without a pointer is saved at once and is what the
  // accept keeps.
  void maleChosenWithoutAPointerIsStored_data() { addPaths(); }
  void maleChosenWithoutAPointerIsStored() {
    QFETCH(bool, pounds);
    QFETCH(QString, path);
    PlanCreationScreen* screen = showAsRoot(pounds);
    choose(screen, "segGender", "Male", path);
    QCOMPARE(segments(screen, "segGender")->selectedSegmentIndex(), 1);
    QVERIFY(segmentNamed(screen, "segGender", "Male")->state().checked);
    QVERIFY(!segmentNamed(screen, "segGender", "Female")->state().checked);
    // Reloading before the button is clicked shows that the choice alone was saved, without an
    // accept.
    QCOMPARE(reloaded().Gender, QStringLiteral("Male"));
    // The pounds form is also expected to keep the segment's index under this key, next to the
    // text in Gender.
    if (pounds) QCOMPARE(SettingsStore::standard().integer("chosenGender"), 1);

    screenReaderSets(field(screen), "72");
    // Checked before the click because a disabled button ignores it, and the failure would then
    // only show up later as a missing weight.
    QVERIFY(button(screen)->isEnabled());
    QTest::mouseClick(button(screen), Qt::LeftButton);
    // A second reload, since the handler fetched above was read before the weight was accepted.
    AppHandler& stored = reloaded();
    QCOMPARE(stored.Gender, QStringLiteral("Male"));
    QCOMPARE(stored.Weight, 72.0);
  }

  // On the pounds form "kg" chosen without a pointer is stored and asks
  // for the weight again, as a click does.
  void kgChosenWithoutAPointerIsStored_data() {
    QTest::addColumn<QString>("path");
    for (const char* path : {"press", "toggle", "space", "arrow"}) QTest::newRow(path) << QString(path);
  }
  void kgChosenWithoutAPointerIsStored() {
    QFETCH(QString, path);
    PlanCreationScreen* screen = showAsRoot(true);
    // A weight is typed first so that the unit change has something to clear and an enabled button
    // to disable.
    QTest::keyClicks(field(screen), "160");
    QVERIFY(button(screen)->isEnabled());
    choose(screen, "segKgLb", "kg", path);
    QCOMPARE(segments(screen, "segKgLb")->selectedSegmentIndex(), 1);
    QVERIFY(segmentNamed(screen, "segKgLb", "kg")->state().checked);
    // The number was meant in pounds, so it must not survive as kilograms: the field is empty, and
    // the button is disabled and dimmed to half opacity.
    QCOMPARE(field(screen)->text(), QString());
    QVERIFY(!button(screen)->isEnabled());
    QCOMPARE(ViewLayer::of(button(screen))->opacity(), 0.5);
    // As with the gender, the unit is already stored before any accept.
    QCOMPARE(reloaded().Measure, QStringLiteral("kg"));

    QTest::keyClicks(field(screen), "72.5");
    QTest::mouseClick(button(screen), Qt::LeftButton);
    AppHandler& stored = reloaded();
    QCOMPARE(stored.Measure, QStringLiteral("kg"));
    QCOMPARE(stored.Weight, 72.5);
  }

  // A program's selection shows, and a screen reader reads it, but it
  // tells the screen nothing: nothing is saved and the weight stays.
  void aProgramsSelectionTellsNoOne_data() { aScreenReaderMeetsTheForm_data(); }
  void aProgramsSelectionTellsNoOne() {
    QFETCH(bool, pounds);
    PlanCreationScreen* screen = showAsRoot(pounds);
    // Typed before the selections are made, so that a field cleared by mistake would show.
    QTest::keyClicks(field(screen), "72");
    segments(screen, "segGender")->setSelectedSegmentIndex(1);
    if (pounds) segments(screen, "segKgLb")->setSelectedSegmentIndex(1);
    QVERIFY(segmentNamed(screen, "segGender", "Male")->state().checked);
    QCOMPARE(field(screen)->text(), QStringLiteral("72"));
    QVERIFY(button(screen)->isEnabled());
    // Looks for the key itself, because a stored value could equal a default and go unnoticed.
    QVERIFY(!SettingsStore::standard().contains("chosenGender"));
    AppHandler& stored = reloaded();
    QCOMPARE(stored.Gender, QStringLiteral("Female"));
    // On the pounds form the control now shows kg while the stored unit still reads lb, which
    // proves that the selection was not passed on.
    QCOMPARE(stored.Measure, pounds ? QStringLiteral("lb") : QStringLiteral("kg"));
  }

  // A screen reader's edits of the weight field pass the same filter as
  // typing: a refused change leaves the text as it was, and the button
  // follows the proposed text.
  void weightFieldThroughAScreenReader_data() {
    // An edit is a command and its arguments joined by colons: set:text, insert:offset:text,
    // delete:start:end or replace:start:end:text. The last two columns are the field's text and
    // the button's state afterwards.
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // The unit prefix keeps the row names distinct, as most rows run once for each form.
    auto row = [](bool pounds, const char* name, const char* typed, const char* edit, const char* text, bool enabled) {
      QTest::newRow((QByteArray(pounds ? "lb: " : "kg: ") + name).constData())
          << pounds << QString(typed) << QString(edit) << QString(text) << enabled;
    };
    for (const bool pounds : {false, true}) {
      row(pounds, "value set", "", "set:72.5", "72.5", true);
      row(pounds, "value replaced", "99", "set:81", "81", true);
      // The six digits are refused and the field stays empty, yet the button is enabled because it
      // follows the proposed 123456.
      row(pounds, "six digits into an empty field", "", "insert:0:123456", "", true);
      row(pounds, "six digits set as the value", "", "set:123456", "", true);
      // 123 with 456 appended would be six characters, so the old text stays; the next row reaches
      // exactly five, 34512, and is taken.
      row(pounds, "digits past five", "123", "insert:3:456", "123", true);
      row(pounds, "digits up to five", "12", "insert:0:345", "34512", true);
      // Unlike an overlong text, a letter does not leave the old text standing: the proposed 72a
      // clears the field and disables the button.
      row(pounds, "a letter empties the field", "72", "insert:2:a", "", false);
      row(pounds, "the only character deleted", "7", "delete:0:1", "", false);
      // The end offset is exclusive: replacing 0 to 1 in 99 swaps only the first 9 for 81, giving
      // 819.
      row(pounds, "part replaced", "99", "replace:0:1:81", "819", true);
    }
    // The comma is where the forms differ: the kg form takes it as a decimal separator, the pounds
    // form treats it like a letter.
    row(false, "comma", "", "set:72,5", "72,5", true);
    row(true, "comma empties the field", "72", "insert:2:,", "", false);
  }
  void weightFieldThroughAScreenReader() {
    QFETCH(bool, pounds);
    QFETCH(QString, typed);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    PlanCreationScreen* screen = showAsRoot(pounds);
    TextField* f = field(screen);
    QTest::keyClicks(f, typed);
    QAccessibleInterface* iface = accessible(f);
    // No text in the rows contains a colon, so the split yields just the command and its
    // arguments.
    const QStringList parts = edit.split(':');
    if (parts[0] == "set")
      iface->setText(QAccessible::Value, parts[1]);
    else if (parts[0] == "insert")
      iface->editableTextInterface()->insertText(parts[1].toInt(), parts[2]);
    else if (parts[0] == "delete")
      iface->editableTextInterface()->deleteText(parts[1].toInt(), parts[2].toInt());
    else
      iface->editableTextInterface()->replaceText(parts[1].toInt(), parts[2].toInt(), parts[3]);
    QCOMPARE(f->text(), text);
    // The value and length a screen reader is told must agree with the field even after a refused
    // or cleared edit.
    QCOMPARE(iface->text(QAccessible::Value), text);
    QCOMPARE(iface->textInterface()->characterCount(), int(text.size()));
    QCOMPARE(button(screen)->isEnabled(), enabled);
    QCOMPARE(ViewLayer::of(button(screen))->opacity(), enabled ? 1.0 : 0.5);
  }

  // A weight set by a screen reader is the one the accept stores.
  void aWeightSetByAScreenReaderIsStored() {
    PlanCreationScreen* screen = showAsRoot(false);
    // The comma makes this cover the conversion as well: 72,5 has to be stored as the number 72.5.
    screenReaderSets(field(screen), "72,5");
    QTest::mouseClick(button(screen), Qt::LeftButton);
    QCOMPARE(reloaded().Weight, 72.5);
    // reloaded() has just dropped the open stores, so this reads the key from a newly opened one.
    QCOMPARE(SettingsStore::standard().doubleValue("BodyWeight"), 72.5);
  }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp file and
// not in a header.
QTEST_MAIN(TestPlanCreationAccess)
#include "tst_plancreationaccess.moc"
