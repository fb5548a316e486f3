// The tips list: its 13 rows in order and what a screen reader reads of
// them, the donation on every load and the system-log entry of a failed
// one, award 23 a second after the first visit (also when the list was
// closed meanwhile), and the ways to it: the phone calendar's tips button
// and the tablet's first tab.
#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "DailyTools/Note.h"
#include "DailyTools/NoteCell.h"
#include "DailyTools/TipsIntent.h"
#include "Desktop/DonationRecord.h"
#include "Desktop/PermissionPrompt.h"
#include "Desktop/SystemLog.h"
#include "Desktop/UserNotificationCenter.h"
#include "OpenHomeScreen.h"
#include "PlanDate.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "SplitScreen.h"
#include "Table/TableView.h"
#include "TestEnvironment.h"

namespace {

// Test-clock milliseconds let pass after a click that opens or closes a screen, before the tests
// look at which screens remain. The closed-list test also subtracts it from the award delay, so
// its two waits add up to exactly Note::kAwardDelayMs.
constexpr int kDissolveMs = 300;

// Keys count from 1 and the list from 0, so index 0 holds Note1 and index 12 holds Note13, the
// same order the rows are compared in.
QStringList tipTexts() {
  QStringList texts;
  for (int n = 1; n <= 13; ++n) texts << Bundle::localized(QStringLiteral("Note%1").arg(n));
  return texts;
}

// A null pixmap fails at once. Otherwise the named picture is asked for at the shown picture's
// device-independent size, so the pixel comparison is not thrown off by a size in raw device
// pixels.
bool sameImage(const QPixmap& shown, const QString& name) {
  return !shown.isNull() && shown.toImage() == Bundle::image(name, shown.deviceIndependentSize().toSize()).toImage();
}

// The plan the meal calendar needs to load.
void makePlan() {
  AppHandler& app = AppHandler::shared();
  app.Gender = QStringLiteral("Female");
  app.Measure = QStringLiteral("kg");
  app.Weight = 70;
  app.ZeroDate = QDateTime(QDate(2024, 3, 10), QTime(10, 0));
  // Days run from 1 through kPlanDays inclusive. Each text is built from ZeroDate, which is
  // dereferenced here and so must be set before the loop.
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(*app.ZeroDate, n);
}

// The click goes to the native window at the widget's centre, so Qt chooses the receiver as it
// would for a real mouse, and a widget lying over that point would take it. The widget must
// already be shown, as an unshown window may have no handle.
void clickOn(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

}  // namespace

// Each test runs in its own TestEnvironment and moves time with TestEnvironment::advance, so a
// delay can be checked to the millisecond without waiting for it. What the list did is then read
// from shared places: AppHandler, the settings, the banner queue, the donation record, the console
// and the system log.
class TestTips : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // The list alone in a new key window, loaded and on screen.
  static Note* open() {
    // Calling this twice in one test makes two separate lists, which is how the tests play a later
    // visit.
    auto* note = new Note;
    TestEnvironment::showInWindow(note);
    return note;
  }

  static TableView* table(Note* note) { return note->findChild<TableView*>("tableView"); }

  static QList<FloatingBanner*> banners() { return BannerQueue::defaultQueue().banners(); }

  // Entries of other intents are passed over, and nothing is returned while no tips donation is on
  // record. Callers that dereference the result directly must have loaded a list first.
  static std::optional<DonationRecord::Entry> tipsDonation() {
    for (const auto& entry : DonationRecord::entries())
      if (entry.intent == TipsIntent::className()) return entry;
    return std::nullopt;
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    // Recording starts before a test opens a list, so a donation that fails during the load is
    // caught too.
    SystemLog::startRecording();
  }
  void cleanup() {
    SystemLog::takeRecorded();
    // The old environment goes here and not in the next init, because assigning a new unique_ptr
    // there would build the new environment before destroying the old one.
    env.reset();
  }

  void thirteenRowsInTheirOrder() {
    Note* note = open();
    TableView* rows = table(note);
    QCOMPARE(rows->numberOfRows(), 13);
    QCOMPARE(rows->estimatedRowHeight(), 80.0);
    QCOMPARE(rows->rowHeight(), TableView::automaticDimension);
    const QStringList texts = tipTexts();
    QCOMPARE(note->information(), texts);
    for (int row = 0; row < 13; ++row) {
      // The row is brought into view before its cell is asked for, since a row far down the list
      // may have no cell until then.
      rows->scrollToRow(row);
      auto* cell = qobject_cast<NoteCell*>(rows->cellForRow(row));
      QVERIFY2(cell, qPrintable(QStringLiteral("row %1").arg(row)));
      // Rows count from 0 and pictures from 1: row 0 shows Note-1 and row 12 shows Note-13.
      const QString picture = QStringLiteral("Note-%1").arg(row + 1);
      QCOMPARE(cell->iconName(), picture);
      QVERIFY2(sameImage(cell->iconImage()->pixmap(), picture), qPrintable(picture));
      QCOMPARE(cell->informationLabel()->text(), texts.at(row));
      // The whole tip fits its row, however many lines it wraps to.
      QVERIFY(cell->height() >= cell->heightForWidth(cell->width()));
    }
  }

