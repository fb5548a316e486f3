// Plays one sound file, as a phone's audio player does: made for a file
// (which must exist and hold a sound), then prepared, played and stopped.
// Playing never blocks: the media backend works on its own and its errors
// are only logged. In record mode (tests) no media backend is made at all
// and each play is written to a record instead, so nothing needs a sound
// device.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  // A player for the file at url (a file or a resource), or none with
  // *error set when the file is missing, empty or holds no sound we know.
  static std::unique_ptr<SoundPlayer> create(const QUrl& url, QString* error);
  ~SoundPlayer() override;

  QUrl url() const { return url_; }
  // The sound's name: the file name without its folder and extension.
  QString name() const;

  // How often the sound repeats after its first play; 0 plays it once.
  int numberOfLoops() const { return loops_; }
  void setNumberOfLoops(int loops) { loops_ = loops; }
  void prepareToPlay();
  void play();
  void stop();
  bool isPlaying() const { return playing_; }

  // Record mode: on, every play appends the sound's name to the record and
  // no media backend is created.
  static void setRecording(bool on);
  static bool isRecording();
  static QStringList recordedSounds();
  static void clearRecord();

 private:
  explicit SoundPlayer(const QUrl& url);

  QUrl url_;
  int loops_ = 0;
  bool playing_ = false;
  QMediaPlayer* media_ = nullptr;
  QAudioOutput* output_ = nullptr;
};
