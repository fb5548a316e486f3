// The window fits the user's screen: fitting the design size into a screen's
// free area, the minimum size and the screens that scroll below their
// content's height, remembering and restoring the window's place, and the
// window a new home tab bar replaces. Real screens of other sizes come from
// the offscreen platform's configuration, one child process per screen: this
// executable started again with --window-check.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "AppDelegate.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "OpenHomeScreen.h"
#include "Screens/ScreenScroller.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "Screens/WindowGeometry.h"
#include "TestEnvironment.h"

namespace {

QJsonArray toJson(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect rectFrom(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); }
QRect rectIn(const QWidget* w, const QWidget* ancestor) { return QRect(w->mapTo(ancestor, QPoint()), w->size()); }

TabBarScreen* homeOf(const Window* window) { return qobject_cast<TabBarScreen*>(window->rootScreen()); }

// The child: opens the home tab bar as the app does on the screen the
// platform was configured with, optionally moves it, reports where it and
// its tab bar lie, and closes it as the user would.
// Arguments: --window-check phone|tablet <config folder> [x,y,width,height]
int runWindowCheck(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 4) return 2;
  TestEnvironment env;
  qputenv("XDG_CONFIG_HOME", args.at(3).toUtf8());
  Device::setIdiom(args.at(2) == "tablet" ? Device::Idiom::Tablet : Device::Idiom::Phone);
  openHomeScreen(2);
  TestEnvironment::advance(0);
  Window* window = Window::keyWindow();
  if (!window) return 3;
  if (args.size() > 4) {
    const QStringList n = args.at(4).split(',');
    window->setGeometry(n.at(0).toInt(), n.at(1).toInt(), n.at(2).toInt(), n.at(3).toInt());
    TestEnvironment::advance(0);
  }
  const QJsonObject report{{"available", toJson(window->screen()->availableGeometry())},
                           {"frame", toJson(window->frameGeometry())},
                           {"geometry", toJson(window->geometry())},
                           {"tabBar", toJson(globalRect(homeOf(window)->tabBar()))},
                           {"minimum", toJson(QRect(QPoint(), window->minimumSize()))}};
  std::printf("window-check %s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
  window->close();
  return 0;
}

}  // namespace

