// One instance per user. The message between two starts is read whole and
// checked: a table of malformed, oversized, wrong-version and unknown
// messages, each refused by the reader and, sent over the real socket, left
// unanswered, logged and never acted on. The socket is its user's only; a
// stalled peer is dropped; a later start brings the app back from the
// background. In child processes: a second start hands over and ends with
// status 0 while only the first one's list reaches the file, two starts at
// once make one instance, and a crashed instance does not block the next.
#include <signal.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QtEndian>
#include <QtTest>

#include "AppDelegate.h"
#include "ChildApp.h"
#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "DailyTools/ToDo.h"
#include "Desktop/InstanceMessage.h"
#include "Desktop/SingleInstance.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

using Status = InstanceMessage::Reading::Status;

namespace {

// Each blocking wait in the tests has this limit, so a lost signal fails a test after ten seconds
// instead of hanging it.
constexpr int kWaitMs = 10'000;

// Builds a frame by hand instead of through encode(), so a test can wrap a payload or a version
// that the encoder would not produce. The layout is four letters, one version byte and a four-byte
// big-endian payload length, nine bytes in all, then the payload. An empty payload gives those
// nine bytes with length 0.
QByteArray frame(const QByteArray& payload, quint8 version = InstanceMessage::kVersion) {
  QByteArray bytes("INST");
  bytes.append(char(version));
  char length[4];
  qToBigEndian(quint32(payload.size()), length);
  bytes.append(length, 4);
  return bytes + payload;
}

// Gives only the nine bytes before a payload, with a length of the caller's choice, so the
// declared size can differ from what follows.
QByteArray header(quint32 declaredLength) {
  QByteArray bytes("INST\x01", 5);
  char length[4];
  qToBigEndian(declaredLength, length);
  return bytes + QByteArray(length, 4);
}

// A peer on the channel, in this process: sends its bytes and collects
// whatever comes back until the other side closes.
struct Peer {
  QLocalSocket socket;
  QByteArray answer;

