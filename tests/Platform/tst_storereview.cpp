// The rating prompt: shown over the key window only when requested, one at
// a time, never modal; without an app page it only thanks and closes, with
// one its rate button opens the page through the desktop.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QtTest>

#include "Desktop/StoreReview.h"
#include "Screens/Screen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

// Stands in for the desktop's browser, so a test can see which page would open without opening
// one.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // The handler is found by the slot's name at run time, so record must remain a slot with this
  // spelling and the class needs Q_OBJECT.
  UrlRecorder() { QDesktopServices::setUrlHandler("https", this, "record"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("https"); }
  QList<QUrl> urls;
 public slots:
  void record(const QUrl& url) { urls << url; }
};

// Null means either that no prompt shows or that it has no such button. A test that expects null
// therefore has to show in some other way that the prompt is there.
QAbstractButton* button(const char* name) {
  return StoreReview::currentPrompt() ? StoreReview::currentPrompt()->findChild<QAbstractButton*>(name) : nullptr;
}

}  // namespace

class TestStoreReview : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  // The page, the handler and the prompt are reached through static functions and would carry over
  // into the next test. The prompt is deleted first, while the window it belongs to still exists.
  void cleanup() {
    if (QDialog* prompt = StoreReview::currentPrompt()) delete prompt;
    StoreReview::setAppPageUrl({});
    StoreReview::setRequestHandler({});
    env.reset();
  }

  void nothingShowsUntilRequested() {
    TestEnvironment::showInWindow(new Screen);
    QVERIFY(!StoreReview::currentPrompt());
    // The count is compared with its earlier value, since the tests share one process and the
    // order they run in should not matter.
    const int before = StoreReview::requestCount();
    StoreReview::requestReview();
    QCOMPARE(StoreReview::requestCount(), before + 1);
    QDialog* prompt = StoreReview::currentPrompt();
    QVERIFY(prompt && prompt->isVisible());
    QCOMPARE(prompt->parentWidget(), Window::keyWindow());
    QVERIFY(!prompt->isModal());
    QCOMPARE(prompt->windowModality(), Qt::NonModal);
    // A second request while it shows leaves the one prompt.
    StoreReview::requestReview();
    QCOMPARE(StoreReview::currentPrompt(), prompt);
  }

  void withoutAPageItOnlyThanks() {
    TestEnvironment::showInWindow(new Screen);
    UrlRecorder recorder;
    StoreReview::requestReview();
    QVERIFY(!button("reviewRateButton"));
    // Finding this button also proves that the prompt is up, so the missing rate button above is
    // not just a missing prompt.
    QAbstractButton* close = button("reviewDismissButton");
    QVERIFY(close && !close->accessibleName().isEmpty());
    close->click();
    // A widget closed with deleteLater() stays until its delete event is handled. No event loop
    // runs here, so the test delivers those events itself before it looks for the prompt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!StoreReview::currentPrompt());
    QVERIFY(recorder.urls.isEmpty());
  }

  void rateOpensTheConfiguredPage() {
    TestEnvironment::showInWindow(new Screen);
    UrlRecorder recorder;
    const QUrl page("https://example.org/apps/vexor");
    StoreReview::setAppPageUrl(page);
    StoreReview::requestReview();
    QAbstractButton* rate = button("reviewRateButton");
    QVERIFY(rate && !rate->accessibleName().isEmpty());
    QVERIFY(!button("reviewDismissButton")->accessibleName().isEmpty());
    rate->click();
    QCOMPARE(recorder.urls, QList<QUrl>{page});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!StoreReview::currentPrompt());
  }

  void escapeDismissesWithoutOpeningAnything() {
    TestEnvironment::showInWindow(new Screen);
    UrlRecorder recorder;
    // A page is set so that Escape has something it could wrongly open. Without one the empty list
    // below would prove nothing.
    StoreReview::setAppPageUrl(QUrl("https://example.org/apps/vexor"));
    StoreReview::requestReview();
    QTest::keyClick(StoreReview::currentPrompt(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!StoreReview::currentPrompt());
    QVERIFY(recorder.urls.isEmpty());
  }

  void aRecorderTakesTheRequestInstead() {
    TestEnvironment::showInWindow(new Screen);
    int recorded = 0;
    // The handler refers to a local variable, so it must not outlive this test; cleanup() removes
    // it.
    StoreReview::setRequestHandler([&] { ++recorded; });
    StoreReview::requestReview();
    QCOMPARE(recorded, 1);
    QVERIFY(!StoreReview::currentPrompt());
  }

  void withoutAWindowNothingShows() {
    StoreReview::requestReview();
    QVERIFY(!StoreReview::currentPrompt());
  }
};

QTEST_MAIN(TestStoreReview)
#include "tst_storereview.moc"
