// Floating banners and their queue: where a banner comes in and rests, how
// long it stays, the order banners take turns in, clicks and swipes, a host
// that resizes or changes, a screen presented while one waits, that input
// beside a banner still reaches the widgets beneath it, and what a screen
// reader hears. Time moves only through the manual clock.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Screens/Screen.h"
#include "ScreenReader.h"
#include "TestEnvironment.h"
#include "Screens/Window.h"

namespace {
// One list for delegate calls and tap actions alike, so a test can check their order against each
// other. It outlives each test, hence the clear in init.
QStringList journal;

constexpr int kEnter = BannerPresenter::kEnterMs;
constexpr int kLeave = BannerPresenter::kLeaveMs;
constexpr int kDisplay = FloatingBanner::kDisplayMs;
// The queue leaves no gap between banners, so the next one starts entering exactly this long after
// the one before it started.
constexpr int kWholeTurn = kEnter + kDisplay + kLeave;

class RecordingDelegate : public BannerDelegate {
 public:
  void bannerWillAppear(FloatingBanner* banner) override { journal << banner->title() + " willAppear"; }
  void bannerDidAppear(FloatingBanner* banner) override { journal << banner->title() + " didAppear"; }
  void bannerWillDisappear(FloatingBanner* banner) override { journal << banner->title() + " willDisappear"; }
  void bannerDidDisappear(FloatingBanner* banner) override { journal << banner->title() + " didDisappear"; }
};

// Gives one fixed answer and notes each style it was asked about, so a banner that looks up a
// style other than its own is caught even when the colour comes out right.
class RecordingColors : public BannerColorProvider {
 public:
  explicit RecordingColors(QColor answer) : answer_(answer) {}
  QColor colorFor(int style) const override {
    asked.append(style);
    return answer_;
  }
  // Mutable because colorFor is const in the interface and still has to record the question.
  mutable QList<int> asked;

 private:
  QColor answer_;
};

// A screen with a wide button along its bottom edge, under where banners
// rest, and one along its top.
class HostScreen : public Screen {
 public:
  HostScreen() {
    bottomButton = new QPushButton(QStringLiteral("Bottom"), this);
    topButton = new QPushButton(QStringLiteral("Top"), this);
  }
  QPushButton* bottomButton;
  QPushButton* topButton;

 protected:
  // Both buttons are 140 high. A banner with an 8 pixel bottom inset therefore rests over the
  // bottom one, while a bottom inset of 160 leaves 20 pixels between card and button.
  void resizeEvent(QResizeEvent* event) override {
    Screen::resizeEvent(event);
    bottomButton->setGeometry(0, height() - 140, width(), 140);
    topButton->setGeometry(0, 0, width(), 140);
  }
};

// Counts exact, fully opaque matches only: color.rgb() carries full alpha, so blended edges and
// shadow pixels of nearly the same colour are left out.
int pixelsOf(const QImage& image, const QColor& color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color.rgb()) ++n;
  return n;
}

// Mouse events below are sent to the window, so a point in a widget has to be translated first. It
// is taken at the widget's current position, which matters while a banner is moving.
QPoint inWindow(QWidget* widget, QPoint point) { return widget->mapTo(widget->window(), point); }

// Goes to the native window and not to a widget, so Qt picks the receiver itself. Sent straight to
// a widget, the event would say nothing about what lies on top of what.
void click(Window* window, QPoint point) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point); }

// Moves in two steps so that the banner sees a drag in progress before the release. For a dy of
// -40 the pointer is at -20 and then at -40.
void drag(Window* window, QPoint from, QPoint to) {
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
  QTest::mouseMove(window->windowHandle(), (from + to) / 2);
  QTest::mouseMove(window->windowHandle(), to);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
}
}  // namespace