  void theTipsAreTextsOfTheirOwn() {
    const QStringList texts = tipTexts();
    for (int n = 1; n <= 13; ++n)
      QVERIFY2(Bundle::hasLocalized(QStringLiteral("Note%1").arg(n)), qPrintable(QStringLiteral("Note%1").arg(n)));
    // A set drops duplicates, so a size of 13 proves that no two tips share a text. The screen
    // reader test depends on this, as it finds a tip's row by its text.
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 13);
    QVERIFY(Bundle::hasLocalized("NotePhrase"));
  }

  void aScreenReaderReadsEachRowAsItsTip() {
    Note* note = open();
    TableView* rows = table(note);
    const QStringList texts = tipTexts();
    // Row by row, as the keyboard moves a screen reader's user through the list.
    for (int row = 0; row < 13; ++row) {
      rows->scrollToRow(row);
      // The list is queried again after each scroll, so the children read below belong to the
      // current position.
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
      QVERIFY(list);
      QStringList read;
      for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        QCOMPARE(item->role(), QAccessible::ListItem);
        read << item->text(QAccessible::Name);
      }
      QVERIFY2(read.contains(texts.at(row)), qPrintable(read.join(" | ")));
      // In row order, each its own tip.
      const qsizetype first = texts.indexOf(read.value(0));
      QVERIFY(first >= 0);
      // The names read must be an unbroken run of the tips. If the first is at index 4 and six are
      // read, they must equal indexes 4 to 9; a gap, a repeat or a swapped pair fails.
      QCOMPARE(read, texts.mid(first, read.size()));
    }
    QVERIFY(!rows->accessibleName().isEmpty());
  }

  void theAwardComesASecondAfterTheFirstVisit() {
    Note* note = open();
    // Time stops one millisecond short of the delay, so the single millisecond added below pins
    // the award to the exact moment.
    TestEnvironment::advance(Note::kAwardDelayMs - 1);
    QVERIFY(banners().isEmpty());
    QCOMPARE(AppHandler::shared().award(23), qint64(0));

    TestEnvironment::advance(1);
    QCOMPARE(banners().size(), 1);
    FloatingBanner* banner = banners().first();
    QCOMPARE(banner->title(), Bundle::localized("BannerTitle"));
    QCOMPARE(banner->subtitle(), Bundle::localized("CompletedAwardDescription23"));
    auto* image = qobject_cast<QLabel*>(banner->leftView());
    QVERIFY(image && sameImage(image->pixmap(), "23-tips"));
    // While the list is still open it is the banner's delegate itself. The cast is there because
    // QCOMPARE wants both sides of one type.
    QCOMPARE(banner->delegate(), static_cast<BannerDelegate*>(note));
    QCOMPARE(AppHandler::shared().award(23), qint64(1));
    // The award is checked in memory above and in the settings here, because a value set without
    // being saved would pass the first check alone.
    QCOMPARE(SettingsStore::standard().integer("Award23"), qint64(1));

    TestEnvironment::advance(BannerPresenter::kEnterMs);
    QCOMPARE(Console::captured().count("Banner Appeared"), 1);

    // The next visit only donates.
    BannerQueue::defaultQueue().removeAll();
    // The queue was emptied first, so a banner found after this second load could only come from
    // it. Ten delays leave room for a late one.
    open();
    TestEnvironment::advance(10 * Note::kAwardDelayMs);
    QVERIFY(banners().isEmpty());
    QCOMPARE(tipsDonation()->donations, qint64(2));
  }

  void anEarnedAwardShowsNoBanner() {
    // The award is set and saved before the list loads, so the load finds it already earned. The
    // count must then stay 1 and not rise to 2.
    AppHandler::shared().award(23) = 1;
    AppHandler::shared().saveAward23();
    open();
    TestEnvironment::advance(10 * Note::kAwardDelayMs);
    QVERIFY(banners().isEmpty());
    QCOMPARE(AppHandler::shared().award(23), qint64(1));
  }

  void theAwardComesEvenWhenTheListWasClosedFirst() {
    auto* below = new Screen;
    Window* window = TestEnvironment::showInWindow(below);
    // A QPointer turns null when its object is deleted, so the check below can tell a destroyed
    // list from one that is merely hidden.
    QPointer<Note> note = new Note;
    below->present(note, false);
    TestEnvironment::advance(0);
    auto* close = note->findChild<QAbstractButton*>("closeButton");
    QVERIFY(close->isVisible());
    clickOn(close);
    TestEnvironment::advance(kDissolveMs);
    // Objects passed to deleteLater wait for a deferred delete event. Sending those events here
    // makes the deletion happen now, before the award is due.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!note);
    QCOMPARE(window->screens(), QList<Screen*>{below});

    // The dissolve has already used 300 ms, so this completes one full delay since the list
    // opened. An award timed from the closing would not have come yet.
    TestEnvironment::advance(Note::kAwardDelayMs - kDissolveMs);
    QCOMPARE(AppHandler::shared().award(23), qint64(1));
    QCOMPARE(SettingsStore::standard().integer("Award23"), qint64(1));
    QCOMPARE(banners().size(), 1);
    // The closed list can no longer hold the banner, so it must sit on the screen that was
    // underneath.
    QCOMPARE(banners().first()->parentWidget(), below);
    // Its callbacks still speak, as the list's would have.
    TestEnvironment::advance(BannerPresenter::kEnterMs);
    QCOMPARE(Console::captured().count("Banner Appeared"), 1);
  }

  void everyLoadDonatesTheIntent() {
    QVERIFY(!tipsDonation());
    open();
    std::optional<DonationRecord::Entry> entry = tipsDonation();
    QVERIFY(entry);
    QCOMPARE(entry->donations, qint64(1));
    QCOMPARE(entry->suggestedInvocationPhrase, Bundle::localized("NotePhrase"));
    QCOMPARE(entry->lastDonation, Clock::instance().now());

    // A minute passes between the loads, so a lastDonation left over from the first one would
    // differ from the clock.
    TestEnvironment::advance(60'000);
    open();
    TestEnvironment::advance(0);
    entry = tipsDonation();
    QCOMPARE(entry->donations, qint64(2));
    QCOMPARE(entry->lastDonation, Clock::instance().now());
    QCOMPARE(DonationRecord::entries().size(), 1);  // one entry, however often
    QVERIFY(SystemLog::takeRecorded().isEmpty());
  }

  void theRecordKeepsOtherIntentsAndStartsADamagedOneAnew_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("intents");
    QTest::addColumn<QList<qint64>>("donations");
    // The stored count of 2 becomes 3 and the old phrase is replaced by the current one, while
    // OtherIntent keeps its 5 donations and its first place.
    QTest::newRow("another intent before this one")
        << QByteArray(R"({"application":"app.vexor.Vexor","interactions":[)"
                      R"({"intent":"OtherIntent","suggestedInvocationPhrase":"Other","donations":5},)"
                      R"({"intent":"TipsIntent","suggestedInvocationPhrase":"Old phrase","donations":2}]})")
        << QStringList{"OtherIntent", "TipsIntent"} << QList<qint64>{5, 3};
    QTest::newRow("not JSON") << QByteArray("\x01\x02 not a record") << QStringList{"TipsIntent"} << QList<qint64>{1};
    // This is valid JSON, so parsing succeeds and the fault shows only in interactions being an
    // object instead of an array. The count starts again at 1.
    QTest::newRow("interactions of the wrong kind")
        << QByteArray(R"({"interactions":{"intent":"TipsIntent"}})") << QStringList{"TipsIntent"} << QList<qint64>{1};
  }

  void theRecordKeepsOtherIntentsAndStartsADamagedOneAnew() {
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, intents);
    QFETCH(QList<qint64>, donations);
    Error error;
    const auto path = DonationRecord::path(true, &error);
    QVERIFY(path);
    QFile file(*path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    // Closing writes out the buffered bytes before the list loads, and lets the same QFile be
    // opened again for reading below.
    file.close();

    open();
    QStringList foundIntents;
    QList<qint64> foundDonations;
    for (const auto& entry : DonationRecord::entries()) {
      foundIntents << entry.intent;
      foundDonations << entry.donations;
    }
    QCOMPARE(foundIntents, intents);
    QCOMPARE(foundDonations, donations);
    QCOMPARE(tipsDonation()->suggestedInvocationPhrase, Bundle::localized("NotePhrase"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // The damaged records name no application, so for those rows this value must have been written
    // by the load.
    QCOMPARE(root.value("application").toString(), Bundle::identifier());
    QVERIFY(SystemLog::takeRecorded().isEmpty());
  }

  void aFailedDonationIsOnlyLogged_data() {
    QTest::addColumn<QString>("blocker");
    QTest::newRow("a folder where the record goes") << "record";
    QTest::newRow("a file where the data folder goes") << "folder";
  }

  void aFailedDonationIsOnlyLogged() {
    QFETCH(QString, blocker);
    const QString folder = env->dataDir() + "/" + Bundle::identifier();
    if (blocker == "record") {
      // A folder now bears the record's file name, so no file can be written there.
      QVERIFY(QDir().mkpath(folder + "/" + DonationRecord::fileName()));
    } else {
      QFile file(folder);
      // Opening for writing creates an empty file under the data folder's name, so that folder
      // cannot be made. The file closes at the end of this block.
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Note* note = open();
    // The console lines are kept from before the clock is advanced, and comparing them afterwards
    // shows that handling the failure added none.
    const QStringList linesBefore = Console::captured();
    TestEnvironment::advance(0);

    const QList<SystemLog::Entry> entries = SystemLog::takeRecorded();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().type, SystemLog::Type::Default);
    QCOMPARE(entries.first().text, QStringLiteral("Interaction donation failed"));
    QCOMPARE(entries.first().arguments.size(), 1);
    QVERIFY(entries.first().arguments.first().contains("NSCocoaErrorDomain"));
    // Nothing reaches the user.
    QCOMPARE(note->presentedScreen(), nullptr);
    QCOMPARE(note->window()->screens(), QList<Screen*>{note});
    QCOMPARE(Console::captured(), linesBefore);
    QCOMPARE(table(note)->numberOfRows(), 13);
  }

  void thePhoneCalendarsTipsButtonPresentsTheList() {
    // The plan comes before the home screen, because the calendar in it needs a plan to load.
    makePlan();
    TabBarScreen* home = makeHomeScreen(0);
    Window* window = TestEnvironment::showInWindow(home);
    Screen* calendar = home->selectedScreen();
    clickOn(calendar->findChild<QAbstractButton*>("tipsButtonOutlet"));
    TestEnvironment::advance(kDissolveMs);

    // The list must be presented by the calendar itself, not merely be somewhere in the window; a
    // different kind of screen makes the cast null and fails the next check.
    auto* note = qobject_cast<Note*>(calendar->presentedScreen());
    QVERIFY(note);
    QCOMPARE(window->topScreen(), note);
    QVERIFY(note->isOnScreen());
    QCOMPARE(table(note)->numberOfRows(), 13);
    QVERIFY(!note->findChild<QAbstractButton*>("closeButton")->accessibleName().isEmpty());

    clickOn(note->findChild<QAbstractButton*>("closeButton"));
    TestEnvironment::advance(kDissolveMs);
    QCOMPARE(window->screens(), QList<Screen*>{home});
    QVERIFY(calendar->isOnScreen());
  }

  void theTabletsFirstTabIsTheList() {
    // The idiom is set before the home screen is made, so that its tabs are built for a tablet.
    Device::setIdiom(Device::Idiom::Tablet);
    makePlan();
    TabBarScreen* home = makeHomeScreen(1);
    TestEnvironment::showInWindow(home);
    // The meal reminders beside the calendar ask for permission over the window.
    if (PermissionPrompt* prompt = UserNotificationCenter::current().visiblePrompt())
      prompt->answer(PermissionPrompt::Answer::Allow);
    TestEnvironment::advance(0);
    auto* note = qobject_cast<Note*>(home->screens().value(0));
    QVERIFY(note);
    QVERIFY(!note->isViewLoaded());  // a tab loads when first shown

    auto* split = qobject_cast<SplitScreen*>(home->selectedScreen());
    QVERIFY(split);
    // On the tablet the same button name leads to another tab instead of presenting a new list:
    // the selected index becomes 0 and the existing Note comes on screen.
    clickOn(split->findChild<QAbstractButton*>("tipsButtonOutlet"));
    TestEnvironment::advance(0);
    QCOMPARE(home->selectedIndex(), 0);
    QVERIFY(note->isOnScreen());
    QVERIFY(note->findChild<QAbstractButton*>("closeButton")->isHidden());  // the tab bar leads away
    QCOMPARE(table(note)->numberOfRows(), 13);
    // The click loaded the list just now, so one full delay from here is enough for the award.
    TestEnvironment::advance(Note::kAwardDelayMs);
    QCOMPARE(AppHandler::shared().award(23), qint64(1));
    QCOMPARE(banners().first()->parentWidget(), home);  // over the whole tab bar
  }
};

// The tests create widgets, which need the full application object that this macro sets up.
QTEST_MAIN(TestTips)
#include "tst_tips.moc"
