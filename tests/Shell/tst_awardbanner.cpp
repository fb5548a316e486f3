// The award banner as every granting screen shows it: its look and place,
// moved over the home tab bar when the screen is one of its tabs, queued one
// after another, the two tap actions and the console lines of its delegate.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "AwardBanner.h"
#include "AwardBannerDelegate.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "CustomBannerColors.h"
#include "MagentaMark.h"
#include "OpenHomeScreen.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "StoppingChild.h"
#include "TestEnvironment.h"

// Each test builds its window with stage(), raises banners through grant() and then steps time by
// the banner code's own durations before it checks geometry, state and console lines. grant()
// hands over the screen that stage() made, so stage() has to come first. The default queue is
// shared by the whole process, so cleanup() empties it between tests. The program also serves as
// its own child process: started with --fatal, main() runs runFatal() in place of the tests. The
// declaration here lets AwardTapAction travel through the data columns.
Q_DECLARE_METATYPE(AwardTapAction)

namespace {
// These three lengths are read from the presenter and the banner, so the time steps below follow a
// change made there.
constexpr int kEnter = BannerPresenter::kEnterMs;
constexpr int kLeave = BannerPresenter::kLeaveMs;
constexpr int kDisplay = FloatingBanner::kDisplayMs;
// Written out as a number, unlike the three above, so a change to the dissolve in the app has to
// be repeated here.
constexpr int kDissolve = 300;

// Stands in for the screens that grant awards; a magenta panel over most of
// it tells its pixels from any other screen's.
class GrantingScreen : public Screen, public AwardBannerDelegate {
 public:
  // The mark covers x 20 to 219 and y 40 to 339 in the screen's own coordinates, so it goes along
  // when the screen sits inside a tab.
  explicit GrantingScreen(QWidget* parent = nullptr) : Screen(parent) {
    addMagentaMark(this, QRect(20, 40, 200, 300));
  }
};

// Counts exact matches only: a pixel blended with its neighbour or caught halfway through a fade
// does not count.
int pixelsOf(const QImage& image, const QColor& color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color.rgb()) ++n;
  return n;
}

// Keeps the order of printing and leaves out the lines of other screens. Reading does not clear
// the capture, so a later call in the same test returns the earlier lines as well.
QStringList bannerLines() {
  QStringList lines;
  for (const QString& line : Console::captured())
    if (line.startsWith("Banner ")) lines << line;
  return lines;
}

// The click goes to the native window at the widget's centre, not straight to the widget. Qt then
// finds the receiver itself, so a widget lying over the banner would take the click and the test
// would notice.
void clickOn(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

// Runs in the child process. The missing image is expected to end the process inside the call;
// reaching the return means that nothing stopped it.
int runFatal(const QString& what) {
  TestEnvironment env;
  if (what == "image") showAwardBanner(nullptr, nullptr, "no-such-award", "Title", "Subtitle", AwardTapAction::Dismiss);
  return 0;
}
}  // namespace