class TestWindowGeometry : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  QTemporaryDir scratch;

  struct Display {
    int width, height, dpi;
  };

  // Runs the child on one configured screen; fails the test when it fails.
  QJsonObject check(const Display& screen, const QString& idiom, const QString& configDir, const QString& move = {}) {
    const QString config =
        scratch.filePath(QStringLiteral("screen-%1x%2-%3.json").arg(screen.width).arg(screen.height).arg(screen.dpi));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return {};
    const QJsonObject one{{"name", "test"},
                          {"x", 0},
                          {"y", 0},
                          {"width", screen.width},
                          {"height", screen.height},
                          {"logicalDpi", screen.dpi},
                          {"logicalBaseDpi", 96}};
    file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{one}}}).toJson());
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    child.setProcessEnvironment(environment);
    QStringList args{"--window-check", idiom, configDir};
    if (!move.isEmpty()) args << move;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(120'000) || child.exitCode() != 0) {
      qWarning("child failed: %s", child.readAllStandardError().constData());
      return {};
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
      if (line.startsWith("window-check ")) return QJsonDocument::fromJson(line.mid(13)).object();
    return {};
  }

  static void setIdiom(const QString& idiom) {
    Device::setIdiom(idiom == "tablet" ? Device::Idiom::Tablet : Device::Idiom::Phone);
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void fitting_data() {
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("expected");
    const QSize phone(390, 844), tablet(1180, 820);
    const QRect laptop(0, 32, 1366, 736);  // 1366x768 less a top panel
    const QMargins titleBar(0, 37, 0, 0);
    QTest::newRow("phone, laptop") << phone << laptop << titleBar << QRect(488, 69, 390, 699);
    QTest::newRow("phone, 1280x720") << phone << QRect(0, 0, 1280, 720) << QMargins() << QRect(445, 0, 390, 720);
    QTest::newRow("phone, 1920x1080 holds it")
        << phone << QRect(0, 0, 1920, 1080) << QMargins() << QRect(765, 118, 390, 844);
    QTest::newRow("tablet, laptop") << tablet << laptop << titleBar << QRect(93, 69, 1180, 699);
    QTest::newRow("tablet, 1280x720 keeps its width")
        << tablet << QRect(0, 0, 1280, 720) << QMargins() << QRect(50, 0, 1180, 720);
    QTest::newRow("tablet, 1920x1080 holds it")
        << tablet << QRect(0, 0, 1920, 1080) << QMargins() << QRect(370, 130, 1180, 820);
    QTest::newRow("tablet, narrower screen")
        << tablet << QRect(0, 0, 1024, 768) << QMargins() << QRect(0, 0, 1024, 768);
    QTest::newRow("a frame on every side")
        << phone << QRect(0, 0, 1366, 768) << QMargins(4, 30, 4, 4) << QRect(488, 30, 390, 734);
    QTest::newRow("a second screen to the right")
        << phone << QRect(1920, 0, 1366, 768) << QMargins() << QRect(2408, 0, 390, 768);
  }

  void fitting() {
    QFETCH(QSize, design);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    const QRect fitted = WindowGeometry::fit(design, available, frame);
    QCOMPARE(fitted, expected);
    QVERIFY(available.contains(fitted.marginsAdded(frame)));
  }

  void minimumSize_data() {
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("room for it") << QSize(320, 480) << QRect(0, 32, 1366, 736) << QMargins(0, 37, 0, 0)
                                 << QSize(320, 480);
    QTest::newRow("a screen lower than the minimum")
        << QSize(700, 480) << QRect(0, 0, 1024, 500) << QMargins(0, 37, 0, 0) << QSize(700, 463);
    QTest::newRow("a screen narrower than the minimum")
        << QSize(700, 480) << QRect(0, 0, 640, 960) << QMargins(2, 2, 2, 2) << QSize(636, 480);
  }

  void minimumSize() {
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, expected);
    QCOMPARE(WindowGeometry::minimumFor(minimum, available, frame), expected);
  }

  void fitsInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("fits");
    QTest::newRow("inside the first") << QRect(100, 100, 394, 800) << true;
    QTest::newRow("touching every edge") << QRect(0, 0, 1920, 1080) << true;
    QTest::newRow("past the bottom") << QRect(100, 300, 394, 800) << false;
    QTest::newRow("inside the second") << QRect(2000, 10, 394, 700) << true;
    QTest::newRow("across both") << QRect(1800, 10, 394, 700) << false;
    QTest::newRow("where no screen is") << QRect(4000, 10, 394, 700) << false;
  }

  void fitsInside() {
    QFETCH(QRect, frame);
    QFETCH(bool, fits);
    const QList<QRect> areas{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1366, 768)};
    QCOMPARE(WindowGeometry::fitsInside(frame, areas), fits);
  }

  // On the offscreen platform's own 800x800 screen, whose frame is 2 pixels
  // on every side: the phone loses height, the tablet width and height.
  void aNewWindowFitsTheScreen_data() {
    QTest::addColumn<QString>("idiom");
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << "phone" << QSize(390, 796);
    QTest::newRow("tablet") << "tablet" << QSize(796, 796);
  }

  void aNewWindowFitsTheScreen() {
    QFETCH(QString, idiom);
    QFETCH(QSize, size);
    setIdiom(idiom);
    openHomeScreen(2);
    TestEnvironment::advance(0);
    Window* window = Window::keyWindow();
    QVERIFY(window && window->isVisible());
    const QRect available = window->screen()->availableGeometry();
    QCOMPARE(window->size(), size);
    QVERIFY(available.contains(window->frameGeometry()));
    QVERIFY(qAbs(window->frameGeometry().center().x() - available.center().x()) <= 1);
    QVERIFY(available.contains(globalRect(homeOf(window)->tabBar())));
    QCOMPARE(window->minimumSize(), Device::minimumSize());
  }

  // The app's "main screen" is the window: it follows the user's resizing.
  void theScreenSizeIsTheWindowsSize() {
    openHomeScreen(2);
    Window* window = Window::keyWindow();
    window->resize(360, 640);
    TestEnvironment::advance(0);
    QCOMPARE(Device::screenSize(), QSize(360, 640));
    window->resize(10, 10);
    QCOMPARE(window->size(), Device::minimumSize());
  }

  // At its smallest the window keeps its tab bar whole, and a screen whose
  // content is taller scrolls until its last part is in view.
  void atTheMinimumScreensScroll_data() {
    QTest::addColumn<QString>("idiom");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("last");  // the lowest part of the screen's content
    QTest::newRow("phone calendar") << "phone" << 0 << "blueBackground";
    QTest::newRow("tablet calendar") << "tablet" << 1 << "blueBackground";
  }

  void atTheMinimumScreensScroll() {
    QFETCH(QString, idiom);
    QFETCH(int, tab);
    QFETCH(QString, last);
    setIdiom(idiom);
    openHomeScreen(tab);
    TestEnvironment::advance(0);
    Window* window = Window::keyWindow();
    TabBarScreen* home = homeOf(window);
    Screen* page = home->selectedScreen();
    auto* panel = page->findChild<QWidget*>(last);
    QVERIFY(panel);
    Screen* scrolling = qobject_cast<Screen*>(panel->parentWidget());
    for (QWidget* w = panel->parentWidget(); !scrolling && w; w = w->parentWidget())
      scrolling = qobject_cast<Screen*>(w);
    ScreenScroller* scroller = ScreenScroller::of(scrolling);
    QVERIFY(scroller);
    QVERIFY(!scroller->scrolls());  // room enough at the opening size

    window->resize(Device::minimumSize());
    TestEnvironment::advance(0);
    QCOMPARE(window->size(), Device::minimumSize());
    QVERIFY(window->rect().contains(rectIn(home->tabBar(), window)));
    QVERIFY(scroller->scrolls());
    QVERIFY(scroller->scrollBar() && scroller->scrollBar()->isVisible());
    QVERIFY(!scrolling->rect().contains(rectIn(panel, scrolling)));
    // The wheel scrolls what lies under it, to the end.
    for (int i = 0; i < 40; ++i) {
      QWheelEvent wheel(QPointF(10, 10), scrolling->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(scrolling, &wheel);
    }
    QCOMPARE(scroller->offset(), scroller->maximumOffset());
    QVERIFY(scrolling->rect().contains(rectIn(panel, scrolling)));
    // Back at a size that holds it all, nothing is left scrolled.
    window->resize(Device::designSize());
    TestEnvironment::advance(0);
    QVERIFY(!scroller->scrolls());
    QCOMPARE(scroller->offset(), 0);
    QVERIFY(scrolling->rect().contains(rectIn(panel, scrolling)));
  }

  // A new user's plan form at the smallest size: the field that takes the
  // focus comes into view, and so does the button below it.
  void theFocusScrollsIntoView() {
    Screen* form = Storyboard::named("Main").instantiateInitial();
    Window* window = TestEnvironment::showInWindow(form);
    window->resize(Device::minimumSize());
    TestEnvironment::advance(0);
    ScreenScroller* scroller = ScreenScroller::of(form);
    QVERIFY(scroller->scrolls());
    auto* button = form->findChild<QWidget*>("showMeButton");
    QVERIFY(button);
    QVERIFY(!form->rect().contains(rectIn(button, form)));
    button->setEnabled(true);
    QApplication::setActiveWindow(window);
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(form->rect().contains(rectIn(button, form)));
  }

  void theGeometryIsRememberedBesideTheSettings() {
    openHomeScreen(2);
    Window* first = Window::keyWindow();
    first->setGeometry(40, 50, 360, 600);
    TestEnvironment::advance(0);
    const QRect frame = first->frameGeometry();
    first->close();
    const QString path = WindowGeometry::filePath();
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).dir(), QFileInfo(SettingsStore::standard().filePath()).dir());
    QVERIFY(path != SettingsStore::standard().filePath());
    const QSettings settings(SettingsStore::standard().filePath(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) QVERIFY2(!key.startsWith("phone/"), qPrintable(key));

    auto* next = new Window;
    QCOMPARE(next->geometry(), QRect(40, 50, 360, 600));
    QCOMPARE(Device::screenSize(), QSize(360, 600));  // no key window now: what a new one gets
    next->makeKeyAndVisible();
    TestEnvironment::advance(0);
    QCOMPARE(next->frameGeometry(), frame);
    // The tablet layout has a place of its own: it opens fitted, in the
    // frame the phone's window on screen shows.
    Device::setIdiom(Device::Idiom::Tablet);
    std::unique_ptr<Window> tablet(new Window);
    QCOMPARE(tablet->size(), QSize(796, 796));
  }

  void aRememberedGeometryThatNoLongerFitsIsIgnored_data() {
    QTest::addColumn<QRect>("saved");
    QTest::newRow("past the bottom") << QRect(100, 200, 390, 700);
    QTest::newRow("past the right") << QRect(600, 10, 390, 700);
    QTest::newRow("on a screen since unplugged") << QRect(2000, 10, 390, 700);
  }

  void aRememberedGeometryThatNoLongerFitsIsIgnored() {
    QFETCH(QRect, saved);
    {
      // As it was on a larger screen, or on a second one.
      Window old;
      old.show();
      old.setGeometry(saved);
      TestEnvironment::advance(0);
      QCOMPARE(old.geometry(), saved);
      WindowGeometry::remember(&old);
    }
    QSettings file(WindowGeometry::filePath(), QSettings::IniFormat);
    QCOMPARE(file.value("phone/geometry").toRect(), saved);
    std::unique_ptr<Window> next(new Window);
    next->show();
    TestEnvironment::advance(0);
    QCOMPARE(next->size(), QSize(390, 796));
    QVERIFY(next->screen()->availableGeometry().contains(next->frameGeometry()));
  }

  // A quick action or a banner tap opens a new home tab bar in a new window:
  // it appears where the user had the old one, at its size.
  void aReplacedWindowTakesThePlaceOfTheOld_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("moved and resized") << false;
    QTest::newRow("maximized") << true;
  }

  void aReplacedWindowTakesThePlaceOfTheOld() {
    QFETCH(bool, maximized);
    AppDelegate delegate;
    Application::shared().setDelegate(&delegate);
    openHomeScreen(2);
    Window* old = delegate.window();
    QVERIFY(old);
    old->setGeometry(30, 40, 370, 620);
    if (maximized) old->showMaximized();
    TestEnvironment::advance(0);
    const QRect geometry = old->geometry();
    const QRect frame = old->frameGeometry();
    openHomeScreen(0);
    TestEnvironment::advance(0);
    Window* replacement = delegate.window();
    QVERIFY(replacement && replacement != old);
    QCOMPARE(replacement->isMaximized(), maximized);
    QCOMPARE(replacement->geometry(), geometry);
    QCOMPARE(replacement->frameGeometry(), frame);
    QCOMPARE(replacement->minimumSize(), Device::minimumSize());
    if (maximized) QCOMPARE(replacement->normalGeometry(), QRect(30, 40, 370, 620));
  }

  // The same checks on real screens of other sizes, each in a child process
  // whose offscreen platform has that one screen.
  void onConfiguredScreens_data() {
    QTest::addColumn<QString>("idiom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    for (const QString idiom : {"phone", "tablet"}) {
      const bool phone = idiom == "phone";
      QTest::addRow("%s, 1366x768", qPrintable(idiom))
          << idiom << 1366 << 768 << 96 << QSize(1366, 768) << QSize(phone ? 390 : 1180, 764);
      QTest::addRow("%s, 1280x720", qPrintable(idiom))
          << idiom << 1280 << 720 << 96 << QSize(1280, 720) << QSize(phone ? 390 : 1180, 716);
      // The platform's 2-pixel frame is one pixel at scale 2.
      QTest::addRow("%s, 2560x1440 at scale 2", qPrintable(idiom))
          << idiom << 2560 << 1440 << 192 << QSize(1280, 720) << QSize(phone ? 390 : 1180, 718);
      QTest::addRow("%s, 1920x1080", qPrintable(idiom))
          << idiom << 1920 << 1080 << 96 << QSize(1920, 1080) << (phone ? QSize(390, 844) : QSize(1180, 820));
    }
  }

  void onConfiguredScreens() {
    QFETCH(QString, idiom);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    QTemporaryDir config;
    const QJsonObject report = check({width, height, dpi}, idiom, config.path());
    QVERIFY(!report.isEmpty());
    const QRect area = rectFrom(report["available"]);
    const QRect frame = rectFrom(report["frame"]);
    QCOMPARE(area.size(), available);
    QCOMPARE(rectFrom(report["geometry"]).size(), size);
    QVERIFY(area.contains(frame));
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
    QVERIFY(area.contains(rectFrom(report["tabBar"])));
    QVERIFY(rectFrom(report["geometry"]).contains(rectFrom(report["tabBar"])));
    setIdiom(idiom);
    QCOMPARE(rectFrom(report["minimum"]).size(), Device::minimumSize());
  }

  // Across launches: the place a window was closed at comes back on the same
  // screen, and gives way to a fitted window on a screen it no longer fits.
  void aPlaceIsRememberedAcrossLaunches() {
    QTemporaryDir config;
    const Display large{1920, 1080, 96}, laptop{1366, 768, 96};
    const QJsonObject moved = check(large, "phone", config.path(), "100,200,380,820");
    QCOMPARE(rectFrom(moved["geometry"]), QRect(100, 200, 380, 820));
    const QJsonObject again = check(large, "phone", config.path());
    QCOMPARE(rectFrom(again["geometry"]), QRect(100, 200, 380, 820));
    QCOMPARE(rectFrom(again["frame"]), rectFrom(moved["frame"]));
    const QJsonObject smaller = check(laptop, "phone", config.path());
    QCOMPARE(rectFrom(smaller["geometry"]), QRect(488, 2, 390, 764));
    // The tablet's place is its own.
    const QJsonObject tablet = check(large, "tablet", config.path());
    QCOMPARE(rectFrom(tablet["geometry"]).size(), QSize(1180, 820));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--window-check") == 0) return runWindowCheck(argc, argv);
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestWindowGeometry test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_windowgeometry.moc"
