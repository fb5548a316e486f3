// Keyed archives: the object-graph format of the phone platform's
// NSKeyedArchiver, a binary property list whose "$objects" array holds every
// archived object, the objects referring to one another by UID. Just enough of
// it for the app's files: an array of objects of the app's own classes, which
// write and read their values by key, with texts and Booleans inside them.
//
// The reader accepts any bytes. Before libplist parses them it checks their
// structure and bounds the nesting, the work and the memory they may cost, and
// it checks the type of everything it reads, so a damaged or hostile file ends
// in CoderReadCorrupt, never in a crash, a hang or exhausted memory.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Error.h"

class KeyedArchive {
  class Reader;
  class Writer;

 public:
  class Encoder;
  class Decoder;

  // An object of one of the app's classes that can be put in an archive.
  class Encodable {
   public:
    virtual ~Encodable() = default;
    // The name the archive records for the class; a reader finds the class's
    // decoder by it.
    virtual QByteArray archivedClassName() const = 0;
    virtual void encode(Encoder& coder) const = 0;
  };

  // Takes the values of one object under their keys while it encodes itself.
  class Encoder {
   public:
    void encodeObject(const QString& text, const char* key);
    void encodeBool(bool value, const char* key);

   private:
    friend class Writer;
    explicit Encoder(Writer* writer) : writer_(writer) {}
    Writer* writer_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries_;  // key node, value node
  };

  // Hands out the values of one object by key while its class decoder runs.
  // Only valid during that call.
  class Decoder {
   public:
    // The object stored under key: empty when there is none (or nil), else a
    // QString, bool, qint64, double, QByteArray, Array, or whatever a class
    // decoder made. A value that is no object reference makes the archive
    // unreadable.
    std::any decodeObject(const char* key);
    // The Boolean stored under key; nullopt when there is none or the value
    // is not a Boolean (a stored false is a value).
    std::optional<bool> decodeBool(const char* key) const;

   private:
    friend class Reader;
    Decoder(Reader* reader, void* dict) : reader_(reader), dict_(dict) {}
    Reader* reader_;
    void* dict_;  // the object's plist_t dictionary
  };

  // A decoded NSArray or NSMutableArray.
  using Array = QList<std::any>;
  // Makes an object of an archived class from its values; an empty result
  // means the object declines to decode and reads as nil.
  using ClassDecoder = std::function<std::any(Decoder&)>;
  using ClassDecoders = QHash<QByteArray, ClassDecoder>;

  // The largest archive either side handles. A to-do list reaches it at
  // about 200,000 items; the reader's other bounds are set to match.
  static constexpr qsizetype maxArchiveSize = 32 * 1024 * 1024;

  // The archive whose root object is an array of objects, in that order. An
  // object listed twice is archived once and read back as one object. Fails
  // with CoderInvalidValue when the result would be too large to read back.
  static std::optional<QByteArray> archivedData(const QList<const Encodable*>& rootArray, Error* error);

  // The root object of the archive in data: empty when the archive has none
  // (or a nil one), nullopt with CoderReadCorrupt when data is no readable
  // keyed archive. Objects of other classes than arrays and those in classes
  // are unreadable; so is an array with an element that declined to decode.
  static std::optional<std::any> unarchiveTopLevelObject(const QByteArray& data, const ClassDecoders& classes,
                                                         Error* error);
};