class TestBannerPresenter : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  Window* window = nullptr;
  HostScreen* screen = nullptr;
  // One delegate serves all banners made by makeBanner; the title at the start of each journal
  // line tells them apart.
  RecordingDelegate delegate;

  // The banner starts without a parent. Once shown it gets a host, and it deletes itself when it
  // has left, so tests that outwait it hold it in a QPointer. The title also marks its journal
  // lines and forms the subtitle.
  FloatingBanner* makeBanner(const QString& title) {
    auto* banner = new FloatingBanner(title, title + " subtitle", new QLabel, nullptr, BannerStyle::Success);
    banner->setDelegate(&delegate);
    return banner;
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    journal.clear();
    window = new Window;
    screen = new HostScreen;
    window->setRootScreen(screen);
    // A banner shown without a host looks for the key window, so the window has to become key
    // before a test shows one.
    window->makeKeyAndVisible();
  }
  void cleanup() {
    // The queue is shared by the whole process and some tests end with banners still showing or
    // waiting. Left there, they would hold up the first banner of the next test.
    BannerQueue::defaultQueue().removeAll();
    env.reset();
  }

  void entersFromItsEdgeAndRestsInsideTheInsets_data() {
    QTest::addColumn<BannerPosition>("position");
    QTest::addColumn<QMargins>("insets");
    QTest::newRow("bottom, 8 all round") << BannerPosition::Bottom << QMargins(8, 8, 8, 8);
    // All four sides differ, so a mix-up of left with right or top with bottom changes the result;
    // the even row could not show it.
    QTest::newRow("bottom, uneven") << BannerPosition::Bottom << QMargins(12, 20, 16, 30);
    QTest::newRow("top, uneven") << BannerPosition::Top << QMargins(12, 20, 16, 30);
  }

  void entersFromItsEdgeAndRestsInsideTheInsets() {
    QFETCH(BannerPosition, position);
    QFETCH(QMargins, insets);
    FloatingBanner* banner = makeBanner("A");
    BannerShowOptions options;
    options.bannerPosition = position;
    options.edgeInsets = insets;
    banner->showBanner(options);

    QCOMPARE(banner->parentWidget(), screen);
    QCOMPARE(banner->state(), FloatingBanner::State::Entering);
    QVERIFY(banner->isVisible());
    // The whole card has to lie outside the screen at first, which also rules out a banner that
    // merely fades in at its resting place.
    QVERIFY(!banner->geometry().intersects(screen->rect()));  // starts beyond the edge
    QCOMPARE(journal, QStringList{"A willAppear"});

    TestEnvironment::advance(kEnter / 2);
    const QRect halfway = banner->geometry();
    QVERIFY(halfway.intersects(screen->rect()));
    QCOMPARE(banner->state(), FloatingBanner::State::Entering);

    // Advances by the remainder instead of a second half, so the two steps add up to kEnter
    // exactly even if it is odd.
    TestEnvironment::advance(kEnter - kEnter / 2);
    QCOMPARE(banner->state(), FloatingBanner::State::Shown);
    QCOMPARE(journal, (QStringList{"A willAppear", "A didAppear"}));
    const QRect rest = banner->geometry();
    QCOMPARE(rest.left(), insets.left());
    // QRect::right() is the last pixel inside, one less than left plus width. On a screen 400 wide
    // with a right inset of 16, the banner ends at 400 - 16 - 1 = 383.
    QCOMPARE(rest.right(), screen->width() - insets.right() - 1);
    if (position == BannerPosition::Bottom)
      QCOMPARE(rest.bottom(), screen->height() - insets.bottom() - 1);
    else
      QCOMPARE(rest.top(), insets.top());
    QVERIFY(rest.height() >= FloatingBanner::kSideViewSize.height());
  }

  void staysFiveSecondsAfterItIsFullyIn() {
    QPointer<FloatingBanner> banner = makeBanner("A");
    banner->showBanner();
    TestEnvironment::advance(kEnter);
    QCOMPARE(banner->state(), FloatingBanner::State::Shown);
    // The display time runs from the end of the entrance, not from showBanner. One millisecond
    // short of it the banner still rests, and the next one sends it off, which pins the limit from
    // both sides.
    TestEnvironment::advance(kDisplay - 1);
    QCOMPARE(banner->state(), FloatingBanner::State::Shown);
    TestEnvironment::advance(1);
    QCOMPARE(banner->state(), FloatingBanner::State::Leaving);
    QCOMPARE(journal.last(), "A willDisappear");
    TestEnvironment::advance(kLeave);
    QVERIFY(!banner);  // gone and deleted
    QCOMPARE(journal, (QStringList{"A willAppear", "A didAppear", "A willDisappear", "A didDisappear"}));
    QCOMPARE(BannerQueue::defaultQueue().count(), 0);
  }

  void queueShowsOneBannerAtATime() {
    QPointer<FloatingBanner> a = makeBanner("A");
    QPointer<FloatingBanner> b = makeBanner("B");
    a->showBanner();
    b->showBanner();
    // The banner on screen stays at the head of the list until it is gone, so the list holds both
    // and not just those waiting.
    QCOMPARE(BannerQueue::defaultQueue().banners(), (QList<FloatingBanner*>{a, b}));
    QCOMPARE(b->state(), FloatingBanner::State::Queued);

    TestEnvironment::advance(kWholeTurn - 1);
    QVERIFY(a);
    QVERIFY(!b->isVisible());
    QCOMPARE(b->state(), FloatingBanner::State::Queued);
    // The same millisecond that finishes the first banner starts the second, without a further
    // turn of the clock.
    TestEnvironment::advance(1);
    QVERIFY(!a);
    QCOMPARE(b->state(), FloatingBanner::State::Entering);

    // The second counts its own five seconds from when it is in.
    TestEnvironment::advance(kEnter + kDisplay - 1);
    QCOMPARE(b->state(), FloatingBanner::State::Shown);
    // One millisecond ends the display time and the rest is the way out.
    TestEnvironment::advance(1 + kLeave);
    QVERIFY(!b);
    // The first banner's didDisappear precedes the second's willAppear, so the two are at no point
    // on screen together.
    QCOMPARE(journal, (QStringList{"A willAppear", "A didAppear", "A willDisappear", "A didDisappear", "B willAppear",
                                   "B didAppear", "B willDisappear", "B didDisappear"}));
  }

  void frontOfTheQueueComesNext() {
    FloatingBanner* a = makeBanner("A");
    a->showBanner();
    makeBanner("B")->showBanner();
    BannerShowOptions front;
    // Front means next in turn, not at once: C goes behind A, which is showing, and ahead of B,
    // which was queued earlier.
    front.queuePosition = BannerQueuePosition::Front;
    makeBanner("C")->showBanner(front);
    QCOMPARE(a->state(), FloatingBanner::State::Entering);  // the one on screen stays
    // Three turns without gaps are just enough for all three banners to come and go, so a wrong
    // order can't hide behind one that has yet to arrive.
    TestEnvironment::advance(3 * kWholeTurn);
    QStringList arrivals;
    for (const QString& line : std::as_const(journal))
      if (line.endsWith(" willAppear")) arrivals << line.left(1);
    QCOMPARE(arrivals, (QStringList{"A", "C", "B"}));
  }

  void clickDismissesThenRunsTheTapAction_data() {
    QTest::addColumn<int>("clickAfterMs");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("fully in") << kEnter + 1000
                              << QStringList{"A willAppear", "A didAppear", "A willDisappear", "tap", "A didDisappear"};
    // Clicked while still coming in: it turns round without ever being in.
    QTest::newRow("coming in") << kEnter - 100
                               << QStringList{"A willAppear", "A willDisappear", "tap", "A didDisappear"};
  }

  void clickDismissesThenRunsTheTapAction() {
    QFETCH(int, clickAfterMs);
    QFETCH(QStringList, expected);
    QPointer<FloatingBanner> banner = makeBanner("A");
    // Starts as Idle so that a tap action that never runs fails the state comparison below instead
    // of passing by chance.
    FloatingBanner::State stateAtTap = FloatingBanner::State::Idle;
    banner->setOnTap([&]() {
      journal << "tap";
      stateAtTap = banner->state();
    });
    BannerShowOptions options;
    // In the second row the click comes 100 ms before the banner is in. The high resting place has
    // its centre inside the window by then, where a click can reach it.
    options.edgeInsets = QMargins(8, 8, 8, 160);  // rests well inside the window
    banner->showBanner(options);
    TestEnvironment::advance(clickAfterMs);
    // Watches the button to show that a click on the card is used up by the card and not passed on
    // as well.
    QSignalSpy beneath(screen->bottomButton, &QPushButton::clicked);

    click(window, inWindow(banner, banner->rect().center()));
    // The action runs when the banner has already begun to leave but still exists, so it may read
    // the banner's state. The journal shows the same order: willDisappear, tap, didDisappear.
    QCOMPARE(stateAtTap, FloatingBanner::State::Leaving);
    TestEnvironment::advance(kLeave);
    QVERIFY(!banner);
    QCOMPARE(journal, expected);
    QCOMPARE(beneath.count(), 0);
  }

  void upwardDragDismisses_data() {
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("tapped");
    // Negative is upwards. A swipe dismisses without running the tap action, a drag the other way
    // does neither, and a movement of 4 pixels is small enough to count as a click, which does
    // both.
    QTest::newRow("swipe up") << -40 << true << false;
    QTest::newRow("drag down") << 40 << false << false;
    QTest::newRow("a jitter is a click") << -4 << true << true;
  }

  void upwardDragDismisses() {
    QFETCH(int, dy);
    QFETCH(bool, dismissed);
    QFETCH(bool, tapped);
    FloatingBanner* banner = makeBanner("A");
    bool tapRan = false;
    banner->setOnTap([&]() { tapRan = true; });
    BannerShowOptions options;
    options.edgeInsets = QMargins(8, 8, 8, 160);
    banner->showBanner(options);
    TestEnvironment::advance(kEnter);
    // Fixed in window coordinates before the press, so the path stays the same even if the card
    // follows the pointer.
    const QPoint from = inWindow(banner, banner->rect().center());
    drag(window, from, from + QPoint(0, dy));
    // The swipe and the jitter both end in Leaving; only the tap flag tells which of the two the
    // banner took it for.
    QCOMPARE(banner->state(), dismissed ? FloatingBanner::State::Leaving : FloatingBanner::State::Shown);
    QCOMPARE(tapRan, tapped);
  }

  void inputBesideTheBannerReachesTheWidgetsBeneath() {
    FloatingBanner* banner = makeBanner("A");
    BannerShowOptions options;
    options.shadowBlurRadius = 16;  // a wide shadow over the bottom button
    banner->showBanner(options);
    TestEnvironment::advance(kEnter);
    QSignalSpy bottom(screen->bottomButton, &QPushButton::clicked);
    QSignalSpy top(screen->topButton, &QPushButton::clicked);

    // Just above the card, inside its shadow, and beside it in the inset.
    click(window, inWindow(banner, QPoint(banner->width() / 2, -4)));
    // Coordinates below zero lie outside the banner's own rectangle. Four pixels to the left is
    // within the 8 pixel inset, so the click lands on the button stretching across the full width
    // below.
    click(window, inWindow(banner, QPoint(-4, banner->height() / 2)));
    click(window, inWindow(screen->topButton, screen->topButton->rect().center()));
    QCOMPARE(bottom.count(), 2);
    QCOMPARE(top.count(), 1);
    QCOMPARE(banner->state(), FloatingBanner::State::Shown);

    click(window, inWindow(banner, banner->rect().center()));
    // The count stays at 2, so the card kept this click. No tap action was set, which shows that a
    // click dismisses without one.
    QCOMPARE(bottom.count(), 2);
    QCOMPARE(banner->state(), FloatingBanner::State::Leaving);
  }

  void followsItsHostWhenItResizes() {
    FloatingBanner* banner = makeBanner("A");
    banner->showBanner();
    TestEnvironment::advance(kEnter / 2);
    // Resized in mid-entrance, so the banner has to head for a new resting place; one worked out
    // when it was shown would leave it off its edge.
    window->resize(600, 500);
    TestEnvironment::advance(kEnter);
    // In a window of 600 by 500 the card is 584 wide and its top is at 492 minus its height. The
    // height is read from the banner because it is not fixed by the window.
    QCOMPARE(banner->geometry(), QRect(8, 500 - 8 - banner->height(), 600 - 16, banner->height()));
    window->resize(320, 900);
    // No time is advanced after this resize: a resting banner moves at once, not through an
    // animation.
    QCOMPARE(banner->geometry().width(), 320 - 16);
    QCOMPARE(banner->geometry().bottom(), 900 - 8 - 1);
  }

  void canBeMovedOntoAnotherWidget_data() {
    QTest::addColumn<bool>("whileWaiting");
    QTest::newRow("while on screen") << false;
    QTest::newRow("while waiting its turn") << true;
  }

  void canBeMovedOntoAnotherWidget() {
    QFETCH(bool, whileWaiting);
    auto* panel = new QWidget(screen);
    panel->setGeometry(20, 100, 300, 400);
    panel->show();
    FloatingBanner* first = makeBanner("A");
    first->showBanner();
    FloatingBanner* moved = first;
    if (whileWaiting) {
      moved = makeBanner("B");
      moved->showBanner();
    } else {
      TestEnvironment::advance(kEnter);
    }
    // Changing the parent hides a QWidget, so a banner on screen has to show itself again on its
    // new host, while a waiting one has to remain hidden.
    moved->setParent(panel);
    QCOMPARE(moved->isVisible(), !whileWaiting);
    // The waiting banner has to sit out A's whole turn before its own entrance begins.
    if (whileWaiting) TestEnvironment::advance(kWholeTurn);
    TestEnvironment::advance(kEnter);
    QCOMPARE(moved->parentWidget(), panel);
    QVERIFY(moved->isVisible());
    // Measured in the panel's own coordinates: in 300 by 400 the card is 284 wide and its bottom
    // edge stays 8 above the panel's.
    QCOMPARE(moved->geometry(), QRect(8, 400 - 8 - moved->height(), 300 - 16, moved->height()));
    // From now on the banner has to follow the panel's size and no longer that of the screen it
    // came from.
    panel->resize(250, 300);
    QCOMPARE(moved->geometry(), QRect(8, 300 - 8 - moved->height(), 250 - 16, moved->height()));
  }

  void withoutAHostItShowsOverTheKeyWindowsTopScreen() {
    auto* presented = new Screen;
    screen->present(presented, false);
    FloatingBanner* onTop = makeBanner("A");
    onTop->showBanner();
    // The root screen is still there, but the presented one lies above it, and the banner goes to
    // the topmost.
    QCOMPARE(onTop->parentWidget(), presented);

    auto* chosen = new QWidget(screen);
    FloatingBanner* onChosen = makeBanner("B");
    BannerShowOptions options;
    options.host = chosen;
    onChosen->showBanner(options);
    // B is still waiting behind A at this point, yet it is already placed on the host chosen for
    // it.
    QCOMPARE(onChosen->parentWidget(), chosen);
  }

  // A banner waiting its turn comes in over whatever the key window shows
  // when the turn comes: a screen presented in the meantime does not hide
  // it, wherever it was put while it waited. Only a host the caller chose
  // when showing it is kept.
  void aWaitingBannerComesInOverAScreenPresentedMeanwhile_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<bool>("onPresented");
    QTest::newRow("no host") << "nowhere" << true;
    QTest::newRow("moved onto the covered screen while waiting") << "moved" << true;
    QTest::newRow("shown on a chosen host") << "chosen" << false;
  }
  void aWaitingBannerComesInOverAScreenPresentedMeanwhile() {
    QFETCH(QString, placed);
    QFETCH(bool, onPresented);
    // Holds the screen so that B has to wait while the other screen is presented.
    makeBanner("A")->showBanner();
    FloatingBanner* waiting = makeBanner("B");
    BannerShowOptions options;
    if (placed == "chosen") options.host = screen;
    waiting->showBanner(options);
    // Moved after showBanner, so this place is not a host chosen when showing; it gives way when
    // the screen under it is covered.
    if (placed == "moved") waiting->setParent(screen);

    auto* presented = new Screen;
    presented->setModalPresentationStyle(Screen::PresentationStyle::OverFullScreen);
    screen->present(presented, false);
    // Ends A's turn and completes B's entrance, so B is at rest when the picture is taken.
    TestEnvironment::advance(kWholeTurn + kEnter);
    QCOMPARE(waiting->state(), FloatingBanner::State::Shown);
    QCOMPARE(waiting->parentWidget(), onPresented ? static_cast<QWidget*>(presented) : screen);
    // A has the same colour but is gone by now, so pixels found here belong to B. On the chosen
    // host B is shown too, but under the presented screen, and not one pixel of it may come
    // through.
    const int seen = pixelsOf(window->grab().toImage(), waiting->backgroundColor());
    QCOMPARE(seen > 0, onPresented);
  }

  void aScreenReaderHearsEachBannerAsItComesIn() {
    // Created before the banners, so that it is already listening when the first of them comes in.
    ScreenReader reader;
    QVERIFY(QAccessible::isActive());
    // Picks out the alerts, since other accessibility events may be recorded as well. It goes
    // through the record afresh on each call, so a later call includes what has been heard since.
    const auto alerts = [&reader] {
      QList<ScreenReader::Heard> found;
      for (const auto& h : reader.heard)
        if (h.type == QAccessible::Alert) found.append(h);
      return found;
    };
    FloatingBanner* a = makeBanner("A");
    a->showBanner();
    makeBanner("B")->showBanner();
    auto heard = alerts();
    QCOMPARE(heard.size(), 1);  // the second waits, unheard
    QCOMPARE(heard[0].role, QAccessible::AlertMessage);
    QCOMPARE(heard[0].name, QStringLiteral("A"));
    QCOMPARE(heard[0].description, QStringLiteral("A subtitle"));
    // Brings B only to the start of its entrance: the alert goes out as a banner begins to come
    // in, not once it rests.
    TestEnvironment::advance(kWholeTurn);
    heard = alerts();
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard[1].name, QStringLiteral("B"));
    QCOMPARE(heard[1].description, QStringLiteral("B subtitle"));
  }

  // The banner as an assistive tool finds it: an alert with its texts that
  // a press taps, as a click does.
  void aScreenReaderCanReadAndPressTheBanner() {
    QPointer<FloatingBanner> banner = makeBanner("A");
    bool tapped = false;
    banner->setOnTap([&] { tapped = true; });
    // Asked for before the banner is shown. The same interface is used throughout, so the list of
    // actions has to follow the banner's state and can't be settled once at creation.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(banner);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("A"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("A subtitle"));
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));  // not shown yet

    banner->showBanner();
    TestEnvironment::advance(kEnter);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(tapped);
    // A press from an assistive tool goes the way of a click: it runs the tap action and also
    // sends the banner off.
    QCOMPARE(banner->state(), FloatingBanner::State::Leaving);
    TestEnvironment::advance(kLeave);
    QVERIFY(!banner);
  }

  void dismissOnRequest() {
    QPointer<FloatingBanner> a = makeBanner("A");
    QPointer<FloatingBanner> b = makeBanner("B");
    QPointer<FloatingBanner> c = makeBanner("C");
    a->showBanner();
    b->showBanner();
    c->showBanner();
    b->dismiss();  // waiting: leaves the line unseen
    // The banner that was waiting is taken out at once, without any time passing, and the order of
    // the others is kept.
    QCOMPARE(BannerQueue::defaultQueue().banners(), (QList<FloatingBanner*>{a, c}));
    TestEnvironment::advance(kEnter);
    a->dismiss();
    a->dismiss();  // a second request changes nothing
    // Counted from the first request: had the second one started the departure again, the banner
    // might still be here after kLeave.
    TestEnvironment::advance(kLeave);
    QVERIFY(!a);
    // A banner dismissed while waiting is deleted like any other, but as it was never seen, its
    // delegate hears nothing and the journal has no line for it.
    QVERIFY(!b);
    QCOMPARE(c->state(), FloatingBanner::State::Entering);
    QCOMPARE(journal,
             (QStringList{"A willAppear", "A didAppear", "A willDisappear", "A didDisappear", "C willAppear"}));
  }

  void colourComesFromTheProviderForItsOwnStyle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QColor>("expected");
    const QColor pink(255, 0, 128);
    // No stock colour is involved: the provider's answer has to come out unchanged for each of the
    // five styles.
    for (int style = 0; style <= 4; ++style) QTest::addRow("style %d, own colour", style) << style << pink << pink;
    // An invalid QColor means the provider has no answer, and the banner falls back on its stock
    // colour. The row also ties the number 3 to the Success style.
    QTest::newRow("no colour from the provider") << 3 << QColor() << FloatingBanner::stockColor(BannerStyle::Success);
  }

  void colourComesFromTheProviderForItsOwnStyle() {
    QFETCH(int, style);
    QFETCH(QColor, answer);
    QFETCH(QColor, expected);
    // Shared with the banner, so the test can still read the recorded questions after handing the
    // provider over.
    auto colors = std::make_shared<RecordingColors>(answer);
    FloatingBanner banner("A", "", nullptr, nullptr, BannerStyle(style), colors);
    QCOMPARE(banner.backgroundColor(), expected);
    // Needed because the loop below would pass on an empty list, that is, for a banner that never
    // asked.
    QVERIFY(!colors->asked.isEmpty());
    for (int asked : std::as_const(colors->asked)) QCOMPARE(asked, style);
  }

  void stockColoursWithoutAProvider() {
    const QColor success = FloatingBanner::stockColor(BannerStyle::Success);
    QVERIFY(success.green() > success.red() && success.green() > success.blue());  // the green style
    // Equal colours collapse into one element, so two styles that look alike would leave 4 instead
    // of 5.
    QSet<QRgb> distinct;
    for (int style = 0; style <= 4; ++style) {
      FloatingBanner banner("A", "", nullptr, nullptr, BannerStyle(style));
      QCOMPARE(banner.backgroundColor(), FloatingBanner::stockColor(BannerStyle(style)));
      distinct.insert(banner.backgroundColor().rgb());
    }
    QCOMPARE(distinct.size(), 5);
  }

  void looksLikeARoundedCardWithWhiteText() {
    auto* image = new QLabel;
    FloatingBanner* banner = new FloatingBanner("Title", "Subtitle", image, nullptr, BannerStyle::Info);
    QVERIFY(banner->titleLabel()->font().bold());
    QVERIFY(!banner->subtitleLabel()->font().bold());
    QCOMPARE(banner->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(banner->subtitleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Plain text keeps markup in a title from being interpreted: a title with tags in it shows the
    // tags.
    QCOMPARE(banner->titleLabel()->textFormat(), Qt::PlainText);
    // The given side view is brought to the fixed size by the constructor, before the banner is
    // shown.
    QCOMPARE(image->size(), FloatingBanner::kSideViewSize);
    BannerShowOptions options;
    options.cornerRadius = 12;
    options.shadowOpacity = 0;
    banner->showBanner(options);
    TestEnvironment::advance(kEnter);
    QImage card(banner->size(), QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    // Draws without the window background, which render() would otherwise fill in. The image
    // started out transparent, so a corner pixel with alpha 0 is one that the card did not paint.
    banner->render(&card, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(qAlpha(card.pixel(0, 0)), 0);  // the corner is rounded off
    // Half way down and 4 pixels from the right edge, the sample is clear of the 12 pixel corners
    // and must be the plain card colour.
    QCOMPARE(card.pixelColor(banner->width() - 4, banner->height() / 2).rgb(), banner->backgroundColor().rgb());
  }

  void castsASoftShadowAroundItsCard() {
    FloatingBanner* banner = makeBanner("A");
    BannerShowOptions options;
    options.shadowColor = Qt::black;
    options.shadowBlurRadius = 8;
    options.shadowEdgeInsets = QMargins(4, 4, 4, 4);
    options.edgeInsets = QMargins(8, 8, 8, 200);  // clear of the buttons
    banner->showBanner(options);
    TestEnvironment::advance(kEnter);
    const QImage shot = window->grab().toImage();
    // The grabbed picture is in device pixels while widget positions are not. At a ratio of 2 the
    // point (10, 20) is found at (20, 40).
    const qreal ratio = shot.devicePixelRatio();
    auto at = [&](QPoint p) { return shot.pixelColor((inWindow(screen, p) * ratio)); };
    const QRect card = banner->geometry();
    // Three samples going up from the card: 3 pixels away is inside the shadow, 30 is well past a
    // blur of 8, and 60 serves as the untouched background.
    const int clear = at(QPoint(card.center().x(), card.top() - 60)).lightness();
    const int near = at(QPoint(card.center().x(), card.top() - 3)).lightness();
    const int far = at(QPoint(card.center().x(), card.top() - 30)).lightness();
    // Asks for a clear difference, so rounding can't pass for a shadow: over a background of
    // lightness 240 the near sample has to be below 230.
    QVERIFY2(near < clear - 10, "no shadow just outside the card");
    QVERIFY2(far > near, "the shadow does not fade out");
  }

  void textsTakeTheGivenLook() {
    FloatingBanner::TextStyle title;
    title.font = QFont("Serif", 20);
    title.color = QColor(Qt::yellow);
    title.alignment = Qt::AlignRight;
    FloatingBanner banner("Title", "Subtitle", nullptr, nullptr, BannerStyle::Info, {}, BannerIconPosition::Center,
                          title);
    QCOMPARE(banner.titleLabel()->font().pointSize(), 20);
    QCOMPARE(banner.titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(banner.titleLabel()->alignment(), Qt::AlignRight);
    // The style was given for the title alone; the subtitle keeps its default white.
    QCOMPARE(banner.subtitleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
  }

  void aDelegateThatIsGoneIsNotCalled() {
    auto gone = std::make_unique<RecordingDelegate>();
    QPointer<FloatingBanner> banner = makeBanner("A");
    // Replaces the fixture's delegate, which would go on writing to the journal and spoil the
    // check at the end.
    banner->setDelegate(gone.get());
    banner->showBanner();
    // Drops the willAppear that was rightly reported while the delegate still existed.
    journal.clear();
    gone.reset();
    // The banner notices by itself that its delegate was destroyed; nobody has to call
    // setDelegate(nullptr) first.
    QCOMPARE(banner->delegate(), nullptr);
    TestEnvironment::advance(kWholeTurn);
    QVERIFY(!banner);
    QVERIFY(journal.isEmpty());
  }

  void theQueueMovesOnWhenAHostGoesAway() {
    auto* other = new QWidget(screen);
    other->resize(200, 200);
    QPointer<FloatingBanner> a = makeBanner("A");
    BannerShowOptions options;
    options.host = other;
    a->showBanner(options);
    QPointer<FloatingBanner> b = makeBanner("B");
    b->showBanner();
    // A banner is a child of its host and is destroyed along with it, with no departure. The queue
    // has to take that as the end of its turn, or B would wait forever.
    delete other;
    QVERIFY(!a);
    // No time passes, but whatever is due right now gets to run, so the queue need not start the
    // next banner from within the host's destruction.
    TestEnvironment::advance(0);
    QCOMPARE(b->state(), FloatingBanner::State::Entering);
    QCOMPARE(b->parentWidget(), screen);
  }
};

QTEST_MAIN(TestBannerPresenter)
#include "tst_bannerpresenter.moc"
