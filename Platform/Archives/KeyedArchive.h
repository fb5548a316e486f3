// Keyed archives: the object-graph format of the phone platform's
// NSKeyedArchiver, a property list whose "$objects" array holds every archived
// object, the objects referring to one another by UID. Just enough of it for
// the app's files: an array of objects of the app's own classes, which write
// and read their values by key, with texts and Booleans inside them. The
// writer makes the binary property-list format; the reader takes it and the
// XML one, and knows the platform's value and collection classes besides the
// app's own, so that a file holding one of those reads as what it is.
//
// The reader accepts any bytes. Before libplist builds its tree from them it
// checks their structure and bounds the nesting, the work and the memory they
// may cost, and it checks the type of everything it reads, so a damaged or
// hostile file ends in CoderReadCorrupt, never in a crash, a hang or exhausted
// memory.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Core/Error.h"

class KeyedArchive {
  class Reader;
  class Writer;

 public:
  class Encoder;
  class Decoder;

  // One decoded object: nil, or a value of a copyable type of at most 24
  // bytes (a QString, an Array, a shared_ptr to an object of one of the
  // app's classes). The value lives inside, not in an allocation of its own:
  // an archive holds hundreds of thousands of them.
  class Object {
   public:
    Object() = default;
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Object>>>
    Object(T&& value) {  // NOLINT: implicit, like the value it holds
      using V = std::decay_t<T>;
      static_assert(sizeof(V) <= sizeof(storage_) && alignof(V) <= alignof(std::max_align_t) &&
                        std::is_nothrow_move_constructible_v<V>,
                    "KeyedArchive::Object holds small values only: wrap larger ones in a shared_ptr");
      new (storage_) V(std::forward<T>(value));
      ops_ = opsFor<V>();
    }
    Object(const Object& other) { copyFrom(other); }
    Object(Object&& other) noexcept { moveFrom(other); }
    Object& operator=(const Object& other) {
      if (this != &other) {
        reset();
        copyFrom(other);
      }
      return *this;
    }
    Object& operator=(Object&& other) noexcept {
      if (this != &other) {
        reset();
        moveFrom(other);
      }
      return *this;
    }
    ~Object() { reset(); }

    bool isNil() const { return ops_ == nullptr; }
    // The value when it is a T, else null.
    template <typename T>
    const T* as() const {
      return ops_ == opsFor<T>() ? std::launder(reinterpret_cast<const T*>(storage_)) : nullptr;
    }

   private:
    struct Ops {
      void (*copy)(void* to, const void* from);
      void (*move)(void* to, void* from);  // leaves from destroyed
      void (*destroy)(void* value);
    };
    template <typename T>
    static const Ops* opsFor() {
      static constexpr Ops ops{
          [](void* to, const void* from) { new (to) T(*static_cast<const T*>(from)); },
          [](void* to, void* from) {
            new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
          },
          [](void* value) { static_cast<T*>(value)->~T(); },
      };
      return &ops;
    }
    void reset() {
      if (ops_) ops_->destroy(storage_);
      ops_ = nullptr;
    }
    void copyFrom(const Object& other) {
      if (other.ops_) other.ops_->copy(storage_, other.storage_);
      ops_ = other.ops_;
    }
    void moveFrom(Object& other) {
      if (other.ops_) other.ops_->move(storage_, other.storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[24];
    const Ops* ops_ = nullptr;
  };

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
    // The object stored under key: nil when there is none, else a QString,
    // bool, qint64, double, QByteArray, Array, Dictionary, Set, Date, Null, or
    // whatever a class decoder made. A value that is no object reference
    // makes the archive unreadable. The reference lasts as long as the
    // unarchiving.
    const Object& decodeObject(const char* key);
    // The Boolean stored under key, or the truth value of a number stored
    // there, as the platform reads one; nullopt when there is none or the
    // value is neither (a stored false is a value).
    std::optional<bool> decodeBool(const char* key) const;

   private:
    friend class Reader;
    Decoder(Reader* reader, void* dict) : reader_(reader), dict_(dict) {}
    Reader* reader_;
    void* dict_;  // the object's plist_t dictionary
  };

  // A decoded NSArray or NSMutableArray.
  using Array = QList<Object>;
  // A decoded NSDictionary or NSMutableDictionary: its keys and values, in
  // archive order.
  using Dictionary = QList<std::pair<Object, Object>>;
  // A decoded NSSet or NSMutableSet.
  struct Set {
    Array elements;
  };
  // A decoded NSDate: seconds since the platform's reference date, the first
  // instant of 2001 in UTC.
  struct Date {
    double secondsSinceReferenceDate = 0;
  };
  // A decoded NSNull, which unlike nil may stand in a collection.
  struct Null {};
  // Makes an object of an archived class from its values; a nil result
  // means the object declines to decode.
  using ClassDecoder = std::function<Object(Decoder&)>;
  using ClassDecoders = QHash<QByteArray, ClassDecoder>;

  // The largest archive either side handles. The reader's other bounds
  // leave room for well over a million to-do items within it, and the writer
  // checks what it made against the reader's bounds, so each side takes what
  // the other makes.
  static constexpr qsizetype maxArchiveSize = 256 * 1024 * 1024;

  // The archive whose root object is an array of objects, in that order. An
  // object listed twice is archived once and read back as one object. Fails
  // with CoderInvalidValue when the result would be too large to read back.
  static std::optional<QByteArray> archivedData(const QList<const Encodable*>& rootArray, Error* error);

  // The root object of the archive in data, a binary or an XML property
  // list: nil when the archive has none (or a nil one), nullopt with
  // CoderReadCorrupt when data is no readable keyed archive. Objects of
  // classes other than the platform's arrays, dictionaries, sets, strings,
  // data, dates and NSNull and those in classes are unreadable; so is a
  // collection with an element that declined to decode.
  static std::optional<Object> unarchiveTopLevelObject(const QByteArray& data, const ClassDecoders& classes,
                                                       Error* error);
};
