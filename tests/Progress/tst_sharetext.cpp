// The shared progress sentence: each kind in both units, the difference in
// tenths, which fields the share writes, and on which sentences a tablet's
// sheet points at the top middle of the screen; then the progress screen's
// share button, which saves nothing and anchors the sheet per idiom.
#include <QAbstractButton>
#include <QtTest>
#include <cstdio>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "Progress.h"
#include "Screens/ShareSheet.h"
#include "Screens/Window.h"
#include "ShareText.h"
#include "TestEnvironment.h"

// Feeds table rows through ShareText::compose and then through the real share button. Registering
// the two enums lets them travel as test data columns. The sentence tests call compose directly
// and pin text, kind, weights and anchoring against literal expectations. The screen test sets the
// shared AppHandler state, clicks the button and takes its expected text from compose, so it shows
// that the screen passes the right input, while the wording is left to the sentence tests.
Q_DECLARE_METATYPE(ShareText::Kind)
Q_DECLARE_METATYPE(ShareSheet::Placement)

namespace {

// Expected sentences are put together from the string table, so the rows stay right when a
// translation or wording changes. The key has to be Latin-1.
QString loc(const char* key) { return Bundle::localized(QString::fromLatin1(key)); }

// Unit words that differ from the stored codes kg and lb, so a sentence that printed the code
// instead of the word it was handed would not match.
const QString kKg = QStringLiteral("kilos");
const QString kLb = QStringLiteral("pounds");

}  // namespace

class TestShareText : public QObject {
  Q_OBJECT
 private slots:
  // The later comparisons take their expected pieces from this same table and so cannot show by
  // themselves that a key is missing. The key doubles as the failure message.
  void theStringTableHoldsEveryPiece() {
    for (const char* key :
         {"ShareProgress1", "ShareProgress2", "ShareBadProgress1", "ShareBadProgress2", "ShareNothingInProgress"})
      QVERIFY2(Bundle::hasLocalized(QString::fromLatin1(key)), key);
  }

  void sentences_data() {
    QTest::addColumn<QString>("measure");  // "<none>" for no unit stored
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("current");
    QTest::addColumn<ShareText::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("difference");  // -1: left alone
    QTest::addColumn<bool>("topMiddle");

    using K = ShareText::Kind;
    const QString nothing = loc("ShareNothingInProgress");
    const QString l1 = loc("ShareProgress1"), l2 = loc("ShareProgress2");
    const QString g1 = loc("ShareBadProgress1"), g2 = loc("ShareBadProgress2");
    // The difference is start minus current, here 80.0 - 77.5 = 2.5, with one blank on either side
    // of the number. Kilogram losses and gains are the sentences that do not anchor at the top
    // middle.
    QTest::newRow("kg loss") << "kg" << 80.0 << 77.5 << K::Loss << l1 + " 2.5 " + kKg + " " + l2 << 2.5 << false;
    QTest::newRow("lb loss") << "lb" << 150.0 << 147.5 << K::Loss << l1 + " 2.5 " + kLb + " " + l2 << 2.5 << true;
    QTest::newRow("kg gain") << "kg" << 80.0 << 83.0 << K::Gain << g1 + " 3.0 " + kKg + " " + g2 << 3.0 << false;
    // A gain in pounds joins number and unit, as in "2.5pounds", while the kilogram gain above
    // keeps its blank. The expected text holds this exact spacing.
    QTest::newRow("lb gain, no blank before the unit")
        << "lb" << 150.0 << 152.5 << K::Gain << g1 + " 2.5" + kLb + " " + g2 << 2.5 << true;
    QTest::newRow("no unit is pounds") << "<none>" << 150.0 << 149.0 << K::Loss << l1 + " 1.0 " + kLb + " " + l2 << 1.0
                                       << true;
    // The unit code is matched with its case: "KG" falls through to pounds, in the words, the
    // spacing and the anchoring.
    QTest::newRow("only exactly kg is kilograms")
        << "KG" << 80.0 << 81.0 << K::Gain << g1 + " 1.0" + kLb + " " + g2 << 1.0 << true;
    // Rounding touches the text alone: the kind stays Loss and the unrounded difference is
    // reported. The expectation repeats the subtraction because 80.0 - 79.96 is not exactly 0.04
    // in binary.
    QTest::newRow("a loss of 0.04 reads 0.0")
        << "kg" << 80.0 << 79.96 << K::Loss << l1 + " 0.0 " + kKg + " " + l2 << 80.0 - 79.96 << false;
    // 300.25 - 145.0 is exactly 155.25 in binary, a tie that goes to the even digit and reads
    // 155.2, while differenceWeight keeps 155.25.
    QTest::newRow("wide numbers are not padded")
        << "lb" << 300.25 << 145.0 << K::Loss << l1 + " 155.2 " + kLb + " " + l2 << 155.25 << true;
    // With nothing to report the sheet points at the top middle in kilograms too, so the unit
    // decides the anchor only for a loss or a gain.
    QTest::newRow("kg no change") << "kg" << 80.0 << 80.0 << K::NoChange << nothing << -1.0 << true;
    QTest::newRow("lb no change") << "lb" << 150.0 << 150.0 << K::NoChange << nothing << -1.0 << true;
    // A current weight of 0.0 means no weighing yet. It must not be taken for a loss of the whole
    // 80 kg.
    QTest::newRow("kg nothing recorded") << "kg" << 80.0 << 0.0 << K::NothingRecorded << nothing << -1.0 << true;
    QTest::newRow("lb nothing recorded") << "lb" << 150.0 << 0.0 << K::NothingRecorded << nothing << -1.0 << true;
  }

