/*
 * Turns a message into a framed byte string and back. The reader gets everything received so far
 * and keeps no state between calls, so a caller passes the grown buffer again for as long as the
 * status is Incomplete. Prefix, version and length are checked in that order, and the payload is
 * parsed only when the bytes are exactly one frame. The kind then decides which keys the object
 * must have, and a mismatch ends in a refusal with its reason.
 */
#include "Desktop/InstanceMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr char kMagic[] = "INST";
// The array also holds the literal's terminating zero, which is not part of the frame, so the size
// is given apart.
constexpr int kMagicSize = 4;

const QString kKindKey = QStringLiteral("kind");
const QString kArgumentsKey = QStringLiteral("arguments");
const QString kOpenKind = QStringLiteral("open");
const QString kAcceptedKind = QStringLiteral("accepted");

InstanceMessage::Reading refused(const QString& reason) {
  InstanceMessage::Reading reading;
  reading.status = InstanceMessage::Reading::Status::Refused;
  reading.reason = reason;
  return reading;
}

InstanceMessage::Reading complete(InstanceMessage message) {
  InstanceMessage::Reading reading;
  reading.status = InstanceMessage::Reading::Status::Complete;
  reading.message = std::move(message);
  return reading;
}

bool hasOnlyKeys(const QJsonObject& object, const QStringList& keys) {
  // Keys in an object are unique, so equal counts and the presence of each listed key leave no
  // room for another one. This holds only while the list itself has no repeats.
  if (object.size() != keys.size()) return false;
  for (const QString& key : keys)
    if (!object.contains(key)) return false;
  return true;
}

InstanceMessage::Reading readPayload(const QByteArray& payload) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
  if (error.error != QJsonParseError::NoError)
    return refused(QStringLiteral("malformed payload: ") + error.errorString());
  if (!document.isObject()) return refused(QStringLiteral("the payload is not an object"));
  const QJsonObject object = document.object();
  const QJsonValue kind = object.value(kKindKey);
  if (!kind.isString()) return refused(QStringLiteral("no kind"));

  if (kind.toString() == kAcceptedKind) {
    if (!hasOnlyKeys(object, {kKindKey})) return refused(QStringLiteral("unknown fields in an accepted message"));
    return complete(InstanceMessage::accepted());
  }
  // The kind is text from another process; quoting at most 40 characters keeps the reason short.
  if (kind.toString() != kOpenKind) return refused(QStringLiteral("unknown kind \"%1\"").arg(kind.toString().left(40)));
  if (!hasOnlyKeys(object, {kKindKey, kArgumentsKey}))
    return refused(QStringLiteral("unknown or missing fields in an open message"));
  const QJsonValue arguments = object.value(kArgumentsKey);
  if (!arguments.isArray()) return refused(QStringLiteral("the arguments are not a list"));
  const QJsonArray list = arguments.toArray();
  if (list.size() > InstanceMessage::kMaxArguments)
    return refused(QStringLiteral("%1 arguments, more than %2").arg(list.size()).arg(InstanceMessage::kMaxArguments));
  QStringList texts;
  for (const QJsonValue& argument : list) {
    if (!argument.isString()) return refused(QStringLiteral("an argument that is not text"));
    texts.append(argument.toString());
  }
  return complete(InstanceMessage::open(texts));
}

}  // namespace

QByteArray InstanceMessage::encode() const {
  QJsonObject object;
  if (kind == Kind::Accepted) {
    object.insert(kKindKey, kAcceptedKind);
  } else {
    object.insert(kKindKey, kOpenKind);
    object.insert(kArgumentsKey, QJsonArray::fromStringList(arguments));
  }
  const QByteArray payload = QJsonDocument(object).toJson(QJsonDocument::Compact);
  QByteArray frame(kMagic, kMagicSize);
  // The prefix takes bytes 0 to 3, the version byte 4, the length bytes 5 to 8, and the payload
  // starts at 9. An accepted message has a payload of 19 bytes, so its length bytes are 0, 0, 0,
  // 19 and the frame is 28 bytes long.
  frame.append(char(kVersion));
  char length[4];
  qToBigEndian(quint32(payload.size()), length);
  frame.append(length, 4);
  frame.append(payload);
  return frame;
}

InstanceMessage::Reading InstanceMessage::read(const QByteArray& bytes) {
  // Each check runs as soon as its bytes are there, so a stranger's bytes
  // are turned away without waiting for the rest of them.
  const int magicSeen = int(std::min<qsizetype>(bytes.size(), kMagicSize));
  // Only as much of the prefix as has arrived is compared: "IN" passes and waits for more, "IX" is
  // refused at once, and an empty buffer matches and ends as Incomplete below.
  if (bytes.left(magicSeen) != QByteArray(kMagic, magicSeen))
    return refused(QStringLiteral("not a message of this channel"));
  if (bytes.size() > kMagicSize && quint8(bytes.at(kMagicSize)) != kVersion)
    return refused(QStringLiteral("unknown version %1").arg(quint8(bytes.at(kMagicSize))));
  if (bytes.size() < kHeaderSize) return {};
  const quint32 length = qFromBigEndian<quint32>(bytes.constData() + kMagicSize + 1);
  // Checked from the header alone, so an oversized payload is refused before it is collected:
  // 16384 passes, 16385 does not. The unsigned type keeps a length with its top bit set from
  // reading as negative.
  if (length > quint32(kMaxPayloadSize))
    return refused(QStringLiteral("oversized: %1 bytes, more than %2").arg(length).arg(kMaxPayloadSize));
  const qsizetype frameSize = kHeaderSize + qsizetype(length);
  if (bytes.size() < frameSize) return {};
  if (bytes.size() > frameSize) return refused(QStringLiteral("bytes after the message"));
  return readPayload(bytes.mid(kHeaderSize));
}
