// The workout timer's settings: the five pickers and their lists, what a
// selection stores, the start/save rule on the stored rows, the restore when
// the screen loads and when the panel opens, and the panel over its blur.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "Controls/Picker.h"
#include "Controls/ViewLayer.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"
#include "Timers.h"

namespace {

// Work seconds, work minutes, rest seconds, rest minutes, cycles: this order is shared by the
// three lists here, by Rows, and by the results of selectedRows(), labelTexts() and counters().
// Moving an entry in one of them shifts the meaning of every data table below.
const QStringList kPickers{"workSecondsPicker", "workMinutesPicker", "restSecondsPicker", "restMinutesPicker",
                           "cyclesPicker"};
const QStringList kLabels{"workSecondsLabel", "workMinutesLabel", "restSecondsLabel", "restMinutesLabel",
                          "cyclesLabel"};
// These keys hold list rows, not amounts. Choosing 15 work seconds stores row 3 here, while the
// amount 15 goes under savedWorkSec.
const QStringList kRowKeys{"savedWorkSecRow", "savedWorkMinRow", "savedRestSecRow", "savedRestMinRow",
                           "savedCyclesRow"};

// A widget that has no layer yet counts as fully opaque, so callers can compare with 1.0 whether
// or not the screen has ever faded it.
qreal alpha(QWidget* widget) {
  const ViewLayer* layer = ViewLayer::existing(widget);
  return layer ? layer->opacity() : 1.0;
}

// Rows as stored, -1 for a key left out.
using Rows = QList<int>;

// Has to run before open(), since the screen restores its pickers while loading. A row of -1
// writes no key at all, which keeps "never chosen" distinct from a stored row 0.
void storeRows(const Rows& rows) {
  SettingsStore& store = SettingsStore::standard();
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i] >= 0) store.setInteger(kRowKeys[i], rows[i]);
  store.synchronize();
}

}  // namespace