  void sentences() {
    QFETCH(QString, measure);
    QFETCH(double, start);
    QFETCH(double, current);
    QFETCH(ShareText::Kind, kind);
    QFETCH(QString, text);
    QFETCH(double, difference);
    QFETCH(bool, topMiddle);
    ShareText::Input input;
    input.recordedWeight = current;
    input.originalWeight = start;
    if (measure != "<none>") input.measure = measure;
    input.measureKg = kKg;
    input.measureLb = kLb;

    const ShareText::Result result = ShareText::compose(input);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
    QCOMPARE(result.anchorsAtTopMiddle, topMiddle);
    // The 0.0 that was passed in must not come back as a weight to write, so the field has to be
    // empty rather than zero.
    if (kind == ShareText::Kind::NothingRecorded) {
      QVERIFY(!result.currentWeight);
    } else {
      QCOMPARE(result.currentWeight, std::optional<double>(current));
    }
    // A negative expectation marks the rows where the share leaves the difference alone. Real
    // differences are sizes without a sign, so -1 cannot clash with one.
    if (difference < 0) {
      QVERIFY(!result.differenceWeight);
    } else {
      // Checked before the dereference below, which is undefined on an empty optional.
      QVERIFY(result.differenceWeight);
      QCOMPARE(*result.differenceWeight, difference);
    }
  }

  void missingWeightsHaveNothingToReport() {
    ShareText::Input noCurrent;
    noCurrent.originalWeight = 80.0;
    noCurrent.measure = "kg";
    QCOMPARE(ShareText::compose(noCurrent).text, loc("ShareNothingInProgress"));
    QVERIFY(!ShareText::compose(noCurrent).currentWeight);

    ShareText::Input noStart;
    // Only the current weight is known. Treating the missing start as zero would report a gain of
    // 77 kg; the result must be NoChange with no difference.
    noStart.recordedWeight = 77.0;
    noStart.measure = "kg";
    const ShareText::Result result = ShareText::compose(noStart);
    QCOMPARE(result.kind, ShareText::Kind::NoChange);
    QCOMPARE(result.text, loc("ShareNothingInProgress"));
    QVERIFY(!result.differenceWeight);
  }

