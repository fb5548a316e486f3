// The share sheet over a screen: copying, saving as a UTF-8 text file (and
// what a failed or cancelled save leaves), the mail link with its body
// encoded, excluded activities, where the card sits on the phone and the
// tablet, Escape, and a name for every control.
#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "Core/Device.h"
#include "Screens/Screen.h"
#include "Screens/ShareSheet.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

// Time the tests let pass after a sheet is presented or dismissed, before they ask whether it is
// showing.
constexpr int kDissolveMs = 300;

// Takes the URLs the desktop is asked to open, so nothing is launched.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Qt calls the handler by name, so the string must match the slot record() below.
  explicit UrlRecorder(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "record");
  }
  // The handler is registered for the whole process. Without this, Qt would keep a pointer to a
  // recorder that has gone out of scope.
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> urls;
 public slots:
  void record(const QUrl& url) { urls << url; }

 private:
  QString scheme_;
};

const QString kSentence = QStringLiteral("I have lost 2.5 kg on my plan!");

}  // namespace

class TestShareSheet : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Not deleted by the tests. The QPointer turns null by itself when the screen is destroyed.
  QPointer<Screen> host;

  // Sets the exclusions before presenting and returns once the dissolve time has passed, so the
  // caller can use the buttons at once. The tablet tests build their own sheets, as the popover's
  // source has to be set before present().
  ShareSheet* present(const QString& text = kSentence, const QStringList& excluded = {}) {
    auto* sheet = new ShareSheet({text});
    sheet->setExcludedActivityTypes(excluded);
    host->present(sheet, true);
    TestEnvironment::advance(kDissolveMs);
    return sheet;
  }

  // Compares the window's top screen with the host, so any other screen on top counts as the
  // sheet. It needs no sheet pointer and can be asked after the sheet has closed.
  bool isShowing() const { return host->window()->topScreen() != host; }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    host = new Screen;
    Window* window = TestEnvironment::showInWindow(host);
    // A phone's size in portrait. The tablet tests enlarge the same window later.
    window->resize(375, 667);
    TestEnvironment::advance(0);
  }
  void cleanup() { env.reset(); }

  void copyPutsTheTextOnTheClipboardAndCloses() {
    // Text left from before must not be able to pass for the copy.
    QGuiApplication::clipboard()->clear();
    ShareSheet* sheet = present();
    QVERIFY(isShowing());
    sheet->button(ShareSheet::CopyToClipboard)->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), kSentence);
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());
  }

  void saveWritesUtf8ToTheChosenFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("progress.txt");
    {
      // The inner block closes the old file before the sheet writes to it. Its 51 bytes outnumber
      // the 38 of the new text, so a save that did not truncate would leave 13 old bytes at the
      // end.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("an older and much longer text that must not survive");
    }
    const QString text = QStringLiteral("Gewicht: −2.5 kg ✓ «Ünïcødé»");
    ShareSheet* sheet = present(text);
    QString suggested;
    // Takes the place of a file dialog: it notes the name the sheet proposes and answers with the
    // path. It captures locals by reference, so it must not be called after this function returns.
    sheet->setSavePathChooser([&](QWidget*, const QString& proposal) {
      suggested = proposal;
      return path;
    });
    sheet->button(ShareSheet::SaveToFile)->click();
    QVERIFY(suggested.endsWith(".txt"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Compares raw bytes, so a byte order mark or another encoding would fail.
    QCOMPARE(saved.readAll(), text.toUtf8());
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());
    // The folder holds the saved file and nothing else, so no temporary file may remain beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"progress.txt"});
  }

  void aCancelledOrFailedSaveKeepsTheSheet() {
    QTemporaryDir folder;
    ShareSheet* sheet = present();
    // An empty path means that the user cancelled. That is no error, so the sheet stays and its
    // problem label remains hidden.
    sheet->setSavePathChooser([](QWidget*, const QString&) { return QString(); });
    sheet->button(ShareSheet::SaveToFile)->click();
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(isShowing());
    auto* problem = sheet->findChild<QLabel*>("shareSheetProblem");
    // isHidden() asks about the label's own state, whereas isVisible() would also depend on the
    // widgets around it.
    QVERIFY(problem && problem->isHidden());

    // The parent folders do not exist, so the write fails. The sheet must stay open and say so,
    // with text in the same label.
    const QString nowhere = folder.filePath("no/such/folder/progress.txt");
    sheet->setSavePathChooser([&](QWidget*, const QString&) { return nowhere; });
    sheet->button(ShareSheet::SaveToFile)->click();
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(isShowing());
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(!problem->isHidden());
    QVERIFY(!problem->text().isEmpty());
  }

  void mailOpensAMailtoLinkWithTheTextAsItsBody_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("sentence") << kSentence;
    // Left unencoded, "&" would start another query item and "#" would cut the link off as a
    // fragment.
    QTest::newRow("delimiters") << QStringLiteral("a & b = c ? d # e");
    // "%41" must arrive as those three characters and not as "A", and "%zz" is no valid escape at
    // all. Both hold only if the percent sign itself is encoded.
    QTest::newRow("escapes and plus") << QStringLiteral("100% + 2 %41 %zz");
    QTest::newRow("lines and unicode") << QStringLiteral("first line\nsecond – ✓ «é»");
  }

  void mailOpensAMailtoLinkWithTheTextAsItsBody() {
    QFETCH(QString, text);
    // Registered before the click, so that the link is recorded and no mail program opens.
    UrlRecorder recorder("mailto");
    ShareSheet* sheet = present(text);
    sheet->button(ShareSheet::Mail)->click();
    QCOMPARE(recorder.urls.size(), 1);
    const QUrl url = recorder.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // The path of a mailto link holds the recipient, which is left for the user to fill in.
    QVERIFY(url.path().isEmpty());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), text);
    // What the mail program receives holds nothing it could split or misread.
    const QByteArray encoded = url.toEncoded();
    QCOMPARE(encoded.count('&'), 0);
    // Some readers turn a plus sign in a query into a space, so it has to be percent-encoded too.
    QCOMPARE(encoded.count('+'), 0);
    QCOMPARE(encoded.count('#'), 0);
    QCOMPARE(encoded.count(' '), 0);
    QCOMPARE(QUrl::fromEncoded(encoded), url);
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());
  }

  void excludedActivitiesHaveNoButton_data() {
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QStringList>("offered");
    const QStringList all{ShareSheet::CopyToClipboard, ShareSheet::Mail, ShareSheet::SaveToFile};
    QTest::newRow("none") << QStringList() << all;
    // Excluding kinds that the sheet does not offer anyway changes nothing: all three buttons
    // remain.
    QTest::newRow("a phone's kinds only") << QStringList{ShareSheet::AssignToContact, ShareSheet::MarkupAsPdf,
                                                         ShareSheet::OpenInBooks, ShareSheet::AirDrop}
                                          << all;
    QTest::newRow("mail") << QStringList{ShareSheet::Mail}
                          << QStringList{ShareSheet::CopyToClipboard, ShareSheet::SaveToFile};
  }

  void excludedActivitiesHaveNoButton() {
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, offered);
    UrlRecorder recorder("mailto");
    ShareSheet* sheet = present(kSentence, excluded);
    QCOMPARE(sheet->excludedActivityTypes(), excluded);
    QCOMPARE(sheet->offeredActivityTypes(), offered);
    for (const QString& type : {ShareSheet::CopyToClipboard, ShareSheet::Mail, ShareSheet::SaveToFile})
      QCOMPARE(sheet->button(type) != nullptr, offered.contains(type));
    // Goes past the buttons to the action itself. In the "mail" row no link may be opened, so an
    // exclusion does more than hide a button.
    sheet->perform(ShareSheet::Mail);
    QCOMPARE(recorder.urls.size(), offered.contains(ShareSheet::Mail) ? 1 : 0);
  }

  void thePhoneSheetRisesFromTheBottom() {
    ShareSheet* sheet = present();
    QVERIFY(!sheet->popoverPresentation());
    QCOMPARE(sheet->placement(), ShareSheet::Placement::BottomSheet);
    const QRect card = sheet->card()->geometry();
    // QRect::bottom() is top + height - 1 on both sides, so the difference is exactly the 8 pixel
    // margin.
    QCOMPARE(card.bottom(), sheet->rect().bottom() - 8);
    QCOMPARE(card.center().x(), sheet->rect().center().x());
    QVERIFY(card.top() > sheet->height() / 2);
  }

  void theTabletPopoverPointsAtItsSourceRect() {
    // Set before the sheet is built, because the popover presentation is expected to exist right
    // after construction. On the phone it is null.
    Device::setIdiom(Device::Idiom::Tablet);
    host->window()->resize(1024, 768);
    TestEnvironment::advance(0);
    auto* sheet = new ShareSheet({kSentence});
    QVERIFY(sheet->popoverPresentation());
    sheet->popoverPresentation()->setSourceView(host);
    // A rect without size is a single point: the middle of the host, 30 pixels down.
    sheet->popoverPresentation()->setSourceRect(QRectF(host->width() / 2.0, 30, 0, 0));
    host->present(sheet, true);
    TestEnvironment::advance(kDissolveMs);
    QCOMPARE(sheet->placement(), ShareSheet::Placement::Popover);
    const QPoint tip = host->mapTo(host->window(), QPoint(host->width() / 2, 30));
    // Anchor and source point belong to different widgets, so both are mapped to the window before
    // they are compared.
    QCOMPARE(sheet->mapTo(host->window(), sheet->anchorPoint()), tip);
    const QRect card = sheet->card()->geometry();
    // Avoids QRect::center(), which rounds down for even widths: a card 300 wide at 362 has its
    // centre at 511 by that method, but at 512 here.
    QCOMPARE(card.left() + card.width() / 2, sheet->mapFrom(host->window(), tip).x());
    QVERIFY(card.top() > sheet->anchorPoint().y());
    QVERIFY(card.width() < sheet->width() / 2);
  }

  void withoutASourceRectThePopoverSitsOverTheView() {
    Device::setIdiom(Device::Idiom::Tablet);
    host->window()->resize(1024, 768);
    TestEnvironment::advance(0);
    auto* sheet = new ShareSheet({kSentence});
    sheet->popoverPresentation()->setSourceView(host);
    host->present(sheet, true);
    TestEnvironment::advance(kDissolveMs);
    QCOMPARE(sheet->placement(), ShareSheet::Placement::OverSourceView);
    QVERIFY(!sheet->popoverPresentation()->sourceRect());
    const QPoint centre = sheet->mapFrom(host->window(), host->mapTo(host->window(), host->rect().center()));
    // One pixel of difference is allowed, since centring a card of even width in a space of odd
    // width, or the reverse, has to round.
    QVERIFY((sheet->card()->geometry().center() - centre).manhattanLength() <= 1);
  }

  void escapeAndCancelClose() {
    // Without a window manager nothing activates the window by itself.
    QApplication::setActiveWindow(host->window());
    ShareSheet* sheet = present();
    QWidget* focused = QApplication::focusWidget();
    // The key goes to the focused widget, so opening the sheet must have moved the focus inside
    // it. Otherwise Escape would reach the host.
    QVERIFY(focused && sheet->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Escape);
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());

    // The first sheet has closed, so Cancel is tried on a new one.
    sheet = present();
    sheet->findChild<QAbstractButton*>("shareSheetCancel")->click();
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());
  }

  void aClickBesideTheCardClosesItAndOneOnItsTextDoesNot() {
    ShareSheet* sheet = present();
    QLabel* text = sheet->findChild<QLabel*>("shareSheetText");
    // The click lands on a child of the card. It must not travel up to the sheet and be taken for
    // one beside the card.
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(isShowing());
    // The phone's card lies in the lower half, so a point 20 pixels from the top is clear of it.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 20));
    TestEnvironment::advance(kDissolveMs);
    QVERIFY(!isShowing());
  }

  void everyControlHasAnAccessibleName() {
    ShareSheet* sheet = present();
    const auto buttons = sheet->findChildren<QAbstractButton*>();
    // Three activities and Cancel. A new button has to be counted here, and the loop below then
    // demands a name for it.
    QCOMPARE(buttons.size(), 4);
    for (QAbstractButton* button : buttons) QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
    QVERIFY(!sheet->card()->accessibleName().isEmpty());
  }
};

// Both classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// after them.
QTEST_MAIN(TestShareSheet)
#include "tst_sharesheet.moc"
