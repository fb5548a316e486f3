// The segmented control as its users meet it: a pointer, the keyboard and a
// screen reader all select a segment the same way and the owner hears of
// each choice once, while a program's selection tells no one.
#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "Controls/SegmentedControl.h"
#include "TestEnvironment.h"

namespace {
// Qt's accessibility cache owns the interface, so callers never delete it. Repeated queries for
// one object give the same pointer, which lets the tests compare interfaces with QCOMPARE.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
}  // namespace

// Each test function, and each row of a data-driven one, starts from the control that init()
// builds: three segments, the first selected. No choice carries over from one row to the next.
class TestSegmentedControl : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<QWidget> window;
  // Owned by window as its child widget, so it is never deleted here and dangles between cleanup()
  // and the next init().
  SegmentedControl* control = nullptr;

  // Asks the control each time instead of keeping pointers, so a test may call setSegments() and
  // go on using indexes.
  QPushButton* segment(int i) const { return control->segmentButton(i); }
  QAccessibleInterface* segmentAccessible(int i) const { return accessible(segment(i)); }

  // Reads the states through the accessibility interfaces and not through the buttons or the
  // selected index, so a comparison shows what a screen reader is told. With "Large" selected it
  // gives {false, false, true}.
  QList<bool> checkedStates() const {
    QList<bool> states;
    for (int i = 0; i < control->numberOfSegments(); ++i) states << segmentAccessible(i)->state().checked;
    return states;
  }

 private slots:
  // The environment comes before any widget. The segments are set before the selection, as index 0
  // needs a segment to refer to, and the final processEvents() lets the show and activation events
  // arrive before a test sends keys or moves focus.
  void init() {
    env = std::make_unique<TestEnvironment>();
    window = std::make_unique<QWidget>();
    control = new SegmentedControl(window.get());
    control->setAccessibleName("Size");
    control->setSegments({"Small", "Medium", "Large"});
    control->setSelectedSegmentIndex(0);
    control->resize(300, 40);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
  }
  // The window goes first, taking the control with it, so that no widget outlives the environment
  // it was made in.
  void cleanup() {
    window.reset();
    env.reset();
  }

  void aScreenReaderMeetsAGroupOfRadioButtons() {
    QAccessibleInterface* group = accessible(control);
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Size"));
    QCOMPARE(group->childCount(), 3);
    const QStringList titles{"Small", "Medium", "Large"};
    for (int i = 0; i < 3; ++i) {
      QAccessibleInterface* child = group->child(i);
      // The same pointer is expected from the group and from the button itself, so a screen reader
      // reaches one object by either way, in segment order.
      QCOMPARE(child, segmentAccessible(i));
      QCOMPARE(child->role(), QAccessible::RadioButton);
      QCOMPARE(child->text(QAccessible::Name), titles[i]);
      QVERIFY(child->state().checkable);
      QCOMPARE(child->parent(), group);
      QVERIFY(child->actionInterface());
      QVERIFY(child->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(checkedStates(), (QList<bool>{true, false, false}));
  }

  // Every way a user picks "Large" from "Small": one selection, one call.
  void everyUserPathSelectsAsAClickDoes_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("click") << "click";
    QTest::newRow("space on the segment") << "space";
    QTest::newRow("arrow keys") << "arrows";
    QTest::newRow("screen reader press") << "press";
    QTest::newRow("screen reader toggle") << "toggle";
    QTest::newRow("the segment's own toggle") << "buttonToggle";
  }
  void everyUserPathSelectsAsAClickDoes() {
    QFETCH(QString, path);
    QSignalSpy spy(control, &SegmentedControl::valueChanged);
    if (path == "click") {
      QTest::mouseClick(segment(2), Qt::LeftButton);
    } else if (path == "space") {
      QTest::keyClick(segment(2), Qt::Key_Space);
    } else if (path == "arrows") {
      // The arrows move one segment at a time, so reaching index 2 from 0 takes two keys and
      // passes through 1. Each step is a choice of its own, hence the count of 1 here and of 2 at
      // the end.
      QTest::keyClick(segment(0), Qt::Key_Right);
      QCOMPARE(spy.count(), 1);
      QTest::keyClick(segment(1), Qt::Key_Right);
    } else if (path == "press") {
      segmentAccessible(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (path == "toggle") {
      segmentAccessible(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else {
      // toggle() changes the checked state without a click, so the button emits toggled() but not
      // clicked(). The control must still take it as a user's choice.
      segment(2)->toggle();
    }
    QCOMPARE(control->selectedSegmentIndex(), 2);
    QCOMPARE(spy.count(), path == "arrows" ? 2 : 1);
    // The signal's first argument is the new index. Only the last emission is checked, since the
    // arrow path also reported index 1 on its way.
    QCOMPARE(spy.last().at(0).toInt(), 2);
    QCOMPARE(checkedStates(), (QList<bool>{false, false, true}));
  }

  // Choosing the segment already chosen is no new choice, and a radio
  // button is never toggled off.
  void choosingTheSelectedSegmentChangesNothing_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
  }
  void choosingTheSelectedSegmentChangesNothing() {
    QFETCH(QString, action);
    QSignalSpy spy(control, &SegmentedControl::valueChanged);
    // The three attempts follow each other on the same segment without a reset, so a wrong
    // deselection by one of them would show in the final count, index or states.
    segmentAccessible(0)->actionInterface()->doAction(action);
    QTest::mouseClick(segment(0), Qt::LeftButton);
    QTest::keyClick(segment(0), Qt::Key_Space);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(control->selectedSegmentIndex(), 0);
    QCOMPARE(checkedStates(), (QList<bool>{true, false, false}));
  }

  void aDisabledSegmentOffersNoAction() {
    QSignalSpy spy(control, &SegmentedControl::valueChanged);
    segment(1)->setEnabled(false);
    QVERIFY(
        !segmentAccessible(1)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The action is sent although it is no longer listed, because a client may still ask for it.
    // The request must be ignored.
    segmentAccessible(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(control->selectedSegmentIndex(), 0);
  }

  void arrowKeys_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("expected");
    // Serves two columns: no segment selected at the start, and no segment to disable.
    const int none = SegmentedControl::NoSegment;
    QTest::newRow("right") << 0 << 0 << int(Qt::Key_Right) << none << false << 1;
    QTest::newRow("left") << 2 << 2 << int(Qt::Key_Left) << none << false << 1;
    QTest::newRow("down goes on") << 0 << 0 << int(Qt::Key_Down) << none << false << 1;
    QTest::newRow("up goes back") << 1 << 1 << int(Qt::Key_Up) << none << false << 0;
    // The ends do not wrap: Left at index 0 stays at 0, and Right at index 2 stays at 2.
    QTest::newRow("left at the first") << 0 << 0 << int(Qt::Key_Left) << none << false << 0;
    QTest::newRow("right at the last") << 2 << 2 << int(Qt::Key_Right) << none << false << 2;
    QTest::newRow("over a disabled segment") << 0 << 0 << int(Qt::Key_Right) << 1 << false << 2;
    // The step counts from the focused segment, not the selected one. Left from focus 2 gives 1,
    // while counting from selection 0 would have stayed at 0.
    QTest::newRow("from a segment not selected") << 0 << 2 << int(Qt::Key_Left) << none << false << 1;
    QTest::newRow("with nothing selected") << none << 0 << int(Qt::Key_Right) << none << false << 1;
    // In a mirrored layout the next segment lies to the left, so Left moves from 0 to 1.
    QTest::newRow("right to left") << 0 << 0 << int(Qt::Key_Left) << none << true << 1;
  }
  void arrowKeys() {
    QFETCH(int, selected);
    QFETCH(int, focused);
    QFETCH(int, key);
    QFETCH(int, disabled);
    QFETCH(bool, rightToLeft);
    QFETCH(int, expected);
    control->setSelectedSegmentIndex(selected);
    if (disabled != SegmentedControl::NoSegment) segment(disabled)->setEnabled(false);
    if (rightToLeft) control->setLayoutDirection(Qt::RightToLeft);
    segment(focused)->setFocus();
    // Made after the setup, so it counts only what the key press causes.
    QSignalSpy spy(control, &SegmentedControl::valueChanged);
    QTest::keyClick(segment(focused), Qt::Key(key));
    QCOMPARE(control->selectedSegmentIndex(), expected);
    // A key that leads nowhere is silent: "left at the first" starts and ends at 0 and expects no
    // signal, while "right" goes from 0 to 1 and expects one.
    QCOMPARE(spy.count(), expected == selected ? 0 : 1);
    // Focus has to follow the selection, or the next arrow key would start from the old segment.
    if (expected != selected) QCOMPARE(QApplication::focusWidget(), segment(expected));
    QCOMPARE(segmentAccessible(expected)->state().checked, true);
  }

  // A program's selection tells no one, but a screen reader reads it.
  void aProgramsSelectionTellsNoOne() {
    QSignalSpy spy(control, &SegmentedControl::valueChanged);
    control->setSelectedSegmentIndex(2);
    QCOMPARE(checkedStates(), (QList<bool>{false, false, true}));
    control->setSelectedSegmentIndex(SegmentedControl::NoSegment);
    QCOMPARE(checkedStates(), (QList<bool>{false, false, false}));
    // New segments change what an index means: 1 was "Medium" and is now "Large". Neither the
    // replacement nor the selection after it may emit the signal.
    control->setSegments({"Small", "Large"});
    control->setSelectedSegmentIndex(1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(control->selectedSegmentIndex(), 1);

    // The user's next choice is heard as usual.
    segmentAccessible(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(control->selectedSegmentIndex(), 0);
  }
};

QTEST_MAIN(TestSegmentedControl)
#include "tst_segmentedcontrol.moc"
