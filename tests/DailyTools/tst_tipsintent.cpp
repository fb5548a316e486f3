// The tip intent: the response codes and the integers outside them, the
// response's constructors and its coder, the handler's answer (always a
// success with one of the 13 tips, every tip about equally often), and the
// two ways the desktop reaches the handler: `vexor --tip` with no display and
// no settings, and the session bus, introspectable and callable with gdbus.
#include <QDBusConnection>
#include <QDataStream>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <unordered_set>

#include "Core/Bundle.h"
#include "DailyTools/TipsIntent.h"
#include "DailyTools/TipsIntentBus.h"
#include "DailyTools/TipsIntentHandler.h"
#include "DailyTools/TipsIntentResponse.h"
#include "PrivateBus.h"

// This lets a test table column and QFETCH carry the optional code. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(std::optional<TipsIntentResponseCode>)

namespace {

// These are the 13 permitted answers; the tests compare whole texts against them, whichever way an
// answer arrived.
QStringList tipTexts() {
  QStringList texts;
  for (int n = 1; n <= 13; ++n) texts << Bundle::localized(QStringLiteral("Note%1").arg(n));
  return texts;
}

// Every file and folder under dir, relative to it.
QStringList filesUnder(const QString& dir) {
  QStringList files;
  // Hidden and system entries are included so that a dot folder such as .config is found as well.
  // Leaving out dot and dot-dot keeps an empty folder's result empty.
  QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(dir).relativeFilePath(it.next());
  return files;
}

// Waits for a child while this process's own event loop keeps running, so
// an object this process offers on the bus can answer it.
bool finishes(QProcess& process, int ms = 60'000) {
  // A process that has already ended will not send finished again, so without this check the loop
  // would sit out the whole timeout.
  if (process.state() == QProcess::NotRunning) return true;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // The loop ends at whichever comes first, the child's end or the timeout. The state read
  // afterwards tells them apart, and a child still running gives false.
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return process.state() == QProcess::NotRunning;
}

// gdbus's text for the answer: (4, 'success', '<tip>'); our tips hold no quote.
std::optional<QString> tipInGdbusAnswer(const QString& output) {
  // The pattern is tied to both ends and to code 4, so (4, 'success', 'Walk.') yields Walk. while
  // an answer with another code, or with text around it, yields nothing.
  static const QRegularExpression answer(QStringLiteral(R"(^\(4, 'success', '([^']*)'\)$)"));
  const QRegularExpressionMatch match = answer.match(output.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

}  // namespace

// The first tests call the codes, the response and the handler directly. The later ones start
// child processes, either the app itself or gdbus against a private bus, and hold what comes back
// against the same 13 tips.
class TestTipsIntent : public QObject {
  Q_OBJECT

 private slots:
  void responseCodesFromIntegers_data() {
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<std::optional<TipsIntentResponseCode>>("code");
    QTest::addColumn<QString>("name");
    using C = TipsIntentResponseCode;
    QTest::newRow("0") << qint64(0) << std::optional(C::Unspecified) << "unspecified";
    QTest::newRow("1") << qint64(1) << std::optional(C::Ready) << "ready";
    QTest::newRow("2") << qint64(2) << std::optional(C::ContinueInApp) << "continueInApp";
    QTest::newRow("3") << qint64(3) << std::optional(C::InProgress) << "inProgress";
    QTest::newRow("4 success") << qint64(4) << std::optional(C::Success) << "success";
    QTest::newRow("5") << qint64(5) << std::optional(C::Failure) << "failure";
    QTest::newRow("6") << qint64(6) << std::optional(C::FailureRequiringAppLaunch) << "failureRequiringAppLaunch";
    // The rows from here on hold integers with no code, for which the conversion must return an
    // empty optional. Their name column is not used.
    const std::optional<C> none;
    QTest::newRow("7") << qint64(7) << none << "";
    QTest::newRow("-1") << qint64(-1) << none << "";
    // This is 4294967300, whose low 32 bits are 4. A conversion that narrowed it to 32 bits would
    // wrongly report success. The cast comes before the shift because shifting a 32-bit 1 by 32 is
    // undefined.
    QTest::newRow("2^32 + 4") << (qint64(1) << 32) + 4 << none << "";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << none << "";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << none << "";
  }

  void responseCodesFromIntegers() {
    QFETCH(qint64, raw);
    QFETCH(std::optional<TipsIntentResponseCode>, code);
    QFETCH(QString, name);
    QCOMPARE(tipsIntentResponseCode(raw), code);
    if (!code) return;
    // Converting back must give the starting integer, so two codes cannot have been swapped in the
    // conversion.
    QCOMPARE(qint64(*code), raw);
    QCOMPARE(tipsIntentResponseCodeName(*code), name);
  }

  void codesCompareAndHashByTheirInteger() {
    std::unordered_set<TipsIntentResponseCode> codes;
    // Five insertions hold three different integers, 0, 4 and 6. The repeated 4 and 0 must fall
    // together, which needs equality and hash to agree.
    for (qint64 raw : {4, 0, 4, 6, 0}) codes.insert(*tipsIntentResponseCode(raw));
    QCOMPARE(codes.size(), size_t(3));
    QVERIFY(*tipsIntentResponseCode(4) == TipsIntentResponseCode::Success);
    QVERIFY(TipsIntentResponseCode::Ready < TipsIntentResponseCode::Success);
  }

  void theResponsesConstructors() {
    const TipsIntentResponse plain;
    QCOMPARE(plain.code(), TipsIntentResponseCode::Unspecified);
    QCOMPARE(plain.randomTip(), std::nullopt);
    QCOMPARE(plain.userActivity(), std::nullopt);

    const UserActivity activity{"app.vexor.Vexor.tips", {{"row", 3}}};
    const TipsIntentResponse withCode(TipsIntentResponseCode::ContinueInApp, activity);
    QCOMPARE(withCode.code(), TipsIntentResponseCode::ContinueInApp);
    QCOMPARE(withCode.userActivity(), std::optional(activity));
    QCOMPARE(withCode.randomTip(), std::nullopt);

    const TipsIntentResponse success = TipsIntentResponse::successIntentResponseWithRandomTip("Drink water.");
    QCOMPARE(success.code(), TipsIntentResponseCode::Success);
    QCOMPARE(success.codeValue(), qint64(4));
    QCOMPARE(success.userActivity(), std::nullopt);
    QCOMPARE(success.randomTip(), std::optional<QString>("Drink water."));

    // The tip is the response's own copy.
    QString tip = "Walk.";
    TipsIntentResponse response;
    response.setRandomTip(tip);
    // QString shares its data until one copy is changed, so appending here alters the local string
    // and leaves the response with Walk. alone.
    tip += " Daily.";
    QCOMPARE(response.randomTip(), std::optional<QString>("Walk."));
    response.setRandomTip(std::nullopt);
    QCOMPARE(response.randomTip(), std::nullopt);
  }

  void aDecodedResponseHasCodeZero() {
    // The code is set to Success before encoding, so finding Unspecified after decoding shows that
    // the code does not travel with the tip and the activity.
    TipsIntentResponse sent(TipsIntentResponseCode::Success, UserActivity{"app.vexor.Vexor.tips", {}});
    sent.setRandomTip("Sleep well.");
    QByteArray bytes;
    {
      // The writing stream lives in its own block, so it is gone before the bytes are read back or
      // shortened.
      QDataStream out(&bytes, QIODevice::WriteOnly);
      sent.encode(out);
    }
    QDataStream in(bytes);
    const TipsIntentResponse decoded(in);
    QCOMPARE(decoded.code(), TipsIntentResponseCode::Unspecified);
    QCOMPARE(decoded.randomTip(), std::optional<QString>("Sleep well."));
    QCOMPARE(decoded.userActivity(), sent.userActivity());

    // A coder cut short gives a plain response, not half of one.
    QDataStream cut(bytes.left(bytes.size() - 3));
    const TipsIntentResponse partial(cut);
    QCOMPARE(partial.code(), TipsIntentResponseCode::Unspecified);
    QCOMPARE(partial.randomTip(), std::nullopt);
    QCOMPARE(partial.userActivity(), std::nullopt);
  }

  void theHandlerAlwaysAnswersWithATip() {
    const QStringList texts = tipTexts();
    TipsIntentHandler handler;
    const TipsIntent intent;
    // The choice is random, so one good answer proves little; 200 rounds make a wrong text or a
    // missing tip likely to show.
    for (int i = 0; i < 200; ++i) {
      int calls = 0;
      // The callback holds the local counter by reference, which is sound because the answer comes
      // before handleTips returns. A check that fails inside leaves just the callback, yet still
      // marks the test as failed.
      handler.handleTips(intent, [&](const TipsIntentResponse& response) {
        ++calls;
        QCOMPARE(response.code(), TipsIntentResponseCode::Success);
        QCOMPARE(response.userActivity(), std::nullopt);
        QVERIFY(response.randomTip());
        QVERIFY2(texts.contains(*response.randomTip()), qPrintable(*response.randomTip()));
      });
      QCOMPARE(calls, 1);  // once, before the call returns
    }
  }

  void everyTipComesAboutEquallyOften() {
    // 2,000 answers per tip expected. The bound is the chi-squared value
    // with 12 degrees of freedom that a fair choice exceeds about once in a
    // billion runs, so the test does not flake; a bias of a few percent on
    // one tip, or a tip never chosen, lands far above it.
    constexpr int kPerTip = 2000;
    constexpr int kAnswers = 13 * kPerTip;
    constexpr double kBound = 70.0;
    const QStringList texts = tipTexts();
    std::array<int, 13> counts{};
    TipsIntentHandler handler;
    for (int i = 0; i < kAnswers; ++i)
      handler.handleTips(TipsIntent(), [&](const TipsIntentResponse& response) {
        // An answer without a tip becomes an empty string, which is not among the texts and is not
        // counted. The total then falls short of kAnswers and fails below.
        const qsizetype index = texts.indexOf(response.randomTip().value_or(QString()));
        if (index >= 0) ++counts[size_t(index)];
      });
    double chiSquared = 0;
    int total = 0;
    for (int count : counts) {
      QVERIFY(count > 0);
      total += count;
      // Each tip adds its squared distance from 2000, divided by 2000: a count of 2040 adds 1600 /
      // 2000 = 0.8. Without the cast to double, integer division would make that 0 and hide small
      // differences.
      chiSquared += double(count - kPerTip) * (count - kPerTip) / kPerTip;
    }
    QCOMPARE(total, kAnswers);
    QVERIFY2(chiSquared < kBound, qPrintable(QString::number(chiSquared)));
  }

  void theCommandLineAnswersWithoutADisplayOrSettings_data() {
    QTest::addColumn<QString>("platform");
    // An empty value means that QT_QPA_PLATFORM stays unset for this row.
    QTest::newRow("no platform named") << QString();
    // A Qt GUI application stops at startup when its platform plugin cannot be found, so a clean
    // exit here shows that the option is answered without one.
    QTest::newRow("a platform that does not exist") << "no-such-platform";
  }

  void theCommandLineAnswersWithoutADisplayOrSettings() {
    QFETCH(QString, platform);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The names are removed from a copy handed to the child, so this process's own environment
    // stays as it was.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
      env.remove(name);
    if (!platform.isEmpty()) env.insert("QT_QPA_PLATFORM", platform);
    env.insert("HOME", home.path());
    // The four folders are named but not created. If the program made one of them, or a file
    // inside, it would turn up in the listing at the end.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      env.insert(name, home.path() + "/" + name);
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");

    QProcess vexor;
    vexor.setProcessEnvironment(env);
    vexor.start(VEXOR_BINARY, {"--tip"});
    // Blocking is fine here, since this child needs no answer from the test process.
    QVERIFY(vexor.waitForFinished(60'000));
    // The exit code means something only after a normal exit, so the exit status is checked first.
    QCOMPARE(vexor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vexor.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(vexor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("success: "), qPrintable(lines.first()));
    // The prefix "success: " is 9 characters long, so mid(9) leaves exactly the tip.
    QVERIFY2(tipTexts().contains(lines.first().mid(9)), qPrintable(lines.first()));
    // No settings file, nor anything else, under the fresh home.
    QCOMPARE(filesUnder(home.path()), QStringList{});
  }

  void theBusOffersTheHandlerToGdbus() {
    PrivateBus bus;
    if (bus.address().isEmpty()) QSKIP("dbus-daemon is not installed; the bus cannot be tested");
    const QString gdbus = QStandardPaths::findExecutable("gdbus");
    if (gdbus.isEmpty()) QSKIP("gdbus (libglib2.0-bin) is not installed");
    // The name given here is how Qt keeps the connection, and the same name closes it at the end
    // of the test.
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), "tips-test");
    QVERIFY(connection.isConnected());
    TipsIntentBus offered;
    QVERIFY(offered.offer(connection));

    QProcess introspect;
    introspect.setProcessEnvironment(bus.environment());
    introspect.start(gdbus, {"introspect", "--session", "--dest", TipsIntentBus::serviceName(), "--object-path",
                             TipsIntentBus::objectPath()});
    // The object gdbus asks about lives in this process and answers from its event loop. Blocking
    // in waitForFinished would leave the request unanswered until the time ran out.
    QVERIFY(finishes(introspect));
    const QString description = QString::fromUtf8(introspect.readAllStandardOutput());
    QVERIFY2(description.contains("interface app.vexor.Vexor.Tips"), qPrintable(description));
    // The signature is checked in three pieces because gdbus may spread the arguments over several
    // lines. Their order, an integer and two strings, is the one tipInGdbusAnswer expects.
    QVERIFY2(description.contains("HandleTips(out i code,"), qPrintable(description));
    QVERIFY(description.contains("out s codeName,"));
    QVERIFY(description.contains("out s randomTip)"));

    QProcess call;
    call.setProcessEnvironment(bus.environment());
    call.start(gdbus, {"call", "--session", "--dest", TipsIntentBus::serviceName(), "--object-path",
                       TipsIntentBus::objectPath(), "--method", TipsIntentBus::interfaceName() + ".HandleTips"});
    QVERIFY(finishes(call));
    QCOMPARE(call.exitCode(), 0);
    const auto tip = tipInGdbusAnswer(QString::fromUtf8(call.readAllStandardOutput()));
    QVERIFY(tip);
    QVERIFY(tipTexts().contains(*tip));

    // A second instance finds the name taken and runs on without it.
    QDBusConnection second = QDBusConnection::connectToBus(bus.address(), "tips-test-second");
    TipsIntentBus another;
    QVERIFY(!another.offer(second));
    // An offer that failed must not leave its object behind on the connection.
    QVERIFY(second.objectRegisteredAt(TipsIntentBus::objectPath()) == nullptr);
    QDBusConnection::disconnectFromBus("tips-test-second");
    QDBusConnection::disconnectFromBus("tips-test");
  }

  void noBusIsNoError() {
    // The address is well formed but nothing listens there. Qt then returns a connection that is
    // not open, and the offer has to answer false.
    QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/vexor-test-bus", "tips-no-bus");
    QVERIFY(!none.isConnected());
    TipsIntentBus offered;
    QVERIFY(!offered.offer(none));
    QDBusConnection::disconnectFromBus("tips-no-bus");
  }

  void theRunningAppAnswersOnTheSessionBus() {
    PrivateBus bus;
    if (bus.address().isEmpty()) QSKIP("dbus-daemon is not installed; the bus cannot be tested");
    const QString gdbus = QStandardPaths::findExecutable("gdbus");
    if (gdbus.isEmpty()) QSKIP("gdbus (libglib2.0-bin) is not installed");
    QTemporaryDir home;
    QProcessEnvironment env = bus.environment();
    // The offscreen platform lets the whole app run on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      env.insert(name, home.path() + "/" + name);
    // A runtime folder of its own, so no other instance of the app is found there.
    const QString runtime = home.path() + "/runtime";
    QVERIFY(QDir().mkpath(runtime));
    // A runtime folder is expected to be usable by its owner alone, so the rights of group and
    // others are taken away.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert("XDG_RUNTIME_DIR", runtime);
    QProcess vexor;
    vexor.setProcessEnvironment(env);
    // Without arguments the program starts as the app and keeps running, unlike the run with
    // --tip, which answers and exits.
    vexor.start(VEXOR_BINARY, {});
    QVERIFY(vexor.waitForStarted());

    QProcess wait;
    wait.setProcessEnvironment(env);
    // The app needs time to claim its name, and calling too early would fail. The outer limit of
    // 90 seconds is longer than gdbus's own 60, so a timeout shows as its exit code.
    wait.start(gdbus, {"wait", "--session", "--timeout", "60", TipsIntentBus::serviceName()});
    QVERIFY(wait.waitForFinished(90'000));
    QCOMPARE(wait.exitCode(), 0);

    QProcess call;
    call.setProcessEnvironment(env);
    call.start(gdbus, {"call", "--session", "--dest", TipsIntentBus::serviceName(), "--object-path",
                       TipsIntentBus::objectPath(), "--method", TipsIntentBus::interfaceName() + ".HandleTips"});
    // Here the answer comes from the app's process, so this one may block while it waits.
    QVERIFY(call.waitForFinished(60'000));
    const QString output = QString::fromUtf8(call.readAllStandardOutput());
    const auto tip = tipInGdbusAnswer(output);
    QVERIFY2(tip, qPrintable(output + QString::fromUtf8(call.readAllStandardError())));
    QVERIFY(tipTexts().contains(*tip));

    // The app is asked to quit and given time to do so while its bus and its home folder still
    // exist; both go when the test returns.
    vexor.terminate();
    QVERIFY(vexor.waitForFinished(60'000));
  }
};

// This sets up an application object without a GUI, which gives the bus and the child processes an
// event loop and needs no display.
QTEST_GUILESS_MAIN(TestTipsIntent)
#include "tst_tipsintent.moc"