// Drives the settings half of the workout timer. Tests seed the stored rows, open the screen, then
// change a picker's inner list as a user would, and compare four places that must agree: the
// picker, its label, the screen's counter and the settings store. The countdown itself is not
// started here.
class TestTimers : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // A plain pointer that this class does not own; cleanup() clears it before the environment goes.
  Timers* screen = nullptr;

  void open() {
    screen = new Timers;
    TestEnvironment::showInWindow(screen);
  }
  Picker* picker(const QString& name) const { return screen->findChild<Picker*>(name); }
  QLabel* label(const QString& name) const { return screen->findChild<QLabel*>(name); }
  QAbstractButton* button(const char* name) const { return screen->findChild<QAbstractButton*>(name); }
  QWidget* widget(const char* name) const { return screen->findChild<QWidget*>(name); }
  // What a user's choice does: the row becomes the list's current one.
  void choose(const QString& name, int row) { picker(name)->componentView(0)->setCurrentRow(row); }
  // Each picker has a single component, so component 0 is the whole selection.
  QList<int> selectedRows() const {
    QList<int> rows;
    for (const QString& name : kPickers) rows << picker(name)->selectedRow(0);
    return rows;
  }
  QStringList labelTexts() const {
    QStringList texts;
    for (const QString& name : kLabels) texts << label(name)->text();
    return texts;
  }
  // The amounts the countdown would start from, in the order of kPickers. They are dereferenced,
  // so the screen must have been opened first.
  QList<int> counters() const {
    return {*screen->workSeconds, *screen->workMinutes, *screen->restSeconds, *screen->restMinutes, *screen->cycles};
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    screen = nullptr;
    env.reset();
  }

  // These lists fix how a row becomes an amount: work seconds are row times 5, rest seconds row
  // times 10, minutes the row itself, and cycles the row plus 1. Row 3 is thus 15 work seconds, 30
  // rest seconds, 3 minutes or 4 cycles.
  void pickersShowTheirFixedLists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("work seconds") << "workSecondsPicker"
                                  << QStringList{"00", "05", "10", "15", "20", "25", "30", "35", "40", "45", "50"};
    QTest::newRow("work minutes") << "workMinutesPicker"
                                  << QStringList{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
    QTest::newRow("rest seconds") << "restSecondsPicker" << QStringList{"00", "10", "20", "30", "40", "50"};
    QTest::newRow("rest minutes") << "restMinutesPicker"
                                  << QStringList{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
    QTest::newRow("cycles") << "cyclesPicker" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  }

  void pickersShowTheirFixedLists() {
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    open();
    Picker* p = picker(name);
    QVERIFY(p);
    QCOMPARE(p->numberOfComponents(), 1);
    QStringList shown;
    for (int row = 0; row < p->numberOfRows(0); ++row) shown << p->titleForRow(row, 0);
    QCOMPARE(shown, texts);
  }

  // Two rules meet here. A period of 00:00 moves its seconds to row 1, giving 00:05 for work and
  // 00:10 for rest, while a period with minutes keeps its 00 seconds. A row past the end of its
  // list falls back to row 0, and in that case the result stays 00:00.
  void restoreSelectsStoredRowsWithoutWriting_data() {
    QTest::addColumn<Rows>("stored");  // work sec, work min, rest sec, rest min, cycles
    QTest::addColumn<Rows>("selected");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("values");
    // Cycles have no such first step: a missing row is row 0, which already means 1 cycle.
    QTest::newRow("nothing stored: 00:05, 00:10, 1 cycle")
        << Rows{-1, -1, -1, -1, -1} << Rows{1, 0, 1, 0, 0} << QStringList{"05", "00", "10", "00", "1"}
        << QList<int>{5, 0, 10, 0, 1};
    QTest::newRow("whole minutes keep 00 seconds")
        << Rows{0, 2, 0, 3, 4} << Rows{0, 2, 0, 3, 4} << QStringList{"00", "02", "00", "03", "5"}
        << QList<int>{0, 2, 0, 3, 5};
    QTest::newRow("00:00 shows the first step")
        << Rows{0, 0, 0, 0, 9} << Rows{1, 0, 1, 0, 9} << QStringList{"05", "00", "10", "00", "10"}
        << QList<int>{5, 0, 10, 0, 10};
    QTest::newRow("last rows") << Rows{10, 10, 5, 10, 9} << Rows{10, 10, 5, 10, 9}
                               << QStringList{"50", "10", "50", "10", "10"} << QList<int>{50, 10, 50, 10, 10};
    // Not written by the app, but a hand-edited settings file must not crash it.
    QTest::newRow("rows beyond the lists") << Rows{40, 11, 6, 99, 10} << Rows{0, 0, 0, 0, 0}
                                           << QStringList{"00", "00", "00", "00", "1"} << QList<int>{0, 0, 0, 0, 1};
  }

  void restoreSelectsStoredRowsWithoutWriting() {
    QFETCH(Rows, stored);
    QFETCH(Rows, selected);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, values);
    storeRows(stored);
    // Taken after seeding but before the screen opens, so any key the restore added would show up
    // in the comparison.
    const QStringList keysBefore = SettingsStore::standard().keys();
    open();
    QCOMPARE(selectedRows(), selected);
    QCOMPARE(labelTexts(), labels);
    QCOMPARE(counters(), values);
    // The row properties take the row actually shown, not the stored one: with work seconds stored
    // as 0 beside 0 minutes, workSecondsRow is 1.
    QCOMPARE(*screen->workSecondsRow, selected[0]);
    QCOMPARE(*screen->cyclesRow, selected[4]);
    QCOMPARE(SettingsStore::standard().keys(), keysBefore);
    // The corrected rows must not be written back either. A stored 40 is still 40 after the screen
    // has shown row 0 in its place.
    for (int i = 0; i < stored.size(); ++i)
      if (stored[i] >= 0) QCOMPARE(int(SettingsStore::standard().integer(kRowKeys[i])), stored[i]);
  }

  // A choice in one half of a period writes the amounts of both halves but the row of the chosen
  // half alone. Picking 4 work minutes on a fresh screen stores savedWorkMin 4 and savedWorkSec 5,
  // the 5 coming from the default that was on show, and only savedWorkMinRow.
  void selectionStoresValueAndRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QVariantMap>("values");  // value keys written, with what they hold
    QTest::addColumn<QString>("rowKey");
    QTest::newRow("work seconds 15") << "workSecondsPicker" << 3 << "15"
                                     << QVariantMap{{"savedWorkSec", 15}, {"savedWorkMin", 0}} << "savedWorkSecRow";
    QTest::newRow("work minutes 04") << "workMinutesPicker" << 4 << "04"
                                     << QVariantMap{{"savedWorkSec", 5}, {"savedWorkMin", 4}} << "savedWorkMinRow";
    QTest::newRow("rest seconds 30") << "restSecondsPicker" << 3 << "30"
                                     << QVariantMap{{"savedRestSec", 30}, {"savedRestMin", 0}} << "savedRestSecRow";
    QTest::newRow("rest minutes 10") << "restMinutesPicker" << 10 << "10"
                                     << QVariantMap{{"savedRestSec", 10}, {"savedRestMin", 10}} << "savedRestMinRow";
    QTest::newRow("cycles 10") << "cyclesPicker" << 9 << "10" << QVariantMap{{"savedCycles", 10}} << "savedCyclesRow";
  }

  void selectionStoresValueAndRow() {
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QVariantMap, values);
    QFETCH(QString, rowKey);
    open();
    choose(name, row);
    QCOMPARE(this->label(kLabels[kPickers.indexOf(name)])->text(), label);
    SettingsStore& store = SettingsStore::standard();
    // The full key set is compared, so a stray extra key fails as surely as a missing one. Both
    // lists are sorted because the order of the keys does not matter.
    QStringList expectedKeys = values.keys();
    expectedKeys << rowKey;
    expectedKeys.sort();
    QStringList keys = store.keys();
    keys.sort();
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(store.integer(rowKey), row);

    // The values are synchronized; the row is not, so the file has not got it yet.
    QFile file(store.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
      QCOMPARE(store.integer(it.key()), it.value().toInt());
      // The equals sign matters: savedWorkSec is also the beginning of savedWorkSecRow, and
      // without it the row key could pass for the amount.
      QVERIFY2(written.contains(it.key().toUtf8() + "="), qPrintable(it.key()));
    }
    QVERIFY(!written.contains(rowKey.toUtf8()));
  }

  // Clicks and the arrow keys are the user's own choices; they reach the screen.
  void clicksAndKeysChooseRows() {
    open();
    // The pickers lie in the settings panel, so it has to be open and its 600 ms fade finished
    // before real mouse and key events can reach them.
    screen->settingsButton();
    TestEnvironment::advance(600);
    QListWidget* cyclesList = picker("cyclesPicker")->componentView(0);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list. Item 2 is the third entry, "3".
    QTest::mouseClick(cyclesList->viewport(), Qt::LeftButton, {},
                      cyclesList->visualItemRect(cyclesList->item(2)).center());
    QCOMPARE(label("cyclesLabel")->text(), QString("3"));
    QCOMPARE(SettingsStore::standard().integer("savedCyclesRow"), 2);
    QListWidget* restList = picker("restSecondsPicker")->componentView(0);
    restList->setFocus();
    // The rest seconds start at the default row 1, so one step down lands on row 2, which is 20
    // seconds.
    QTest::keyClick(restList, Qt::Key_Down);
    QCOMPARE(label("restSecondsLabel")->text(), QString("20"));
    QCOMPARE(SettingsStore::standard().integer("savedRestSec"), 20);
  }

  void aSelectionReplacesItsCounter() {
    open();
    choose("workMinutesPicker", 2);
    choose("restSecondsPicker", 5);
    choose("cyclesPicker", 6);
    // Starting from the defaults 5, 0, 10, 0, 1, the three choices replace their own counters: row
    // 2 is 2 minutes, row 5 is 50 seconds and row 6 is 7 cycles. The other two keep their
    // defaults.
    QCOMPARE(counters(), (QList<int>{5, 2, 50, 0, 7}));
    // The row properties belong to the restore alone.
    QCOMPARE(*screen->workMinutesRow, 0);
  }

  // Start and save are usable when the work pair and the rest pair each have a stored row above 0
  // in seconds or minutes. A missing row counts as 0 even while the picker shows a default, so
  // choosing 10 work seconds alone is not enough: the rest shows 00:10 but has nothing stored.
  void buttonRuleReadsTheStoredRows_data() {
    QTest::addColumn<Rows>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("usable");
    // The pickers show 05 seconds here, but no seconds row is stored.
    QTest::newRow("work 00 min, stored seconds row absent")
        << Rows{-1, -1, -1, -1, -1} << "workMinutesPicker" << 0 << false;
    QTest::newRow("work 00 min, stored seconds row 0, any rest")
        << Rows{0, 3, 2, 1, -1} << "workMinutesPicker" << 0 << false;
    QTest::newRow("rest 00:00") << Rows{2, 0, 0, -1, -1} << "restMinutesPicker" << 0 << false;
    QTest::newRow("both pairs set") << Rows{1, -1, 1, -1, -1} << "cyclesPicker" << 3 << true;
    QTest::newRow("minutes only") << Rows{0, 2, 0, -1, -1} << "restMinutesPicker" << 1 << true;
    QTest::newRow("work set, rest never chosen") << Rows{-1, -1, -1, -1, -1} << "workSecondsPicker" << 2 << false;
  }

  void buttonRuleReadsTheStoredRows() {
    QFETCH(Rows, stored);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(bool, usable);
    storeRows(stored);
    open();
    // A user reaches a row the picker already shows by scrolling away and back.
    if (picker(name)->selectedRow(0) == row) choose(name, row + 1);
    // The list signals a change only when its current row really changes, so without the detour
    // above, choosing the row already shown would never run the rule. The detour uses row + 1,
    // which must exist in that picker's list.
    choose(name, row);
    for (const char* outlet : {"startStopOutlet", "saveButtonOutlet"}) {
      QCOMPARE(button(outlet)->isEnabled(), usable);
      QCOMPARE(alpha(button(outlet)), usable ? 1.0 : 0.5);
    }
  }

  // The rule runs on a selection and not on the restore, so even stored rows that fail it leave
  // both buttons enabled after loading.
  void buttonsKeepTheirStateUntilASelection() {
    storeRows({0, 0, 0, 0, 0});  // a rule run now would disable them
    open();
    QVERIFY(button("startStopOutlet")->isEnabled());
    QVERIFY(button("saveButtonOutlet")->isEnabled());
    QCOMPARE(alpha(button("startStopOutlet")), 1.0);
  }

  void panelFadesInOverTheBlurAndHidesAfterItsFade() {
    open();
    QWidget* blur = widget("blurEffect");
    QWidget* panel = widget("settingsView");
    QAbstractButton* settings = button("settingsButtonOutlet");
    QVERIFY(!blur->isVisible() && !panel->isVisible());
    QCOMPARE(alpha(blur), 0.0);
    QCOMPARE(alpha(panel), 0.0);
    QVERIFY(settings->isEnabled());

    screen->settingsButton();
    QVERIFY(blur->isVisible() && panel->isVisible());
    QVERIFY(!settings->isEnabled());
    QCOMPARE(alpha(settings), 0.0);
    TestEnvironment::advance(300);
    // Halfway through a 600 ms fade. The wide range proves a gradual change without tying the test
    // to one easing curve.
    QVERIFY(alpha(panel) > 0.2 && alpha(panel) < 0.8);
    TestEnvironment::advance(300);
    QCOMPARE(alpha(blur), 1.0);
    QCOMPARE(alpha(panel), 1.0);

    // The panel lies centred over the blur, which covers the whole screen.
    screen->resize(420, 900);
    // Gives the layout a turn to follow the new size before the geometry is read.
    TestEnvironment::advance(0);
    QCOMPARE(blur->geometry(), screen->rect());
    QCOMPARE(panel->geometry().center(), screen->rect().center());
    const QObjectList& children = screen->children();
    // Siblings are painted in child order, so a later child lies on top. With the order reversed
    // the blur would cover the panel.
    QVERIFY(children.indexOf(panel) > children.indexOf(blur));

    screen->closeSettings();
    // One millisecond short of the end the panel must still be visible and the settings button
    // locked; hiding at the start of the fade would cut it off.
    TestEnvironment::advance(599);
    QVERIFY(panel->isVisible());
    QVERIFY(!settings->isEnabled());
    TestEnvironment::advance(1);
    QVERIFY(!blur->isVisible() && !panel->isVisible());
    QCOMPARE(alpha(panel), 0.0);
    QVERIFY(settings->isEnabled());
    QCOMPARE(alpha(settings), 1.0);
  }

  // The second close comes 300 ms into the first one's fade. The first end still hides the panel
  // at 600 ms, and the later advance passes the second close's own end, which must change nothing.
  void aSecondCloseRepeatsTheSameEnd() {
    open();
    screen->settingsButton();
    TestEnvironment::advance(600);
    screen->closeSettings();
    TestEnvironment::advance(300);
    screen->closeSettings();
    TestEnvironment::advance(300);
    QVERIFY(!widget("settingsView")->isVisible());
    QVERIFY(button("settingsButtonOutlet")->isEnabled());
    TestEnvironment::advance(600);
    QVERIFY(!widget("settingsView")->isVisible());
    QCOMPARE(alpha(widget("settingsView")), 0.0);
    QVERIFY(button("settingsButtonOutlet")->isEnabled());
  }

  void openingSnapsPickersBackToTheStoredRows() {
    open();
    // Goes through the list like a user's choice, so row 4 is stored. The selectRow calls that
    // follow move the pickers without storing anything.
    choose("workSecondsPicker", 4);
    // Scrolled elsewhere without a choice reaching the screen.
    picker("workSecondsPicker")->selectRow(8, 0, false);
    picker("cyclesPicker")->selectRow(5, 0, false);
    screen->settingsButton();
    // Work seconds return to the stored row 4. The cycles, moved to row 5, have no stored row and
    // return to 0, and the rest seconds show their default row 1.
    QCOMPARE(selectedRows(), (QList<int>{4, 0, 1, 0, 0}));
  }

  void everyControlHasAName() {
    open();
    screen->settingsButton();
    TestEnvironment::advance(600);
    const QList<QPair<QString, QString>> expected{{"workSecondsPicker", "Work seconds"},
                                                  {"workMinutesPicker", "Work minutes"},
                                                  {"restSecondsPicker", "Rest seconds"},
                                                  {"restMinutesPicker", "Rest minutes"},
                                                  {"cyclesPicker", "Cycles"}};
    for (const auto& [name, text] : expected) {
      // The name is asked of the inner list, since that is the widget taking the clicks and keys.
      // Its child count must match the rows, so that every entry can be reached by assistive
      // tools.
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(picker(name)->componentView(0));
      QVERIFY(list);
      QCOMPARE(list->text(QAccessible::Name), text);
      QCOMPARE(list->childCount(), picker(name)->numberOfRows(0));
    }
    // findChildren searches the whole tree, so the buttons inside the panel are covered as well.
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
      QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(b->objectName()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(button("startStopOutlet"))->text(QAccessible::Name),
             QString("Start workout"));
  }
};

// Each test program has its own main(), made by this macro, so the three test files cannot be
// linked into one program as they stand.
QTEST_MAIN(TestTimers)
#include "tst_timers.moc"