  // The socket and the channel it talks to share one thread, so bytes move between them only while
  // an event loop runs. The lambda holds this, so a Peer must stay where it was built.
  explicit Peer(const QString& path) {
    QObject::connect(&socket, &QLocalSocket::readyRead, [this] { answer += socket.readAll(); });
    socket.connectToServer(path);
  }
  void send(const QByteArray& bytes) {
    socket.write(bytes);
    // Pushes the bytes out at once, as write() alone may leave them in the socket's buffer until
    // the event loop next runs.
    socket.flush();
  }
  // The state is checked first because a close that has already happened emits no second signal,
  // and the spy would wait for it in vain. The wait runs the event loop, which also lets the
  // channel in this process read, answer and close. Returns false when the time runs out.
  bool waitUntilClosed() {
    if (socket.state() == QLocalSocket::UnconnectedState) return true;
    QSignalSpy closed(&socket, &QLocalSocket::disconnected);
    return closed.wait(kWaitMs);
  }
};

}  // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<QTemporaryDir> folders;
  std::unique_ptr<AppDelegate> delegate;

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    folders = std::make_unique<QTemporaryDir>();
    // The tests look for the socket and lock in XDG_RUNTIME_DIR, so this has to come before the
    // first claim and before a child process starts. A new folder for each test lets the same
    // channel name be claimed as First again.
    ChildApp::isolateRuntime(folders->path());
  }
  // The delegate goes while the environment it was used in still stands, and the folder goes last,
  // once nothing in this process needs it.
  void cleanup() {
    delegate.reset();
    env.reset();
    folders.reset();
  }

  // The arguments cover what a careless encoding would lose: an empty string, a space inside one
  // argument, an equals sign and letters outside ASCII. The loop then cuts the frame at each
  // length from 0 to one byte short, and each cut must be Incomplete, since Refused would drop a
  // peer whose bytes merely come in two parts.
  void aRequestReadsBackWhole() {
    const QStringList arguments{"--tablet", "", "two words", "--action=ToDoAction", "päivää ✓"};
    const QByteArray bytes = InstanceMessage::open(arguments).encode();
    QVERIFY(bytes.size() < InstanceMessage::kMaxFrameSize);
    const InstanceMessage::Reading whole = InstanceMessage::read(bytes);
    QCOMPARE(whole.status, Status::Complete);
    QCOMPARE(whole.message->kind, InstanceMessage::Kind::Open);
    QCOMPARE(whole.message->arguments, arguments);
    // Bytes arrive in pieces: every part of a request may still become one.
    for (int size = 0; size < bytes.size(); ++size)
      QVERIFY2(InstanceMessage::read(bytes.left(size)).status == Status::Incomplete, qPrintable(QString::number(size)));
    const InstanceMessage::Reading answer = InstanceMessage::read(InstanceMessage::accepted().encode());
    QCOMPARE(answer.status, Status::Complete);
    QCOMPARE(answer.message->kind, InstanceMessage::Kind::Accepted);
  }

  // Each row breaks one rule and keeps the rest as valid as it can, so a refusal points to that
  // rule. The rows are used twice, by the reader alone and over the socket.
  void refusedMessages_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray valid = InstanceMessage::open({"--tablet"}).encode();
    // One argument over the limit, built by repeating the same text. The row goes through
    // encode(), so the limit has to hold in the reader.
    const QStringList tooMany(InstanceMessage::kMaxArguments + 1, "--tablet");
    QTest::newRow("another protocol") << QByteArray("GET / HTTP/1.1\r\n\r\n");
    QTest::newRow("a stranger's first byte") << QByteArray("{");
    QTest::newRow("a later version") << frame(R"({"kind":"open","arguments":[]})", 2);
    QTest::newRow("version 0") << frame(R"({"kind":"open","arguments":[]})", 0);
    // One byte over the limit with no payload at all. The reader must refuse on the nine bytes it
    // has, because Incomplete would mean waiting for a payload it can never accept.
    QTest::newRow("oversized, declared") << header(InstanceMessage::kMaxPayloadSize + 1);
    // The largest length four bytes can hold, 4294967295. Read as a signed 32-bit number it would
    // be -1 and pass a plain "not too large" check.
    QTest::newRow("oversized, huge") << header(0xFFFFFFFFu) + QByteArray(4096, 'x');
    // A connection carries one message, so even a single byte after a valid frame spoils it. The
    // next row shows that a second valid frame is no exception.
    QTest::newRow("bytes after the message") << valid + "x";
    QTest::newRow("two messages at once") << valid + valid;
    QTest::newRow("empty payload") << frame("");
    QTest::newRow("not JSON") << frame("--tablet");
    QTest::newRow("not UTF-8") << frame("{\"kind\":\"open\",\"arguments\":[\"\xff\xfe\"]}");
    QTest::newRow("truncated JSON") << frame(R"({"kind":"open","arguments":[)");
    QTest::newRow("a list, not an object") << frame(R"(["open"])");
    QTest::newRow("no kind") << frame(R"({"arguments":[]})");
    QTest::newRow("kind not text") << frame(R"({"kind":1,"arguments":[]})");
    QTest::newRow("unknown kind") << frame(R"({"kind":"quit","arguments":[]})");
    // The kind and the arguments are valid here, so only the extra field can cause the refusal.
    QTest::newRow("unknown field") << frame(R"({"kind":"open","arguments":[],"exec":"rm -rf ~"})");
    QTest::newRow("no arguments") << frame(R"({"kind":"open"})");
    QTest::newRow("arguments not a list") << frame(R"({"kind":"open","arguments":"--tablet"})");
    QTest::newRow("an argument not text") << frame(R"({"kind":"open","arguments":["--tablet",7]})");
    QTest::newRow("too many arguments") << InstanceMessage::open(tooMany).encode();
    // Well formed, so the reader may accept it as Complete. It is the channel that must turn it
    // down, since only an Open message is a request.
    QTest::newRow("an answer sent as a request") << InstanceMessage::accepted().encode();
  }

  void refusedMessages() {
    QFETCH(QByteArray, bytes);
    const InstanceMessage::Reading reading = InstanceMessage::read(bytes);
    // The status is tested before the message is touched, as a refused reading need not hold one.
    const bool request = reading.status == Status::Complete && reading.message->kind == InstanceMessage::Kind::Open;
    // Two results pass: Refused, or Complete with a kind other than Open. Incomplete fails,
    // because on a live socket it would keep the peer waiting until the timeout.
    QVERIFY2(reading.status == Status::Refused || (reading.status == Status::Complete && !request),
             "read as a request");
    if (reading.status == Status::Refused) QVERIFY(!reading.reason.isEmpty());

    // The same bytes on the running channel: logged, unanswered, not acted on.
    SingleInstance channel("test.channel");
    QCOMPARE(channel.claim({}), SingleInstance::Claim::First);
    QSignalSpy received(&channel, &SingleInstance::received);
    // Registered before the bytes are sent. It also works as a check, since a test fails when a
    // message it was told to ignore never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SingleInstance: refused a message: "));
    Peer peer(channel.socketPath());
    QVERIFY(peer.socket.waitForConnected(kWaitMs));
    peer.send(bytes);
    QVERIFY(peer.waitUntilClosed());
    // Read only after the close, when no more bytes can arrive, so an empty answer means that
    // nothing was sent back.
    QCOMPARE(peer.answer, QByteArray());
    QCOMPARE(received.count(), 0);
  }

  // The good case beside the refusals: the arguments come out through received() in their order,
  // and the peer has a whole Accepted frame by the time the channel closes the connection.
  void aCheckedRequestIsAnsweredAndHandedOn() {
    SingleInstance channel("test.channel");
    QCOMPARE(channel.claim({}), SingleInstance::Claim::First);
    QSignalSpy received(&channel, &SingleInstance::received);
    Peer peer(channel.socketPath());
    peer.send(InstanceMessage::open({"--tablet", "--action=ToDoAction"}).encode());
    QVERIFY(peer.waitUntilClosed());
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), (QStringList{"--tablet", "--action=ToDoAction"}));
    const InstanceMessage::Reading answer = InstanceMessage::read(peer.answer);
    QCOMPARE(answer.status, Status::Complete);
    QCOMPARE(answer.message->kind, InstanceMessage::Kind::Accepted);
  }

  void aStalledPeerIsDropped() {
    SingleInstance channel("test.channel");
    QCOMPARE(channel.claim({}), SingleInstance::Claim::First);
    QSignalSpy received(&channel, &SingleInstance::received);
    Peer peer(channel.socketPath());
    // Twelve bytes are the nine before the payload and three of the payload, so the reader has a
    // valid start and must wait for more.
    peer.send(InstanceMessage::open({"--tablet"}).encode().left(12));
    // Once the channel holds the connection, the peer has its time and no more.
    QTRY_COMPARE_WITH_TIMEOUT(channel.findChildren<QLocalSocket*>().size(), 1, kWaitMs);
    // Tests both sides of the limit: one millisecond before it the peer is still connected, and
    // the next millisecond drops it. The time is the test clock's, so nothing really waits.
    TestEnvironment::advance(SingleInstance::kReadTimeoutMs - 1);
    QCOMPARE(peer.socket.state(), QLocalSocket::ConnectedState);
    QTest::ignoreMessage(QtWarningMsg, "SingleInstance: refused a message: no whole message in time");
    TestEnvironment::advance(1);
    QVERIFY(peer.waitUntilClosed());
    QCOMPARE(received.count(), 0);
  }

  void theChannelIsItsUsersOnly() {
    SingleInstance channel(Bundle::identifier());
    QCOMPARE(channel.claim({}), SingleInstance::Claim::First);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QCOMPARE(QFileInfo(channel.socketPath()).absolutePath(), runtime);
    QCOMPARE(QFileInfo(channel.lockPath()).absolutePath(), runtime);
    QVERIFY(QFileInfo::exists(channel.lockPath()));
    // All the bits for group and others. The mask below leaves out the owner's own bits, which the
    // test does not fix, and the result must be empty.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(channel.socketPath()).permissions() & others, QFile::Permissions());
    QVERIFY(QFileInfo(channel.socketPath()).ownerId() == ::geteuid());
    // Stopping takes the socket file away, so a later start finds no dead address there.
    channel.stopListening();
    QVERIFY(!QFileInfo::exists(channel.socketPath()));
  }

  void aLaterStartBringsTheAppBackFromTheBackground() {
    // The delegate is set before launch(), which needs it to make the window used below. The claim
    // comes after that, and an empty result means this process is the first instance and goes on.
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    QCOMPARE(Application::shared().claimSingleInstance({"vexor"}), std::nullopt);
    Window* window = delegate->window();
    window->showMinimized();
    QCOMPARE(Application::shared().state(), Application::State::Background);
    // Capture begins once the app is in the background, so the list checked below holds only what
    // the return to the foreground prints.
    Console::startCapture();

    QSignalSpy launchedAgain(&Application::shared(), &Application::launchedAgain);
    // The temporary SingleInstance only works out the path. It never calls claim(), so it does not
    // compete with the application's own channel.
    Peer peer(SingleInstance(Bundle::identifier()).socketPath());
    peer.send(InstanceMessage::open({"--action=ToDoAction"}).encode());
    QVERIFY(launchedAgain.wait(kWaitMs));
    QCOMPARE(launchedAgain.first().first().toStringList(), QStringList{"--action=ToDoAction"});
    QVERIFY(!window->isMinimized());
    QCOMPARE(Application::shared().state(), Application::State::Active);
    QCOMPARE(Console::captured(), QStringList{"Background task Ended"});
    // The return must also end the background task that minimising began, or it would stay open
    // while the app is active.
    QCOMPARE(Application::shared().openBackgroundTasks(), QStringList());
  }

  void aSecondStartHandsOverAndEnds() {
    ChildApp::storePlan();
    ChildApp first(VEXOR_TODO_CHILD, {"--add", "From the first"});
    // Waiting for "ready" settles who is first. Without it the second process could win the claim
    // and the roles would be swapped.
    QVERIFY2(first.waitForLine("ready"), first.transcript().constData());
    // The shipped binary, with an option nobody knows yet.
    ChildApp second(VEXOR_BINARY, {"--tablet", "--no-such-option"});
    QVERIFY2(second.waitForExit(), second.transcript().constData());
    QVERIFY2(second.exitedWith(0), second.transcript().constData());
    // The arguments arrive in their order, the unknown option included, so the second start passes
    // on what it does not understand instead of failing on it.
    QVERIFY2(first.waitForLine("launched again: --tablet --no-such-option"), first.transcript().constData());
    QVERIFY(first.isRunning());

    // SIGTERM is expected to end the app in an orderly way, with status 0 and its list written.
    // Only then is the file read, so no half-done write can be seen.
    first.sendSignal(SIGTERM);
    QVERIFY2(first.waitForExit(), first.transcript().constData());
    QVERIFY(first.exitedWith(0));
    QCOMPARE(ChildApp::storedToDoTitles(), QStringList{"From the first"});
  }

  // Either process may win, so the test first finds out which one did and then names them by role.
  // Comparing the two results with != demands exactly one "ready": two winners fail, and so does a
  // start where both give up.
  void twoStartsAtOnceMakeOneInstance() {
    ChildApp::storePlan();
    ChildApp a(VEXOR_TODO_CHILD, {"--add", "From A"});
    ChildApp b(VEXOR_TODO_CHILD, {"--add", "From B"});
    const bool aRuns = a.waitForLine("ready");
    const bool bRuns = b.waitForLine("ready");
    QVERIFY2(aRuns != bRuns, (a.transcript() + b.transcript()).constData());
    ChildApp& running = aRuns ? a : b;
    ChildApp& handedOver = aRuns ? b : a;
    QVERIFY(handedOver.waitForExit());
    QVERIFY2(handedOver.exitedWith(0), handedOver.transcript().constData());
    // The winner must report the loser's arguments, so the request is not lost even when it comes
    // while the winner is still starting.
    QVERIFY(running.waitForLine("launched again: --add " + QString(aRuns ? "From B" : "From A")));

    running.sendSignal(SIGTERM);
    QVERIFY(running.waitForExit());
    QVERIFY(running.exitedWith(0));
    QCOMPARE(ChildApp::storedToDoTitles(), QStringList{aRuns ? "From A" : "From B"});
  }

  void aCrashedInstanceDoesNotBlockTheNext() {
    ChildApp::storePlan();
    ChildApp crashed(VEXOR_TODO_CHILD, {"--add", "Lost"});
    QVERIFY2(crashed.waitForLine("ready"), crashed.transcript().constData());
    // SIGKILL cannot be caught, so no cleanup runs and the list is not saved. That is what leaves
    // the lock and the socket file behind.
    crashed.sendSignal(SIGKILL);
    QVERIFY(crashed.waitForExit());
    // Used for its paths only and never claimed. The two checks prove that the leftovers exist,
    // without which the rest of the test would show nothing.
    const SingleInstance names(Bundle::identifier());
    QVERIFY(QFileInfo::exists(names.lockPath()));
    QVERIFY(QFileInfo::exists(names.socketPath()));

    ChildApp next(VEXOR_TODO_CHILD, {"--add", "Kept"});
    QVERIFY2(next.waitForLine("ready"), next.transcript().constData());
    next.sendSignal(SIGTERM);
    QVERIFY(next.waitForExit());
    QVERIFY(next.exitedWith(0));
    // "Lost" never reached the file, and the next instance could still claim, run and save its own
    // row.
    QCOMPARE(ChildApp::storedToDoTitles(), QStringList{"Kept"});
  }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
