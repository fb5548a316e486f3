// The workout timer's countdown on the test clock: start and stop, the work
// and rest ticks with their minute carry, the sounds in order, the labels,
// the end alert and the workout award, the glyphs and their font, the
// background, and ticks that keep to the clock however late they fire.
#include <QAbstractButton>
#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Controls/Picker.h"
#include "Controls/ViewLayer.h"
#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "Desktop/AudioSession.h"
#include "Desktop/FontLibrary.h"
#include "Desktop/SoundPlayer.h"
#include "Screens/AlertController.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"
#include "Timers.h"
#include "TimersTicker.h"

namespace {

// Counted from 0, so this is the fifth tab of the home screen.
constexpr int kTimerTab = 4;

// One tick's worth of what the screen showed and played.
struct Tick {
  QString work;  // "mm:ss"
  QString rest;  // "mm:ss"
  QString cycles;
  QStringList sounds;
};

// Counts whole lines equal to the text; a line that merely contains it is not counted.
int linesSaying(const QString& text) { return int(Console::captured().count(text)); }

}  // namespace

// Plays whole workouts on the test clock. launch() brings up the real app delegate and home tab
// bar, chooseSettings() sets the periods through the pickers, startStop() presses the button, and
// tick() then moves one second and returns what was shown and played. Sounds, audio session,
// banners and console are shared across the process, so init() and cleanup() put them back around
// each test.
class TestTimersRun : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Owned here while the application is merely handed the pointer, so it must live as long as the
  // launched app is in use.
  std::unique_ptr<AppDelegate> delegate;
  Timers* screen = nullptr;

  // The app launched with a plan, its workout tab open.
  void launch() {
    // Has to be in the settings before the launch, which is expected to end at the home tab bar as
    // the window's root screen.
    SettingsStore::standard().setString("MealPlanCreated", "Yes");
    SettingsStore::standard().synchronize();
    // The shared handler outlives a single test, and its awards would otherwise carry over from
    // the test before. It is dropped before the delegate is created.
    AppHandler::discardShared();
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    auto* home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    QVERIFY(home);
    home->setSelectedIndex(kTimerTab);
    // Lets the tab change finish before the selected screen is read.
    TestEnvironment::advance(0);
    screen = qobject_cast<Timers*>(home->selectedScreen());
    QVERIFY2(screen, "the home tab bar's tab 4 is no workout timer");
    QCOMPARE(Application::shared().state(), Application::State::Active);
  }

  QLabel* label(const char* name) const { return screen->findChild<QLabel*>(name); }
  QAbstractButton* button(const char* name) const { return screen->findChild<QAbstractButton*>(name); }
  void choose(const char* picker, int row) { screen->findChild<Picker*>(picker)->componentView(0)->setCurrentRow(row); }
  // The settings as a user picks them: every picker moved to its row.
  void chooseSettings(int workSecRow, int workMinRow, int restSecRow, int restMinRow, int cyclesRow) {
    const QList<QPair<const char*, int>> rows{{"workSecondsPicker", workSecRow},
                                              {"workMinutesPicker", workMinRow},
                                              {"restSecondsPicker", restSecRow},
                                              {"restMinutesPicker", restMinRow},
                                              {"cyclesPicker", cyclesRow}};
    for (const auto& [name, row] : rows) {
      auto* list = screen->findChild<Picker*>(name)->componentView(0);
      // A list reports only a real change of row, so a picker already at the wanted row is moved
      // away first. Work seconds start at row 1, for instance: asking for row 1 goes to 0 and
      // back, and so the row gets stored.
      if (list->currentRow() == row) list->setCurrentRow(row == 0 ? 1 : 0);
      list->setCurrentRow(row);
    }
  }
  QString work() const { return label("workMinutesLabel")->text() + ":" + label("workSecondsLabel")->text(); }
  QString rest() const { return label("restMinutesLabel")->text() + ":" + label("restSecondsLabel")->text(); }
  // The record is cleared first, so the sounds returned are those of this one second, in the order
  // played. The labels are read after the tick has run.
  Tick tick() {
    SoundPlayer::clearRecord();
    TestEnvironment::advance(1000);
    return {work(), rest(), label("cyclesLabel")->text(), SoundPlayer::recordedSounds()};
  }
  // Ticks until the work period ends; how many it took.
  int ticksUntil(const QString& sound, int limit) {
    // Every pass plays a real tick, so the caller's position moves on even when the sound never
    // comes. After the return the recorder still holds the sounds of the last tick only. With the
    // limit used up the result is -1.
    for (int n = 1; n <= limit; ++n)
      if (tick().sounds.contains(sound)) return n;
    return -1;
  }
  // Null both when nothing is presented and when the presented screen is some other kind.
  AlertController* alert() const { return qobject_cast<AlertController*>(screen->presentedScreen()); }
  QString glyph() const { return button("startStopOutlet")->text(); }
  qreal alpha(QWidget* widget) const {
    const ViewLayer* layer = ViewLayer::existing(widget);
    return layer ? layer->opacity() : 1.0;
  }

 private slots:
  // The font database reads the user's font folders once: before each test
  // environment points the data folder elsewhere.
  void initTestCase() { QFontDatabase::families(); }
  void init() {
    env = std::make_unique<TestEnvironment>();
    // Sounds are recorded so that the tests can compare them by name and order.
    SoundPlayer::setRecording(true);
    AudioSession::shared().reset();
    FontLibrary::setHiddenFamilies({});
  }
  void cleanup() {
    screen = nullptr;
    // The banners go before the app delegate because an award banner keeps the timer screen as its
    // delegate. The environment goes last, after everything that was built inside it.
    BannerQueue::defaultQueue().removeAll();
    delegate.reset();
    env.reset();
    SoundPlayer::setRecording(false);
    FontLibrary::setHiddenFamilies({});
  }

  // The shortest workout the pickers allow lasts 15 ticks: 5 of work and 10 of rest. It is
  // followed tick by tick, so a sound or label one second off shows at the exact tick.
  void aShortWorkoutTickByTick() {
    launch();
    chooseSettings(1, 0, 1, 0, 0);  // work 00:05, rest 00:10, 1 cycle
    Console::takeCaptured();
    Console::startCapture();
    screen->startStop();
    QCOMPARE(Console::captured(), (QStringList{"Playback OK", "Session is Active"}));
    QCOMPARE(AudioSession::shared().category(), AudioSession::Category::Playback);
    QCOMPARE(AudioSession::shared().categoryOptions(), int(AudioSession::MixWithOthers));
    QVERIFY(AudioSession::shared().isActive());
    QCOMPARE(glyph(), QString(QChar(Timers::kStopGlyph)));

    const QStringList tick1{"dontSleepPhone"};
    for (int n = 1; n <= 4; ++n) {
      const Tick t = tick();
      QCOMPARE(t.work, QString("00:0%1").arg(5 - n));
      QCOMPARE(t.sounds, tick1);
      QCOMPARE(t.rest, QString("00:10"));
    }
    Tick t = tick();  // 5: the work period ends and shows its full time again
    QCOMPARE(t.sounds, (QStringList{"dontSleepPhone", "setFinished"}));
    QCOMPARE(t.work, QString("00:05"));
    QCOMPARE(t.rest, QString("00:10"));
    // Nine ticks, from 00:09 down to 00:01. The tenth is checked separately because it ends the
    // workout and puts the full rest time back on show.
    for (int n = 1; n <= 9; ++n) {
      t = tick();
      QCOMPARE(t.rest, QString("00:0%1").arg(10 - n));
      QCOMPARE(t.sounds, tick1);
      QCOMPARE(t.work, QString("00:05"));  // rest ticks leave the work labels alone
    }
    QCOMPARE(linesSaying("Done"), 0);
    QVERIFY(!alert());
    t = tick();  // 15: the last rest ends the workout
    QCOMPARE(t.sounds, (QStringList{"dontSleepPhone", "restFinished", "workoutDone"}));
    QCOMPARE(t.rest, QString("00:10"));
    QCOMPARE(t.cycles, QString("1"));
    QCOMPARE(linesSaying("Done"), 1);
    QVERIFY(alert());
    QCOMPARE(alert()->title(), Bundle::localized("TitleWorkoutDone"));
    QCOMPARE(alert()->message(), QString());
    QCOMPARE(alert()->actions().size(), 1);
    QCOMPARE(alert()->actions().first().title(), QString("Ok"));
    QCOMPARE(alert()->actions().first().style(), AlertController::Action::Style::Cancel);

    // Stopped: the start glyph, the settings back, and no more ticks.
    QCOMPARE(glyph(), QString(QChar(Timers::kStartGlyph)));
    QVERIFY(button("settingsButtonOutlet")->isEnabled());
    QCOMPARE(alpha(button("settingsButtonOutlet")), 1.0);
    // After the end the timer may be gone or just invalid; either way it must not fire again,
    // which the five silent seconds below confirm.
    QVERIFY(!screen->updateTimer || !screen->updateTimer->isValid());
    SoundPlayer::clearRecord();
    TestEnvironment::advance(5000);
    QCOMPARE(SoundPlayer::recordedSounds(), QStringList());

    const QStringList lines = Console::captured();
    QCOMPARE(lines.count("---------------------------- Work: 0"), 1);
    QVERIFY(lines.contains("---------------------------- Work: 4"));
    QVERIFY(lines.contains("---------------------------- Rest: 9"));
    // One line per tick over the 15 ticks, so a timer that kept running during the silent seconds
    // would raise the count.
    QCOMPARE(lines.count("Foreground"), 15);
  }

  // Leaving 00 seconds borrows a minute worth 60 ticks; a carry reached while the seconds are
  // running down adds 59. So 01:30 is 30 + 59 = 89 ticks, 02:00 is 60 + 59 = 119, and 10:50 is 50
  // + 10 * 59 = 640. A first tick that borrows a minute plays no sound.
  void periodsLastWithTheMinuteCarry_data() {
    QTest::addColumn<int>("secondsRow");
    QTest::addColumn<int>("minutesRow");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("firstTick");
    QTest::addColumn<bool>("firstTickSounds");
    QTest::newRow("00:05") << 1 << 0 << 5 << "00:04" << true;
    QTest::newRow("01:00") << 0 << 1 << 60 << "00:59" << false;
    QTest::newRow("01:30") << 6 << 1 << 89 << "01:29" << true;
    QTest::newRow("02:00") << 0 << 2 << 119 << "01:59" << false;
    QTest::newRow("10:50") << 10 << 10 << 50 + 59 * 10 << "10:49" << true;
  }

  void periodsLastWithTheMinuteCarry() {
    QFETCH(int, secondsRow);
    QFETCH(int, minutesRow);
    QFETCH(int, ticks);
    QFETCH(QString, firstTick);
    QFETCH(bool, firstTickSounds);
    launch();
    chooseSettings(secondsRow, minutesRow, 1, 0, 0);
    screen->startStop();
    const Tick first = tick();
    QCOMPARE(first.work, firstTick);
    QCOMPARE(first.sounds, firstTickSounds ? QStringList{"dontSleepPhone"} : QStringList());
    // The first tick was already taken above, hence the + 1. A sound that never comes gives -1 + 1
    // = 0, which matches no row.
    QCOMPARE(ticksUntil("setFinished", ticks + 5) + 1, ticks);
    // The rest period, measured the same way: a 00:10 rest is 10 ticks.
    QCOMPARE(ticksUntil("restFinished", 20), 10);
  }

  void restTicksCarryMinutesToo() {
    launch();
    chooseSettings(1, 0, 0, 1, 0);  // work 00:05, rest 01:00
    screen->startStop();
    ticksUntil("setFinished", 5);
    const Tick first = tick();
    QCOMPARE(first.rest, QString("00:59"));
    QCOMPARE(first.sounds, QStringList());
    // The tick that showed 00:59 counts too, making 60 for a one-minute rest.
    QCOMPARE(ticksUntil("restFinished", 70) + 1, 60);
  }

  // The cycle count drops when a rest ends, not when the work does, so the label still reads 3
  // during the first rest. After the last rest it returns to the chosen 3.
  void cyclesCountDownAcrossRests() {
    launch();
    chooseSettings(1, 0, 1, 0, 2);  // work 00:05, rest 00:10, 3 cycles
    screen->startStop();
    QStringList restCycles;
    for (int cycle = 1; cycle <= 3; ++cycle) {
      QCOMPARE(ticksUntil("setFinished", 5), 5);
      // Uses up the first of the ten rest ticks, which is why 9 are left below.
      restCycles << tick().cycles;  // during the rest
      const int left = ticksUntil("restFinished", 10);
      QCOMPARE(left, 9);
      // The recorder holds just the tick that ended the rest, so this tells whether that same tick
      // also finished the workout.
      QCOMPARE(SoundPlayer::recordedSounds().contains("workoutDone"), cycle == 3);
    }
    QCOMPARE(restCycles, (QStringList{"3", "2", "1"}));
    QCOMPARE(label("cyclesLabel")->text(), QString("3"));
    QCOMPARE(*screen->cycles, 3);
    QCOMPARE(linesSaying("Done"), 1);
  }

  // Two full workouts on one screen. Both end with the alert, but the award and its banner come
  // with the first alone, and pressing Ok silences the closing sound each time.
  void okGrantsTheWorkoutAwardOnce() {
    launch();
    chooseSettings(1, 0, 1, 0, 0);
    for (int round = 1; round <= 2; ++round) {
      screen->startStop();
      QCOMPARE(ticksUntil("workoutDone", 20), 15);
      QVERIFY(alert());
      TestEnvironment::advance(300);  // the alert has faded in
      QVERIFY(screen->audioPlayer()->isPlaying());
      alert()->button(0)->click();
      TestEnvironment::advance(1000);  // the handler runs once the alert has gone
      QVERIFY(!alert());
      QVERIFY(screen->audioPlayer());
      QVERIFY(!screen->audioPlayer()->isPlaying());
      const QList<FloatingBanner*> banners = BannerQueue::defaultQueue().banners();
      if (round == 1) {
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first()->title(), Bundle::localized("BannerTitle"));
        QCOMPARE(banners.first()->subtitle(), Bundle::localized("CompletedAwardDescription3"));
        QCOMPARE(AppHandler::shared().award(3), 1);
        // Drops the settings held in memory, so the next read can succeed only if the award
        // reached the disk.
        SettingsStore::resetAll();  // read back from disk
        QCOMPARE(SettingsStore::standard().integer("Award3"), 1);
        QCOMPARE(linesSaying("Banner Appeared"), 1);
        // Empties the queue so that a banner found in round 2 could only be a new one.
        BannerQueue::defaultQueue().removeAll();
      } else {
        QVERIFY(banners.isEmpty());
      }
    }
  }

  void aTapOnTheAwardBannerOpensHomeAtTab2() {
    launch();
    chooseSettings(1, 0, 1, 0, 0);
    screen->startStop();
    ticksUntil("workoutDone", 20);
    TestEnvironment::advance(300);
    alert()->button(0)->click();
    TestEnvironment::advance(1000);
    // value(0) gives null for an empty queue where first() would fail, so a missing banner ends in
    // a clear test failure.
    auto* banner = BannerQueue::defaultQueue().banners().value(0);
    QVERIFY(banner);
    QVERIFY(banner->delegate() == static_cast<BannerDelegate*>(screen));
    QWidget* top = banner->window();
    // The click goes to the window and is delivered from there as real input would be, so a banner
    // covered by another widget would not get it. The position has to be mapped into that window's
    // coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, banner->mapTo(top, banner->rect().center()));
    TestEnvironment::advance(1000);
    auto* home = qobject_cast<TabBarScreen*>(screen->presentedScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), 2);
    QCOMPARE(linesSaying("Banner Disappeared"), 1);
  }

  void stopAndStartResumeTheWork() {
    launch();
    chooseSettings(4, 0, 1, 0, 0);  // work 00:20
    screen->startStop();
    tick();
    tick();
    QCOMPARE(work(), QString("00:18"));
    QVERIFY(!button("settingsButtonOutlet")->isEnabled());
    QCOMPARE(alpha(button("settingsButtonOutlet")), 0.5);
    Console::takeCaptured();
    Console::startCapture();
    screen->startStop();
    // The audio session is set up again on this press as well, although it stops the countdown.
    QCOMPARE(Console::captured(), (QStringList{"Playback OK", "Session is Active"}));
    QCOMPARE(glyph(), QString(QChar(Timers::kStartGlyph)));
    QVERIFY(button("settingsButtonOutlet")->isEnabled());
    QCOMPARE(alpha(button("settingsButtonOutlet")), 1.0);
    SoundPlayer::clearRecord();
    // Ten seconds without a tick: the label, the counter and the sound record must all stand
    // still.
    TestEnvironment::advance(10'000);
    QCOMPARE(work(), QString("00:18"));
    QCOMPARE(SoundPlayer::recordedSounds(), QStringList());
    QCOMPARE(*screen->workSeconds, 18);

    screen->startStop();
    // Resuming continues from the 18 seconds left, and the first tick comes a whole second after
    // the press.
    QCOMPARE(tick().work, QString("00:17"));
  }

  // Work and rest keep separate counters. Stopping in the rest makes the next start begin with
  // work, which was already back at its full 00:05, while the rest waits at 00:28 and goes on to
  // 00:27 after that work period.
  void stopDuringRestStartsAFullWorkPeriod() {
    launch();
    chooseSettings(1, 0, 3, 0, 1);  // work 00:05, rest 00:30, 2 cycles
    screen->startStop();
    ticksUntil("setFinished", 5);
    tick();
    tick();
    QCOMPARE(rest(), QString("00:28"));
    screen->startStop();
    screen->startStop();
    // One tick here and four more in the next line make up the full five-second work period.
    QCOMPARE(tick().work, QString("00:04"));
    QCOMPARE(ticksUntil("setFinished", 5), 4);
    QCOMPARE(tick().rest, QString("00:27"));  // the rest goes on where it stopped
  }

  void aNewChoiceWhileStoppedReplacesTheCounter() {
    launch();
    chooseSettings(4, 0, 1, 0, 0);
    screen->startStop();
    tick();
    screen->startStop();
    choose("workSecondsPicker", 2);  // 10 s
    screen->startStop();
    // 19 seconds were left when it stopped. The new choice of row 2 puts 10 in their place, so the
    // next tick shows 00:09.
    QCOMPARE(tick().work, QString("00:09"));
  }

  void labelsFollowInEveryApplicationState() {
    launch();
    chooseSettings(4, 0, 1, 0, 0);
    screen->startStop();
    Application::shared().enterBackground();
    QCOMPARE(Application::shared().state(), Application::State::Background);
    // The open task is what the screen relies on to keep counting while the app is in the
    // background.
    QVERIFY(Application::shared().openBackgroundTasks().contains("TimerTask"));
    Console::takeCaptured();
    Console::startCapture();
    const Tick t = tick();
    QCOMPARE(t.work, QString("00:19"));
    QCOMPARE(t.sounds, QStringList{"dontSleepPhone"});
    QCOMPARE(linesSaying("Backgrounded"), 1);
    Application::shared().becomeActive();
    // Resigning right after becoming active leaves the app inactive, the third state in which a
    // tick must still update the labels.
    Application::shared().resignActive();
    QCOMPARE(tick().work, QString("00:18"));
    QCOMPARE(linesSaying("Inactive"), 1);
  }

  void ticksKeepToTheClockHoweverLateTheyFire() {
    launch();
    chooseSettings(0, 2, 1, 0, 0);  // work 02:00
    screen->startStop();
    // Every tick fires 20 ms late, as a busy main loop would deliver it;
    // after 30 s the countdown has still moved 30 seconds.
    const qint64 start = Clock::instance().monotonicMs();
    for (int n = 1; n <= 30; ++n) {
      // Stops 10 ms before tick n is due; the 30 ms sleep then carries the clock past it. Tick 1
      // is due at 1000 but fires at 1020, and the next advance is 970 ms, to 1990. The target is
      // worked out from the start, so the test's own delays do not add up.
      TestEnvironment::advance(int(start + n * 1000 - 10 - Clock::instance().monotonicMs()));
      Clock::instance().sleep(30);  // the tick's moment passes without it
      TestEnvironment::advance(0);
    }
    QCOMPARE(work(), QString("01:30"));  // 01:59 on the first tick, then 29 more
  }

  // A tick whose own work takes time (the clock moves on while it runs)
  // does not push the next one back: each is due a whole second after the
  // start. Chained one-second delays would lose a tick every 33 here.
  void aSlowTickKeepsTheRhythm() {
    QObject context;
    QList<qint64> fired;
    const qint64 start = Clock::instance().monotonicMs();
    TimersTicker::start(&context, 1000, [&] {
      fired << Clock::instance().monotonicMs() - start;
      // Moves the clock on inside the callback, as slow work in a tick would.
      Clock::instance().sleep(30);
    });
    TestEnvironment::advance(100'000);
    // With each delay begun after the previous tick's work, the ticks would come 1030 ms apart and
    // 97 would fit into the 100 seconds.
    QCOMPARE(fired.size(), 100);
    QCOMPARE(fired.last(), 100'000);
  }

  // A tick that finds its successors' moments gone (the process had no run
  // time) drops them: the countdown continues, it does not catch up.
  void missedTicksAreDroppedNotCaughtUp() {
    QObject context;
    QList<qint64> fired;
    const qint64 start = Clock::instance().monotonicMs();
    TimersTicker* ticker = TimersTicker::start(&context, 1000, [&] {
      fired << Clock::instance().monotonicMs() - start;
      // The second tick begins at 2000 and ends at 7500. The moments 3000 to 7000 pass meanwhile
      // and are dropped, and the next tick comes at 8000, still on the original whole-second grid.
      if (fired.size() == 2) Clock::instance().sleep(5'500);
    });
    TestEnvironment::advance(10'000);
    QCOMPARE(fired, (QList<qint64>{1000, 2000, 8000, 9000, 10'000}));
    ticker->invalidate();
    // After invalidate() five more seconds bring no further tick.
    TestEnvironment::advance(5000);
    QCOMPARE(fired.size(), 5);
  }

  // A sound the bundle lacks plays nothing and says nothing; a file that
  // holds no sound is refused with a reason, which the screen logs. Either
  // way the countdown goes on.
  void soundsThatCannotPlayNeverStopTheCountdown() {
    launch();
    chooseSettings(1, 0, 1, 0, 0);
    screen->startStop();
    tick();
    SoundPlayer* before = screen->audioPlayer();
    QVERIFY(before);
    Console::takeCaptured();
    Console::startCapture();
    screen->playSound("noSuchSound");
    QCOMPARE(Console::captured(), QStringList());
    // The player of the last tick stays in place, since a missing sound must not replace it.
    QCOMPARE(screen->audioPlayer(), before);
    QCOMPARE(tick().work, QString("00:03"));

    QTemporaryDir dir;
    QFile text(dir.filePath("notASound.mp3"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain text, not a sound");
    // Closed before use so that the text is really in the file when the player opens it.
    text.close();
    QString error;
    QVERIFY(!SoundPlayer::create(QUrl::fromLocalFile(text.fileName()), &error));
    QVERIFY(error.contains("notASound.mp3"));
    // Cleared so that the next check sees the message for the missing file and not a leftover from
    // this one.
    error.clear();
    QVERIFY(!SoundPlayer::create(QUrl::fromLocalFile(dir.filePath("gone.mp3")), &error));
    QVERIFY(error.contains("gone.mp3"));
    // A sound from the bundle does load, which shows that the two refusals above come from the
    // files and not from a player that refuses everything.
    QVERIFY(SoundPlayer::create(Bundle::soundUrl("workoutDone"), &error));
  }

  void glyphsUseTheGlyphFontOrFallBack_data() {
    QTest::addColumn<bool>("fontPresent");
    QTest::newRow("font installed") << true;
    QTest::newRow("font missing") << false;
  }

  void glyphsUseTheGlyphFontOrFallBack() {
    QFETCH(bool, fontPresent);
    // Skipped, not failed, on a machine without the font; the fallback row hides the family and so
    // runs anywhere.
    if (fontPresent && !FontLibrary::hasFamily(Timers::kGlyphFontFamily))
      QSKIP("Font Awesome 5 Free is not installed here (tools/setup.sh installs it)");
    // The family is hidden before the launch so that the screen never sees it.
    if (!fontPresent) FontLibrary::setHiddenFamilies({Timers::kGlyphFontFamily});
    launch();
    QAbstractButton* startStop = button("startStopOutlet");
    const QFont before = startStop->font();
    chooseSettings(1, 0, 1, 0, 0);
    // The first press starts the countdown and shows the stop glyph, the second stops it and shows
    // the start glyph.
    for (char16_t expected : {Timers::kStopGlyph, Timers::kStartGlyph}) {
      screen->startStop();
      QCOMPARE(glyph(), QString(QChar(expected)));
      if (fontPresent) {
        QCOMPARE(startStop->font().family(), Timers::kGlyphFontFamily);
        QCOMPARE(startStop->font().pixelSize(), Timers::kGlyphSize);
        // family() only repeats the name that was asked for, so the font is also asked whether it
        // has the character.
        QVERIFY(QFontMetrics(startStop->font()).inFont(QChar(expected)));
      } else {
        QCOMPARE(startStop->font(), before);
      }
      const QString name = QAccessible::queryAccessibleInterface(startStop)->text(QAccessible::Name);
      // The accessible name has to change along with the glyph and be the same with or without the
      // font, since the glyph itself says nothing to a screen reader.
      QCOMPARE(name, Bundle::localized(expected == Timers::kStopGlyph ? "TimerStop" : "TimerStart"));
    }
  }
};

// The macro's main() runs initTestCase() once before the first init(), the order the font database
// needs.
QTEST_MAIN(TestTimersRun)
#include "tst_timersrun.moc"
