// The home tab bar as a screen reader meets it: a list of page tabs named
// by their titles, the shown page's tab selected, and a tab's press that
// switches the page with the same appearance calls a click gives.
#include <QAccessible>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "Core/Device.h"
#include "OpenHomeScreen.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {
// One list for all the screens, so it records the order of calls between two pages as well as
// within one.
QStringList journal;

// Writes each appearance call down under the screen's name, which lets a whole page switch be
// compared as one list of texts.
class RecordingScreen : public Screen {
 public:
  explicit RecordingScreen(const QString& name) { setObjectName(name); }

 protected:
  void viewDidLoad() override { journal << objectName() + " load"; }
  void viewWillAppear(bool) override { journal << objectName() + " willAppear"; }
  void viewDidAppear(bool) override { journal << objectName() + " didAppear"; }
  void viewWillDisappear(bool) override { journal << objectName() + " willDisappear"; }
  void viewDidDisappear(bool) override { journal << objectName() + " didDisappear"; }
};

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
}  // namespace

class TestTabBarAccessible : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // Tabs "a", "b", "c" in the key window, tab 0 on show.
  TabBarScreen* showTabs() {
    auto* tabs = new TabBarScreen;
    QList<TabBarScreen::Tab> list;
    for (const QString n : {"a", "b", "c"}) list.append({new RecordingScreen(n), "Tab " + n, QString()});
    tabs->setTabs(list);
    TestEnvironment::showInWindow(tabs);
    // Showing the window has already loaded tab "a" and made it appear. Dropping those entries
    // leaves only what the test itself causes.
    journal.clear();
    return tabs;
  }

  static QAccessibleInterface* tabAccessible(TabBarScreen* tabs, int i) { return accessible(tabs->tabButton(i)); }

  // Reads the selection through the accessible interface and not from the buttons, so it catches a
  // tab bar whose look and spoken state differ.
  static QList<bool> selectedStates(TabBarScreen* tabs) {
    QList<bool> states;
    for (int i = 0; i < tabs->count(); ++i) states << tabAccessible(tabs, i)->state().selected;
    return states;
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    journal.clear();
  }
  void cleanup() { env.reset(); }

  void aScreenReaderMeetsPageTabs() {
    TabBarScreen* tabs = showTabs();
    QAccessibleInterface* bar = accessible(tabs->tabBar());
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QVERIFY(!bar->text(QAccessible::Name).isEmpty());
    QCOMPARE(bar->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
      QAccessibleInterface* tab = bar->child(i);
      // The same interface must be reached from the bar and from the button. Comparing pointers
      // works because Qt keeps one interface for each object.
      QCOMPARE(tab, tabAccessible(tabs, i));
      QCOMPARE(tab->role(), QAccessible::PageTab);
      // The letter follows the index, so i = 1 gives "Tab b".
      QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Tab ") + QChar('a' + i));
      QVERIFY(tab->state().selectable);
      // The buttons underneath are checkable, but a tab that also reported checked would be read
      // out as a check box besides being selected.
      QVERIFY(!tab->state().checked);
      QCOMPARE(tab->parent(), bar);
      QVERIFY(tab->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(selectedStates(tabs), (QList<bool>{true, false, false}));

    // A program's selection is what the screen reader reads too.
    tabs->setSelectedIndex(2);
    QCOMPARE(selectedStates(tabs), (QList<bool>{false, false, true}));
  }

  // Each way to pick tab "b" shows its page with a click's appearance calls.
  void everyWayToPickATabSwitchesThePage_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("click") << "click";
    QTest::newRow("space on the tab") << "space";
    QTest::newRow("screen reader press") << "press";
    QTest::newRow("screen reader toggle") << "toggle";
    // Goes round both the mouse and the accessible interface, so it shows that the page follows
    // the button's checked state and not only its clicks.
    QTest::newRow("the button's own toggle") << "buttonToggle";
  }
  void everyWayToPickATabSwitchesThePage() {
    QFETCH(QString, path);
    TabBarScreen* tabs = showTabs();
    QToolButton* b = tabs->tabButton(1);
    if (path == "click")
      QTest::mouseClick(b, Qt::LeftButton);
    else if (path == "space")
      QTest::keyClick(b, Qt::Key_Space);
    else if (path == "press")
      tabAccessible(tabs, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else if (path == "toggle")
      tabAccessible(tabs, 1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    else
      b->toggle();
    // The old page is told first that it will leave, and both "did" calls come after both "will"
    // calls. "b load" stands in the middle because a page loads only when it is first needed.
    QCOMPARE(journal, (QStringList{"a willDisappear", "b load", "b willAppear", "a didDisappear", "b didAppear"}));
    // The index, the page in the stack, the accessible state and the button's check are separate
    // records of one choice. A path that updates only some of them fails on one of these lines.
    QCOMPARE(tabs->selectedIndex(), 1);
    QCOMPARE(tabs->findChild<QStackedWidget*>("tabContent")->currentWidget(), tabs->screens().at(1));
    QCOMPARE(selectedStates(tabs), (QList<bool>{false, true, false}));
    QVERIFY(b->isChecked());
    QVERIFY(!tabs->tabButton(0)->isChecked());
  }

  // Pressing the tab on show, or a toggle on it, neither leaves the page
  // nor moves the highlight.
  void pressingTheSelectedTabChangesNothing() {
    TabBarScreen* tabs = showTabs();
    tabAccessible(tabs, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A toggle would normally uncheck the button and leave no tab chosen. The empty journal and
    // the check that remains show that the last choice cannot be taken back this way.
    tabAccessible(tabs, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(journal, QStringList());
    QCOMPARE(tabs->selectedIndex(), 0);
    QVERIFY(tabs->tabButton(0)->isChecked());
    QCOMPARE(selectedStates(tabs), (QList<bool>{true, false, false}));
  }

  // The app's own home tab bar, on either device, reads and works the same.
  void theAppsHomeTabBar_data() {
    QTest::addColumn<bool>("tablet");
    QTest::newRow("phone") << false;
    QTest::newRow("tablet") << true;
  }
  void theAppsHomeTabBar() {
    QFETCH(bool, tablet);
    // Set before the home screen is made, so that the screen is built for this device.
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    TabBarScreen* home = makeHomeScreen(2);
    TestEnvironment::showInWindow(home);
    QAccessibleInterface* bar = accessible(home->tabBar());
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QCOMPARE(bar->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(bar->child(i)->role(), QAccessible::PageTab);
      QCOMPARE(bar->child(i)->text(QAccessible::Name), home->tabButton(i)->text());
      // The screen was made with 2 as its starting tab, so only the third child may be selected.
      QCOMPARE(bar->child(i)->state().selected, i == 2);
    }
    bar->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(home->selectedIndex(), 3);
    // The accessible press must move the real pages too: the new one is on screen and the one it
    // replaced is not.
    QVERIFY(home->selectedScreen()->isOnScreen());
    QVERIFY(!home->screens().at(2)->isOnScreen());
    QVERIFY(bar->child(3)->state().selected);
  }
};

QTEST_MAIN(TestTabBarAccessible)
#include "tst_tabbaraccessible.moc"