  void tenthsRoundLikePrintf_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("exact") << 2.5 << "2.5";
    QTest::newRow("below a half") << 0.04 << "0.0";
    // 0.25 is exact in binary, so this is a true tie and goes to the even digit, 0.2. Rounding
    // halves upwards would give 0.3.
    QTest::newRow("a tie of the exact value") << 0.25 << "0.2";
    QTest::newRow("just below a tie in binary") << 0.35 << "0.3";  // 0.34999...
    QTest::newRow("carry into the units") << 9.96 << "10.0";
    QTest::newRow("no sign") << -1.5 << "1.5";
  }

  void tenthsRoundLikePrintf() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ShareText::tenths(value), text);
    char printed[64];
    // The literal column fixes the expected text and this second check compares with printf
    // itself. The sign is removed first because tenths drops it. The width of 3 adds no padding,
    // since the shortest result, such as "0.0", already has three characters.
    std::snprintf(printed, sizeof printed, "%3.1f", std::fabs(value));
    QCOMPARE(ShareText::tenths(value), QString::fromLatin1(printed));
  }

  // ---- from the progress screen's share button ----------------------------------------------

  void theScreenSharesThroughTheSheet_data() {
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<QString>("measure");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("current");  // 0: nothing recorded since the plan began
    QTest::addColumn<ShareSheet::Placement>("placement");
    using P = ShareSheet::Placement;
    QTest::newRow("tablet kg loss: over the screen") << true << "kg" << 80.0 << 77.5 << P::OverSourceView;
    QTest::newRow("tablet kg gain: over the screen") << true << "kg" << 80.0 << 83.0 << P::OverSourceView;
    QTest::newRow("tablet lb loss: top middle") << true << "lb" << 150.0 << 147.5 << P::Popover;
    QTest::newRow("tablet lb gain: top middle") << true << "lb" << 150.0 << 152.5 << P::Popover;
    // A kilogram row that still gets the popover: an unchanged weight overrides the placement that
    // kilograms have for a loss or a gain.
    QTest::newRow("tablet no change: top middle") << true << "kg" << 80.0 << 80.0 << P::Popover;
    QTest::newRow("tablet nothing recorded: top middle") << true << "kg" << 80.0 << 0.0 << P::Popover;
    QTest::newRow("phone kg loss: from the bottom") << false << "kg" << 80.0 << 77.5 << P::BottomSheet;
    QTest::newRow("phone lb gain: from the bottom") << false << "lb" << 150.0 << 152.5 << P::BottomSheet;
  }

  void theScreenSharesThroughTheSheet() {
    QFETCH(bool, tablet);
    QFETCH(QString, measure);
    QFETCH(double, start);
    QFETCH(double, current);
    QFETCH(ShareSheet::Placement, placement);
    TestEnvironment env;
    // Set before the screen is built, so that the screen and its sheet both see the tablet idiom.
    if (tablet) Device::setIdiom(Device::Idiom::Tablet);
    AppHandler& app = AppHandler::shared();
    app.Weight = start;
    app.saveWeight();
    // For the row with nothing recorded the start weight is stored here and the 0.0 goes into
    // memory only after the screen has loaded. Store and memory then disagree, so a share that
    // saved the weight would change the snapshot from 80.0 to 0.0.
    app.CurrentWeight = current == 0.0 ? start : current;
    app.saveCurrentWeight();
    app.Measure = measure;
    app.saveMeasure();
    auto* screen = new Progress;
    Window* window = TestEnvironment::showInWindow(screen);
    window->resize(tablet ? QSize(1024, 768) : QSize(375, 667));
    TestEnvironment::advance(0);
    // A plan just created: its first load has not yet seen a weight.
    if (current == 0.0) app.CurrentWeight = 0.0;

    // Copies every key with its value, so an added, removed or changed key all make the comparison
    // at the end fail.
    const auto stored = [] {
      QMap<QString, QVariant> values;
      for (const QString& key : SettingsStore::standard().keys()) values[key] = SettingsStore::standard().object(key);
      return values;
    };
    // Taken after the screen has loaded and just before the click, so anything written while
    // loading is not blamed on sharing.
    const auto before = stored();
    QAbstractButton* share = screen->outlet<QAbstractButton>("shareButtonOutlet");
    // A disabled button ignores click(), so this tells a dead button apart from a sheet that
    // failed to open.
    QVERIFY(share->isVisible() && share->isEnabled());
    QVERIFY(!share->accessibleName().isEmpty());
    share->click();
    TestEnvironment::advance(300);

    // The cast gives null when some other screen is on top, hence the check before the sheet is
    // used.
    auto* sheet = qobject_cast<ShareSheet*>(window->topScreen());
    QVERIFY(sheet);
    // The same weights as the screen holds, but with the unit words of the string table, which the
    // real screen shows.
    ShareText::Input input;
    input.recordedWeight = current;
    input.originalWeight = start;
    input.measure = measure;
    input.measureKg = loc("MeasureKg");
    input.measureLb = loc("MeasureLb");
    QCOMPARE(sheet->activityItems(), QStringList{ShareText::compose(input).text});
    // The lists are compared in order, so both the members and their sequence are fixed.
    QCOMPARE(sheet->excludedActivityTypes(), (QStringList{ShareSheet::AssignToContact, ShareSheet::MarkupAsPdf,
                                                          ShareSheet::OpenInBooks, ShareSheet::AirDrop}));
    QCOMPARE(sheet->placement(), placement);
    if (tablet) {
      QCOMPARE(sheet->popoverPresentation()->sourceView(), screen);
      if (placement == ShareSheet::Placement::Popover) {
        // The anchor is a rectangle without size, half the screen's width across and 30 down. On a
        // screen 1024 wide that is the point (512, 30).
        QCOMPARE(*sheet->popoverPresentation()->sourceRect(), QRectF(screen->width() / 2.0, 30, 0, 0));
        // Sheet and screen each count from their own origin, so both points are mapped to the
        // window before they are compared.
        QCOMPARE(sheet->mapTo(window, sheet->anchorPoint()), screen->mapTo(window, QPoint(screen->width() / 2, 30)));
      } else {
        // Without a rectangle the source view alone places the sheet, which is the over-the-screen
        // case.
        QVERIFY(!sheet->popoverPresentation()->sourceRect());
      }
    } else {
      QVERIFY(!sheet->popoverPresentation());
    }
    // Sharing saves nothing, and a plan just created keeps its 0.0.
    QCOMPARE(stored(), before);
    if (current == 0.0) QCOMPARE(app.CurrentWeight, std::optional<double>(0.0));
  }
};

QTEST_MAIN(TestShareText)
#include "tst_sharetext.moc"
