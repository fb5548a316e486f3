// What a second start of an app tells the instance already running, and the
// answer it gets back. The bytes come from another process, so a message is
// read in full and checked before anything acts on it.
//
// A frame is the four bytes "INST", a version byte, the payload's length as a
// 32-bit big-endian number, and the payload: one UTF-8 JSON object.
//   open      {"kind": "open", "arguments": ["--tablet", ...]}  second start -> running instance
//   accepted  {"kind": "accepted"}                              running instance -> second start
// The arguments are the second start's command line without the program; the
// receiver ignores options it does not know. Anything else (another version,
// an unknown kind or field, a payload over the limit) is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class InstanceMessage {
 public:
  enum class Kind { Open, Accepted };

  static constexpr quint8 kVersion = 1;
  static constexpr int kHeaderSize = 9;
  static constexpr int kMaxPayloadSize = 16 * 1024;
  static constexpr int kMaxFrameSize = kHeaderSize + kMaxPayloadSize;
  static constexpr int kMaxArguments = 64;

  static InstanceMessage open(const QStringList& arguments) { return {Kind::Open, arguments}; }
  static InstanceMessage accepted() { return {Kind::Accepted, {}}; }

  Kind kind = Kind::Open;
  QStringList arguments;

  QByteArray encode() const;

  // What the bytes received so far on a connection amount to.
  struct Reading;
  static Reading read(const QByteArray& bytes);
};

// Incomplete: the bytes may still become a valid frame. A refusal says why.
struct InstanceMessage::Reading {
  enum class Status { Incomplete, Complete, Refused } status = Status::Incomplete;
  std::optional<InstanceMessage> message;  // when complete
  QString reason;                          // when refused
};