class TestAwardBanner : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Both pointers are set by stage() and keep their old values between tests, so they mean
  // something only after stage() has run in the same test.
  Window* window = nullptr;
  GrantingScreen* granting = nullptr;

  // The granting screen alone in the window, or inside the home tab bar at tab 2.
  void stage(bool inTabBar) {
    window = new Window;
    if (inTabBar) {
      TabBarScreen* home = makeHomeScreen(2);
      window->setRootScreen(home);
      home->loadViewIfNeeded();
      // The screen becomes a child of the selected tab's screen, so the banner code has to climb
      // from it to find the tab bar around it.
      granting = new GrantingScreen(home->selectedScreen());
      // No layout places this child, so it gets its size by hand. At a small default size the
      // mark, which starts at y 40, would be clipped away.
      granting->resize(home->selectedScreen()->size());
    } else {
      granting = new GrantingScreen;
      window->setRootScreen(granting);
    }
    // Comes last because children made before their window is shown appear with it, while a child
    // added to a visible parent stays hidden until it is shown itself.
    window->makeKeyAndVisible();
  }

  // The granting screen is passed twice, once as the screen to show on and once as the delegate
  // that prints the console lines.
  FloatingBanner* grant(const QString& image, AwardTapAction action = AwardTapAction::Dismiss) {
    return showAwardBanner(granting, granting, image, Bundle::localized("BannerTitle"),
                           Bundle::localized("CompletedAwardDescription2"), action);
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    // A test may end with banners still showing or waiting. They are dropped while the environment
    // still exists, so none of them reaches the next test.
    BannerQueue::defaultQueue().removeAll();
    env.reset();
  }

  void outsideATabBarItRestsAtTheBottomOfTheScreen() {
    stage(false);
    FloatingBanner* banner = grant("02-meal");
    QCOMPARE(banner->parentWidget(), granting);
    QCOMPARE(banner->title(), Bundle::localized("BannerTitle"));
    QCOMPARE(banner->subtitle(), Bundle::localized("CompletedAwardDescription2"));
    // Of the styles tried in theBannerColourFollowsTheAppearance(), 3 is the only one with a
    // colour of its own.
    QCOMPARE(banner->style(), BannerStyle(3));
    QCOMPARE(banner->backgroundColor(), Bundle::requiredColor("Banner"));
    QCOMPARE(banner->haptic(), BannerHaptic::Heavy);
    QCOMPARE(banner->iconPosition(), BannerIconPosition::Center);
    QCOMPARE(banner->rightView(), nullptr);
    auto* image = qobject_cast<QLabel*>(banner->leftView());
    QVERIFY(image && !image->pixmap().isNull());
    QCOMPARE(image->size(), FloatingBanner::kSideViewSize);

    const BannerShowOptions& o = banner->showOptions();
    QCOMPARE(o.queuePosition, BannerQueuePosition::Back);
    QCOMPARE(o.bannerPosition, BannerPosition::Bottom);
    QCOMPARE(banner->queue(), &BannerQueue::defaultQueue());
    QCOMPARE(o.edgeInsets, QMargins(8, 8, 8, 8));
    QCOMPARE(o.cornerRadius, 8.0);
    QCOMPARE(o.shadowColor, Bundle::requiredColor("Shadow"));
    QCOMPARE(o.shadowOpacity, 1.0);
    QCOMPARE(o.shadowBlurRadius, 16.0);
    QCOMPARE(o.shadowCornerRadius, 0.0);
    QCOMPARE(o.shadowOffset, QPointF(0, 0));
    QCOMPARE(o.shadowEdgeInsets, QMargins(8, 8, 8, 8));

    TestEnvironment::advance(kEnter);
    QCOMPARE(banner->geometry().left(), 8);
    // QRect::right() is the last column inside the rectangle, hence the extra 1: on a screen 400
    // wide with a margin of 8 it is 391. The same holds for bottom().
    QCOMPARE(banner->geometry().right(), granting->width() - 8 - 1);
    QCOMPARE(banner->geometry().bottom(), granting->height() - 8 - 1);
    QCOMPARE(bannerLines(), QStringList{"Banner Appeared"});
  }

  void inATabBarItMovesOverTheWholeTabBar() {
    stage(true);
    auto* home = qobject_cast<TabBarScreen*>(window->rootScreen());
    FloatingBanner* banner = grant("03-workout");
    // The banner was asked for on the screen inside the tab, yet its parent is the tab bar screen,
    // and the margins below are measured from that.
    QCOMPARE(banner->parentWidget(), home);
    TestEnvironment::advance(kEnter);
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->geometry().bottom(), home->height() - 8 - 1);
    QCOMPARE(banner->geometry().width(), home->width() - 16);
    QVERIFY(banner->geometry().intersects(home->tabBar()->geometry()));  // over the tabs, as on a phone
  }

  void twoAwardsAtOnceShowOneAfterTheOther() {
    stage(true);
    // QPointer turns null when the banner is deleted, which is how the test sees that a finished
    // banner is really gone.
    QPointer<FloatingBanner> first = grant("12-weight-loss");
    QPointer<FloatingBanner> second = grant("13-weight-loss");
    QCOMPARE(second->parentWidget(), window->rootScreen());
    QCOMPARE(second->state(), FloatingBanner::State::Queued);
    QVERIFY(!second->isVisible());

    // One whole life of the first banner. The second starts to enter in the same step, with no gap
    // between them.
    TestEnvironment::advance(kEnter + kDisplay + kLeave);
    QVERIFY(!first);
    QCOMPARE(second->state(), FloatingBanner::State::Entering);
    QCOMPARE(bannerLines(), (QStringList{"Banner Appeared", "Banner Disappeared"}));
    // The second banner's time counts from its own entry, not from when it was queued. One
    // millisecond before the display time ends it must still be shown.
    TestEnvironment::advance(kEnter + kDisplay - 1);
    QCOMPARE(second->state(), FloatingBanner::State::Shown);  // its own five seconds
    TestEnvironment::advance(1 + kLeave);
    QVERIFY(!second);
    QCOMPARE(bannerLines(),
             (QStringList{"Banner Appeared", "Banner Disappeared", "Banner Appeared", "Banner Disappeared"}));
  }

  void aTapOnTheBanner_data() {
    QTest::addColumn<AwardTapAction>("action");
    QTest::addColumn<bool>("inTabBar");
    QTest::newRow("dismiss, alone in the window") << AwardTapAction::Dismiss << false;
    QTest::newRow("dismiss, in the tab bar") << AwardTapAction::Dismiss << true;
    QTest::newRow("open home, alone in the window") << AwardTapAction::OpenHomeScreen << false;
    QTest::newRow("open home, in the tab bar") << AwardTapAction::OpenHomeScreen << true;
  }

  void aTapOnTheBanner() {
    QFETCH(AwardTapAction, action);
    QFETCH(bool, inTabBar);
    stage(inTabBar);
    Screen* root = window->rootScreen();
    // Proves that the mark can be seen before the tap; without this, the count of zero at the end
    // would prove nothing.
    QVERIFY(magentaPixels(window->grab().toImage()) > 0);
    QPointer<FloatingBanner> banner = grant("22-todo", action);
    TestEnvironment::advance(kEnter);
    clickOn(banner);
    // The banner starts to leave on the click itself, before any time passes.
    QCOMPARE(banner->state(), FloatingBanner::State::Leaving);
    TestEnvironment::advance(std::max(kLeave, kDissolve));
    QVERIFY(!banner);
    QCOMPARE(bannerLines(), (QStringList{"Banner Appeared", "Banner Disappeared"}));

    QPointer<GrantingScreen> stillThere(granting);
    QVERIFY(stillThere);
    QCOMPARE(granting->window(), window);
    if (action == AwardTapAction::Dismiss) {
      QCOMPARE(granting->presentedScreen(), nullptr);
      // Dismiss only takes the banner away: no screen is added to the window.
      QCOMPARE(window->screens(), QList<Screen*>{root});
      QVERIFY(magentaPixels(window->grab().toImage()) > 0);
      return;
    }
    auto* home = qobject_cast<TabBarScreen*>(granting->presentedScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), 2);
    // The granting screen itself presents the new tab bar, even when it sits inside the old one.
    QCOMPARE(home->presentingScreen(), granting);
    QCOMPARE(window->screens(), (QList<Screen*>{root, home}));
    QVERIFY(root->isVisible());  // presented over full screen: the screen stays beneath
    QCOMPARE(window->topScreen(), home);
    // ...but nothing of it shows through the new tab bar.
    TestEnvironment::advance(kDissolve);
    QCOMPARE(magentaPixels(window->grab().toImage()), 0);
  }

  // A second award's banner waits while the first is tapped; when its turn
  // comes it appears over the home tab bar that tap presented, not on the
  // tab bar beneath it.
  void aWaitingBannerComesInOverTheNewHomeTabBar() {
    stage(true);
    QPointer<FloatingBanner> first = grant("04-calendar", AwardTapAction::OpenHomeScreen);
    QPointer<FloatingBanner> second = grant("05-calendar", AwardTapAction::OpenHomeScreen);
    TestEnvironment::advance(kEnter);
    clickOn(first);
    // The first step takes the tapped banner away and the second brings the waiting one fully in.
    TestEnvironment::advance(kLeave + kEnter);
    QVERIFY(!first);
    auto* home = qobject_cast<TabBarScreen*>(granting->presentedScreen());
    QVERIFY(home);
    QCOMPARE(second->state(), FloatingBanner::State::Shown);
    // While it waited, its parent was the old tab bar, as in
    // twoAwardsAtOnceShowOneAfterTheOther(), so the place is settled again when its turn comes.
    QCOMPARE(second->parentWidget(), home);
    // The right parent alone does not show that the banner is painted on top, so its colour is
    // looked for in the picture.
    QVERIFY(pixelsOf(window->grab().toImage(), second->backgroundColor()) > 0);
    QCOMPARE(bannerLines(), (QStringList{"Banner Appeared", "Banner Disappeared", "Banner Appeared"}));
  }

  void theBannerColourFollowsTheAppearance() {
    CustomBannerColors colors;
    QCOMPARE(colors.colorFor(3), Bundle::requiredColor("Banner"));
    // An invalid QColor means that the style has no colour here.
    for (int style : {0, 1, 2, 4, 7}) QVERIFY(!colors.colorFor(style).isValid());

    stage(false);
    FloatingBanner* banner = grant("23-tips");
    // The palette belongs to the whole application, so the old one is kept to be put back.
    const QPalette light = QApplication::palette();
    // A desktop switching to dark changes every role, not just the window's.
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(20, 20, 24));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 34));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    const QColor darkBanner = Bundle::requiredColor("Banner");
    QApplication::setPalette(light);
    // If the two appearances gave the same colour, the comparisons below would pass even for a
    // banner that never changes.
    QVERIFY(darkBanner != Bundle::requiredColor("Banner"));
    QApplication::setPalette(dark);
    // The banner was made under the light palette and is not made again, so it has to pick up the
    // new colour by itself.
    QCOMPARE(banner->backgroundColor(), darkBanner);
    QApplication::setPalette(light);
    QCOMPARE(banner->backgroundColor(), Bundle::requiredColor("Banner"));
  }

  void everyAwardHasItsTexts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("title") << "BannerTitle"
                           << "";
    for (int n : {1, 2, 3, 22, 23, 24})
      QTest::addRow("award %d", n) << QString("CompletedAwardDescription%1").arg(n) << "";
    // Awards 4 to 11 stand for weeks 1 to 8: week 1 is award 4 and week 8 is award 11.
    for (int week = 1; week <= 8; ++week)
      QTest::addRow("award %d", week + 3)
          << QString("CompletedAwardDescription%1").arg(week + 3) << QString("week %1").arg(week);
    const QStringList kg{"0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5"};
    const QStringList lb{"1.1", "2.2", "3.3", "4.4", "5.5", "6.6", "7.7", "8.8", "9.9", "11"};
    // The two lists pair up by index: award 12 mentions 0.5 kg or 1.1 lb, and award 21 mentions 5
    // kg or 11 lb.
    for (int i = 0; i < 10; ++i) {
      QTest::addRow("award %d, kg", 12 + i) << QString("CompletedAwardDescription%1kg").arg(12 + i) << kg[i] + " kg";
      QTest::addRow("award %d, lb", 12 + i) << QString("CompletedAwardDescription%1lb").arg(12 + i) << lb[i] + " lb";
    }
  }

  void everyAwardHasItsTexts() {
    QFETCH(QString, key);
    QFETCH(QString, mentions);
    QVERIFY2(Bundle::hasLocalized(key), qPrintable(key));
    // The spaces on both sides keep "5 kg" from being found inside "4.5 kg". They also mean that a
    // text must not put punctuation right after the unit or the week number.
    if (!mentions.isEmpty()) QVERIFY2(Bundle::localized(key).contains(" " + mentions + " "), qPrintable(key));
  }

  void aMissingAwardImageStopsTheProcess() {
    // The stop would end the whole test run, so it happens in a child, and its output is searched
    // for the name of the image.
    const StoppedChild child = runStoppingChild(QStringLiteral("image"));
    QVERIFY2(child.stopped, child.output.constData());
    QVERIFY2(child.output.contains(QByteArray("required image \"no-such-award\"")), child.output.constData());
  }
};

// Takes the place of QTEST_MAIN because --fatal has to be caught before qExec(), which would
// reject it as an unknown option. The application object comes first, since both paths may need
// widgets.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 3 && qstrcmp(argv[1], "--fatal") == 0) return runFatal(QString::fromLatin1(argv[2]));
  TestAwardBanner test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_awardbanner.moc"
