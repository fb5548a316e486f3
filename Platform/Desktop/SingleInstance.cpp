/*
 * Decides whether this process is the running instance, and carries a later start's command line
 * to the one that is. claim() tries the lock file: the holder listens on the socket, while any
 * other start sends its arguments through handOver() and waits for an acceptance. On the listening
 * side acceptConnections() gives each connection to serve(), which checks the peer, collects one
 * framed message, answers it and emits received(). The lock decides who may own the socket file,
 * so it must be held before listen() and released after stopListening().
 */
#include "Desktop/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <memory>

#include "Core/Clock.h"
#include "Desktop/InstanceMessage.h"

namespace {

using Status = InstanceMessage::Reading::Status;

// The socket's file mode already keeps other users out; the peer's
// credentials say who really connected (root passes any file mode).
bool peerIsThisUser(QLocalSocket* socket) {
  // The kernel supplies these credentials, not the peer's message. A failed query counts as
  // another user.
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == ::geteuid();
}

// abort() drops the connection at once, without waiting for unsent data. Deletion is deferred
// because this can run inside one of the socket's own signals.
void refuse(QLocalSocket* socket, const QString& reason) {
  qWarning("SingleInstance: refused a message: %s", qPrintable(reason));
  socket->abort();
  socket->deleteLater();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name), directory_(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)) {}

// Listening ends here, before the members are destroyed and lock_ lets go of the file. The other
// way round, a new start could take the lock and create its socket while this server was still
// closing on the same path.
SingleInstance::~SingleInstance() { stopListening(); }

QString SingleInstance::lockPath() const { return directory_ + QLatin1Char('/') + name_ + QStringLiteral(".lock"); }
QString SingleInstance::socketPath() const { return directory_ + QLatin1Char('/') + name_ + QStringLiteral(".socket"); }
bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

SingleInstance::Claim SingleInstance::claim(const QStringList& arguments) {
  if (directory_.isEmpty() || !QDir().mkpath(directory_)) {
    qWarning("SingleInstance: no runtime directory; running without the single-instance check");
    return Claim::Alone;
  }
  lock_ = std::make_unique<QLockFile>(lockPath());
  // Stale only when the process that made it is gone, however old it is.
  lock_->setStaleLockTime(0);
  // Every pass tries the lock again before the socket, so a start that waits for an ending
  // instance can still become First. The pauses alone add up to 100 times 50 ms, about 5 seconds.
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    if (lock_->tryLock(0)) {
      // A failed listen() still yields First: the lock is held, so this process remains the one
      // instance, only out of reach.
      if (!listen()) qWarning("SingleInstance: later starts cannot reach this instance");
      return Claim::First;
    }
    // LockFailedError means that another process holds the lock. Other errors mean that the file
    // itself cannot be made, so there is nobody to hand over to.
    if (lock_->error() != QLockFile::LockFailedError) {
      qWarning("SingleInstance: cannot make the lock file %s; running without the single-instance check",
               qPrintable(lockPath()));
      lock_.reset();
      return Claim::Alone;
    }
    // Only NobodyListens is tried again. After Failed the other side may already have the
    // arguments, and another attempt could deliver them twice.
    switch (handOver(arguments)) {
      case HandOver::Done:
        return Claim::HandedOver;
      case HandOver::Failed:
        return Claim::Failed;
      case HandOver::NobodyListens:
        break;
    }
    Clock::instance().sleep(kConnectPauseMs);
  }
  qWarning("SingleInstance: another instance holds %s but does not listen", qPrintable(lockPath()));
  return Claim::Failed;
}

bool SingleInstance::listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // We hold the lock, so a socket file still there was left by an instance
  // that did not end cleanly.
  QLocalServer::removeServer(socketPath());
  if (!server_->listen(socketPath())) {
    qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(socketPath()), qPrintable(server_->errorString()));
    delete server_;
    // Back to null, so isListening() and stopListening() do not touch the deleted server.
    server_ = nullptr;
    return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  return true;
}

