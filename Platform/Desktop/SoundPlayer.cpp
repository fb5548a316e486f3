/*
 * Checks a sound file up front, then plays it through a media player that is made only when first
 * needed. create() rejects what cannot be opened or recognised, and play() calls prepareToPlay()
 * itself, so preparing beforehand is optional. Record mode is one switch for the whole process:
 * while it is on, play() notes the name and returns before the backend is touched.
 */
#include "Desktop/SoundPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>

#include "Core/Console.h"

namespace {

struct Record {
  bool on = false;
  QStringList sounds;
};

Record& record() {
  static Record r;
  return r;
}

// A resource such as qrc:/sounds/a.mp3 becomes ":/sounds/a.mp3", the form QFile opens. Other
// schemes give an empty path, which create() reports as not a file.
QString localPath(const QUrl& url) {
  if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
  if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// An MP3 starts with an ID3 tag or with an MPEG audio frame's sync word; a
// RIFF/WAVE or Ogg file is a sound too. Anything else would only fail later,
// inside the backend, where nobody hears of it.
bool looksLikeSound(const QByteArray& head) {
  if (head.startsWith("ID3") || head.startsWith("RIFF") || head.startsWith("OggS")) return true;
  // The sync word is eleven set bits: all of the first byte and the top three of the second. FF FB
  // passes, since FB & E0 is E0; FF 1B does not. The casts matter because char may be signed.
  return head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
}

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::create(const QUrl& url, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::unique_ptr<SoundPlayer>();
  };
  const QString path = localPath(url);
  if (path.isEmpty()) return fail(QStringLiteral("The sound at “%1” is not a file.").arg(url.toString()));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("The file “%1” couldn’t be opened.").arg(QFileInfo(path).fileName()));
  // Four bytes cover the longest signature tested. An empty file gives no bytes and fails here
  // too.
  if (!looksLikeSound(file.read(4)))
    return fail(QStringLiteral("The file “%1” holds no sound that can be played.").arg(QFileInfo(path).fileName()));
  return std::unique_ptr<SoundPlayer>(new SoundPlayer(url));
}

SoundPlayer::SoundPlayer(const QUrl& url) : url_(url) {}

SoundPlayer::~SoundPlayer() { stop(); }

QString SoundPlayer::name() const { return QFileInfo(url_.path()).completeBaseName(); }

void SoundPlayer::prepareToPlay() {
  // A second call keeps the existing player, so the loop count is set in play() and not here.
  if (record().on || media_) return;
  media_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  media_->setAudioOutput(output_);
  media_->setSource(url_);
  connect(media_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
    Console::print(QStringLiteral("Sound \"%1\" could not be played: %2").arg(name(), text));
    playing_ = false;
  });
  connect(media_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
    if (state == QMediaPlayer::StoppedState) playing_ = false;
  });
}

void SoundPlayer::play() {
  if (record().on) {
    // A recorded sound plays until it is stopped.
    record().sounds << name();
    playing_ = true;
    return;
  }
  prepareToPlay();
  // numberOfLoops counts repeats; the media player counts plays.
  media_->setLoops(loops_ < 0 ? QMediaPlayer::Infinite : loops_ + 1);
  // Set before the call, so an error reported during play() can still clear it.
  playing_ = true;
  media_->play();
}

void SoundPlayer::stop() {
  playing_ = false;
  if (media_) media_->stop();
}

void SoundPlayer::setRecording(bool on) {
  record().on = on;
  // Switching either way empties the record, so read recordedSounds() before turning recording
  // off.
  record().sounds.clear();
}

bool SoundPlayer::isRecording() { return record().on; }

QStringList SoundPlayer::recordedSounds() { return record().sounds; }

void SoundPlayer::clearRecord() { record().sounds.clear(); }
