// One running instance per user. The first start takes a lock file and
// listens on a local socket, both in the user's runtime directory; a later
// start finds the lock taken, hands its command line to the first over the
// socket and is told to end. The socket is open to the user's own processes
// only, and each peer is checked again when it connects.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Claim {
    First,       // this process is the one instance and listens for later starts
    HandedOver,  // another instance runs and took the command line
    Alone,       // no lock could be made (no runtime directory): runs without the channel
    Failed,      // another instance holds the lock but did not take the command line
  };

  // How long a connection may take to deliver its one message.
  static constexpr int kReadTimeoutMs = 5'000;
  // How long a later start waits for the running instance to answer; the
  // running one may still be in its launch pause.
  static constexpr int kAnswerTimeoutMs = 15'000;
  // How often, and how far apart, a later start tries again while the lock
  // is held but nobody listens yet (the first is just starting or ending).
  static constexpr int kConnectAttempts = 100;
  static constexpr int kConnectPauseMs = 50;

  // name: the channel's name (an app identifier); it names the lock and the
  // socket in the runtime directory.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock and listens, or hands arguments to the instance that
  // holds it. Blocks a later start until it has its answer.
  Claim claim(const QStringList& arguments);
  // Stops taking later starts; the lock stays until this object goes.
  void stopListening();

  QString lockPath() const;
  QString socketPath() const;
  bool isListening() const;

 signals:
  // A later start's command line (without the program), once it is checked.
  void received(const QStringList& arguments);

 private:
  bool listen();
  enum class HandOver { Done, NobodyListens, Failed };
  HandOver handOver(const QStringList& arguments);
  void acceptConnections();
  void serve(QLocalSocket* socket);

  QString name_;
  QString directory_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};