void SingleInstance::stopListening() {
  if (!server_) return;
  server_->close();
  delete server_;
  server_ = nullptr;
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(socketPath());
  if (!socket.waitForConnected(kAnswerTimeoutMs)) {
    // Either there is no socket file, or there is one with no process accepting behind it. Both
    // can pass while the lock holder starts or ends, so claim() may try again.
    if (socket.error() == QLocalSocket::ServerNotFoundError || socket.error() == QLocalSocket::ConnectionRefusedError)
      return HandOver::NobodyListens;
    qWarning("SingleInstance: cannot reach the running instance: %s", qPrintable(socket.errorString()));
    return HandOver::Failed;
  }
  // Real time: this waits for another process, and nothing else runs here yet.
  QDeadlineTimer deadline(kAnswerTimeoutMs);
  // Writing and all the reads share one deadline, started after the connection was made. If the
  // write takes 2,000 ms, 13,000 ms remain for the answer.
  socket.write(InstanceMessage::open(arguments).encode());
  socket.waitForBytesWritten(int(deadline.remainingTime()));
  QByteArray answer;
  for (;;) {
    // The total is capped at one byte more than the largest frame: the buffer cannot grow without
    // limit, yet it can show that the peer sent too much.
    answer.append(socket.read(InstanceMessage::kMaxFrameSize + 1 - answer.size()));
    const InstanceMessage::Reading reading = InstanceMessage::read(answer);
    if (reading.status == Status::Complete && reading.message->kind == InstanceMessage::Kind::Accepted)
      return HandOver::Done;
    if (reading.status != Status::Incomplete) {
      qWarning("SingleInstance: the running instance gave an answer that is not one: %s",
               qPrintable(reading.status == Status::Refused ? reading.reason : QStringLiteral("a request")));
      return HandOver::Failed;
    }
    // Everything that had come was read above.
    if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
      qWarning("SingleInstance: the running instance closed the connection without taking the command line");
      return HandOver::Failed;
    }
    // The wait also fails when the peer disconnects. Only a connection that is still up with
    // nothing to read counts as a timeout; otherwise the loop goes round once more to take the
    // last bytes before it judges the closed connection.
    if (!socket.waitForReadyRead(int(deadline.remainingTime())) && socket.state() == QLocalSocket::ConnectedState &&
        socket.bytesAvailable() == 0) {
      qWarning("SingleInstance: the running instance did not answer in time");
      return HandOver::Failed;
    }
  }
}

// One newConnection signal may stand for several waiting connections, so the queue is drained.
void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) serve(socket);
}

void SingleInstance::serve(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  if (!peerIsThisUser(socket)) {
    refuse(socket, QStringLiteral("the peer is another user"));
    return;
  }
  // One message per connection, and it must come whole and soon: a peer that
  // stalls is dropped rather than kept open.
  QPointer<ClockTimer> deadline = Clock::instance().after(
      kReadTimeoutMs, socket, [socket] { refuse(socket, QStringLiteral("no whole message in time")); });
  // Shared because onData is copied into the connection below and may also be called directly;
  // both copies must add to the same bytes.
  auto buffer = std::make_shared<QByteArray>();
  auto onData = [this, socket, buffer, deadline] {
    buffer->append(socket->read(InstanceMessage::kMaxFrameSize + 1 - buffer->size()));
    const InstanceMessage::Reading reading = InstanceMessage::read(*buffer);
    if (reading.status == Status::Incomplete) return;
    // Stopped as soon as the message is decided, so the timeout cannot refuse a socket that has
    // been dealt with. The pointer may be null if the timer is already gone.
    if (deadline) deadline->invalidate();
    QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (reading.status == Status::Refused) return refuse(socket, reading.reason);
    if (reading.message->kind != InstanceMessage::Kind::Open) return refuse(socket, QStringLiteral("not a request"));
    if (socket->bytesAvailable() > 0) return refuse(socket, QStringLiteral("bytes after the message"));
    socket->write(InstanceMessage::accepted().encode());
    // Closes once the answer is written.
    socket->disconnectFromServer();
    // The acceptance is queued before this signal, so it tells the sender that the command line
    // was taken, not that it has been acted on.
    emit received(reading.message->arguments);
  };
  connect(socket, &QLocalSocket::readyRead, this, onData);
  // Bytes that came before readyRead was connected may raise no further signal, so they are
  // handled now.
  if (socket->bytesAvailable() > 0) onData();
}
