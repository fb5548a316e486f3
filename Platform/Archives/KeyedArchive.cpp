#include "Archives/KeyedArchive.h"

#include <plist/plist.h>

#include <QXmlStreamReader>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

// Reading goes through libplist's parser. Writing does not: libplist 2.2's
// plist_to_bin keeps its de-duplication table in a fixed number of buckets, so
// its cost grows with the square of the object count (100,000 to-do items take
// seconds). The writer below emits the same binary format directly.

namespace {

constexpr char kMagic[] = "bplist00";
constexpr size_t kMagicSize = 8;
constexpr size_t kTrailerSize = 32;

// Bounds on what one archive may cost the reader. A property list in a keyed
// archive is shallow (top dictionary, "$objects", an object's dictionary, an
// array inside it), and a list of n items expands to about 9n libplist nodes,
// so the node bound admits some 1.8 million items. Text grows by at most half
// when libplist turns UTF-16 into UTF-8, so the payload bound holds the text
// of any archive within the size limit.
constexpr size_t kMaxPlistDepth = 32;
constexpr uint64_t kMaxPlistNodes = 16ull * 1024 * 1024;
constexpr uint64_t kMaxPlistPayload = 2ull * KeyedArchive::maxArchiveSize;  // text and data bytes after expansion
constexpr int kMaxObjectDepth = 64;                                         // nesting of archived objects

// Within those, what a property list of size bytes may cost. Archivers share
// only leaves (keys, Booleans, UIDs) between containers, so each node libplist
// makes stands for a reference of at least one byte, and the text it makes is
// the file's own, grown by at most half, plus one copy of a shared key per
// reference to it. A few hundred bytes of shared containers could otherwise
// claim the whole of the bounds above.
struct PlistBudget {
  uint64_t nodes;
  uint64_t payload;
};
PlistBudget budgetFor(uint64_t size) {
  return {std::min(kMaxPlistNodes, size + 1024), std::min(kMaxPlistPayload, 4 * size + 1024)};
}

constexpr uint64_t kArchiveVersion = 100000;

// An unsigned big-endian number of n bytes, n being 1, 2, 4 or 8.
uint64_t readBigEndian(const uchar* p, size_t n) {
  switch (n) {
    case 1:
      return p[0];
    case 2:
      return qFromBigEndian<quint16>(p);
    case 4:
      return qFromBigEndian<quint32>(p);
    default:
      return qFromBigEndian<quint64>(p);
  }
}

bool isPowerOfTwoUpTo8(unsigned n) { return n == 1 || n == 2 || n == 4 || n == 8; }

// Checks a binary property list before libplist sees it. libplist 2.2 parses
// by recursion without a depth limit (and with a cycle check that costs the
// depth at every level), and it copies a shared object once per reference, so
// a few hundred bytes of nested shared arrays expand to gigabytes. This walk
// visits each object once, iteratively, and computes for every reachable
// object its nesting height and the nodes and payload bytes libplist would
// make of it; anything beyond the bounds, any cycle, any reference or length
// outside the file, and any object kind a keyed archive does not use (or that
// libplist handles badly) is refused.
class PlistShapeCheck {
 public:
  PlistShapeCheck(const uchar* data, size_t size) : data_(data), size_(size), budget_(budgetFor(size)) {}

  bool run() {
    if (size_ < kMagicSize + kTrailerSize || std::memcmp(data_, kMagic, kMagicSize) != 0) return false;
    const uchar* trailer = data_ + size_ - kTrailerSize;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    objectCount_ = readBigEndian(trailer + 8, 8);
    const uint64_t top = readBigEndian(trailer + 16, 8);
    tableOffset_ = readBigEndian(trailer + 24, 8);
    if (!isPowerOfTwoUpTo8(offsetSize_) || !isPowerOfTwoUpTo8(refSize_)) return false;
    if (objectCount_ == 0 || objectCount_ > budget_.nodes || top >= objectCount_) return false;
    const uint64_t tableLimit = size_ - kTrailerSize;
    if (tableOffset_ < kMagicSize || tableOffset_ > tableLimit) return false;
    if (objectCount_ > (tableLimit - tableOffset_) / offsetSize_) return false;

    seen_.assign(objectCount_, Seen{});
    return walk(top);
  }

 private:
  enum Kind : uint8_t { kBool, kInt, kReal, kData, kAscii, kUtf16, kUid, kArray, kDict };
  enum State : uint8_t { kNew, kOnPath, kDone };

  // An object's kind and extent, from its marker.
  struct Header {
    Kind kind;
    uint64_t count = 0;  // bytes, code units, elements or entries
    size_t refsAt = 0;   // where an array's or dictionary's references start
  };

  // What is known of one object: kept together, as the walk reaches objects
  // in no particular order.
  struct Seen {
    uint32_t nodes = 0;
    uint32_t payload = 0;
    uint8_t height = 0;
    State state = kNew;
    bool isText = false;  // may be a dictionary key
  };

  struct Frame {
    uint64_t index;
    Header header;
    uint64_t next = 0;  // the next reference to follow
    uint64_t nodes = 1;
    uint64_t payload = 0;
    size_t height = 1;
  };

  uint64_t childCount(const Header& o) const { return o.kind == kArray ? o.count : o.kind == kDict ? 2 * o.count : 0; }

  uint64_t reference(const Header& o, uint64_t i) const {
    return readBigEndian(data_ + o.refsAt + i * refSize_, refSize_);
  }

  // Decodes the marker of object index and checks that all its bytes lie
  // between the "bplist00" magic and the offset table.
  bool readHeader(uint64_t index, Header* out) const {
    if (index >= objectCount_) return false;
    const uint64_t offset = readBigEndian(data_ + tableOffset_ + index * offsetSize_, offsetSize_);
    if (offset < kMagicSize || offset >= tableOffset_) return false;
    const uchar* p = data_ + offset;
    const uchar* end = data_ + tableOffset_;
    const uchar marker = *p++;
    const unsigned type = marker >> 4;
    const unsigned info = marker & 0x0F;
    const auto fits = [&](uint64_t bytes) { return bytes <= uint64_t(end - p); };
    switch (type) {
      case 0x0:
        if (info != 0x8 && info != 0x9) return false;  // null and fill bytes are not used
        out->kind = kBool;
        return true;
      case 0x1:
        if (info > 3) return false;  // 128-bit integers are not used
        out->kind = kInt;
        return fits(1ull << info);
      case 0x2:
        if (info != 2 && info != 3) return false;
        out->kind = kReal;
        return fits(1ull << info);
      case 0x8:
        if (!isPowerOfTwoUpTo8(info + 1)) return false;
        out->kind = kUid;
        return fits(info + 1);
      case 0x4:
      case 0x5:
      case 0x6:
      case 0xA:
      case 0xD: {
        uint64_t count = info;
        if (info == 0xF) {
          if (!fits(1)) return false;
          const uchar intMarker = *p++;
          const unsigned intSize = 1u << (intMarker & 0x0F);
          if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3 || !fits(intSize)) return false;
          count = readBigEndian(p, intSize);
          p += intSize;
        }
        const uint64_t unit = type == 0x6 ? 2 : type == 0xA ? refSize_ : type == 0xD ? 2 * refSize_ : 1;
        if (count > uint64_t(end - p) / unit) return false;
        out->kind = type == 0x4 ? kData : type == 0x5 ? kAscii : type == 0x6 ? kUtf16 : type == 0xA ? kArray : kDict;
        // libplist cannot make a string of an empty UTF-16 run.
        if (out->kind == kUtf16 && count == 0) return false;
        out->count = count;
        out->refsAt = size_t(p - data_);
        return true;
      }
      default:
        return false;  // dates, sets and the rest do not occur in keyed archives
    }
  }

  static bool isText(const Header& o) { return o.kind == kAscii || o.kind == kUtf16; }

  // What libplist allocates for the object's own text or data, at worst.
  static uint64_t payloadOf(const Header& o) {
    switch (o.kind) {
      case kData:
        return o.count;
      case kAscii:
        return o.count + 1;
      case kUtf16:
        return 3 * o.count + 1;
      default:
        return 0;
    }
  }

  // Starts on an object not seen before. One without references (most of
  // them) is done at once; a container waits on the stack for its children.
  bool push(std::vector<Frame>& stack, uint64_t index) {
    if (stack.size() >= kMaxPlistDepth) return false;
    Frame frame{index, {}};
    if (!readHeader(index, &frame.header)) return false;
    frame.payload = payloadOf(frame.header);
    if (childCount(frame.header) == 0) {
      if (frame.payload > budget_.payload) return false;
      seen_[index] = {1, uint32_t(frame.payload), 1, kDone, isText(frame.header)};
      return true;
    }
    seen_[index].state = kOnPath;
    stack.push_back(frame);
    return true;
  }

  // Adds a finished child to the frame that references it. depth is the
  // frame's own depth, counting the root as 1.
  bool absorb(Frame& frame, size_t depth, uint64_t child) {
    const Seen& seen = seen_[child];
    if (depth + seen.height > kMaxPlistDepth) return false;
    frame.nodes += seen.nodes;
    frame.payload += seen.payload;
    frame.height = std::max(frame.height, size_t(seen.height) + 1);
    return frame.nodes <= budget_.nodes && frame.payload <= budget_.payload;
  }

  bool walk(uint64_t top) {
    std::vector<Frame> stack;
    stack.reserve(kMaxPlistDepth);
    if (!push(stack, top)) return false;
    if (stack.empty()) return seen_[top].state == kDone;  // a lone leaf
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next < childCount(frame.header)) {
        const bool isKey = frame.header.kind == kDict && frame.next < frame.header.count;
        const uint64_t child = reference(frame.header, frame.next++);
        if (child >= objectCount_) return false;
        const Seen& seen = seen_[child];
        if (seen.state == kOnPath) return false;  // a cycle
        if (seen.state == kDone) {
          if ((isKey && !seen.isText) || !absorb(frame, stack.size(), child)) return false;
        } else {
          const size_t depth = stack.size();
          if (!push(stack, child)) return false;
          // A leaf is done already; a container is never a valid key.
          if (stack.size() == depth) {
            if ((isKey && !seen.isText) || !absorb(stack.back(), depth, child)) return false;
          } else if (isKey) {
            return false;
          }
        }
        continue;
      }
      const uint64_t index = frame.index;
      if (frame.nodes > budget_.nodes || frame.payload > budget_.payload) return false;
      seen_[index] = {uint32_t(frame.nodes), uint32_t(frame.payload), uint8_t(frame.height), kDone,
                      isText(frame.header)};
      stack.pop_back();
      if (!stack.empty() && !absorb(stack.back(), stack.size(), index)) return false;
    }
    return true;
  }

  const uchar* data_;
  size_t size_;
  PlistBudget budget_;
  unsigned offsetSize_ = 0;
  unsigned refSize_ = 0;
  uint64_t objectCount_ = 0;
  uint64_t tableOffset_ = 0;
  std::vector<Seen> seen_;
};

bool isReadablePlist(const QByteArray& data) {
  return data.size() <= KeyedArchive::maxArchiveSize &&
         PlistShapeCheck(reinterpret_cast<const uchar*>(data.constData()), size_t(data.size())).run();
}

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Builds libplist's tree from an XML property list. libplist's own XML parser
// is not used on outside bytes: QXmlStreamReader tokenises without recursion,
// and the tree is built here under the bounds the binary check applies, with
// the same object kinds allowed. A dictionary holding only an integer under
// "CF$UID" is how the XML format writes a UID.
class XmlPlistBuilder {
 public:
  explicit XmlPlistBuilder(const QByteArray& data) : xml_(data), budget_(budgetFor(uint64_t(data.size()))) {}

  PlistPtr build() {
    if (!skipTo(QXmlStreamReader::StartElement) || xml_.name() != QLatin1String("plist")) return {};
    if (!readValues()) return {};
    // Nothing but white space, comments and processing instructions after </plist>.
    if (skipTo(QXmlStreamReader::StartElement) || xml_.hasError()) return {};
    return std::move(root_);
  }

 private:
  struct Frame {
    plist_t node;
    bool isDict;
    QByteArray key;  // the key read for the next value, in a dictionary
    bool hasKey = false;
    QByteArray parentKey;  // where the container sits in a dictionary parent
  };

  // Moves past the prolog or epilog to the next token of kind wanted; false
  // at the end of the document or on anything that does not belong there.
  bool skipTo(QXmlStreamReader::TokenType wanted) {
    while (!xml_.atEnd()) {
      const QXmlStreamReader::TokenType token = xml_.readNext();
      if (token == wanted) return true;
      switch (token) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
          break;
        case QXmlStreamReader::DTD:
          // A property list's doctype declares nothing; entities would only
          // serve to multiply text.
          if (!xml_.entityDeclarations().isEmpty()) return false;
          break;
        case QXmlStreamReader::Characters:
          if (!xml_.isWhitespace()) return false;
          break;
        default:
          return false;
      }
    }
    return false;
  }

  bool count(uint64_t nodes, uint64_t payload) {
    nodes_ += nodes;
    payload_ += payload;
    return nodes_ <= budget_.nodes && payload_ <= budget_.payload;
  }

  // Puts value into the open container, or makes it the root; takes it over
  // either way, so a failure frees it with the tree.
  bool attach(plist_t value) {
    if (!value) return false;
    if (stack_.empty()) {
      if (root_) {
        plist_free(value);
        return false;  // a second value in <plist>
      }
      root_.reset(value);
      return true;
    }
    Frame& parent = stack_.back();
    if (!parent.isDict) {
      plist_array_append_item(parent.node, value);
      return true;
    }
    if (!parent.hasKey) {
      plist_free(value);
      return false;
    }
    plist_dict_set_item(parent.node, parent.key.constData(), value);
    parent.hasKey = false;
    return true;
  }

  // The dictionary just closed is a UID when it holds only "CF$UID" with a
  // 32-bit unsigned integer; it is then replaced where it sits.
  void replaceUid(const Frame& closed) {
    if (plist_dict_get_size(closed.node) != 1) return;
    plist_t value = plist_dict_get_item(closed.node, "CF$UID");
    if (!value || plist_get_node_type(value) != PLIST_UINT) return;
    uint64_t uid = 0;
    plist_get_uint_val(value, &uid);
    if (uid > 0xFFFFFFFFull) return;
    plist_t replacement = plist_new_uid(uid);
    if (stack_.empty()) {
      root_.reset(replacement);
    } else if (stack_.back().isDict) {
      plist_dict_set_item(stack_.back().node, closed.parentKey.constData(), replacement);
    } else {
      plist_array_set_item(stack_.back().node, replacement, plist_array_get_size(stack_.back().node) - 1);
    }
  }

  static std::optional<uint64_t> integer(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
      negative = text.front() == QLatin1Char('-');
      text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
      base = 16;
      text = text.mid(2);
    }
    if (text.isEmpty() || text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')) return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok) return std::nullopt;
    if (!negative) return magnitude;
    if (magnitude > (1ull << 63)) return std::nullopt;
    return uint64_t(0) - magnitude;  // libplist keeps a negative number as its 64-bit pattern
  }

  // The node for a value element other than a container; null when the
  // element is unknown, holds something it may not, or is a date (which
  // keyed archives do not use and the binary check refuses too).
  plist_t leaf(QStringView name) {
    enum Kind { kString, kInteger, kReal, kTrue, kFalse, kData };
    Kind kind;
    // Told apart before the text is read: reading moves the reader on, and
    // name points into its buffer.
    if (name == QLatin1String("string"))
      kind = kString;
    else if (name == QLatin1String("integer"))
      kind = kInteger;
    else if (name == QLatin1String("real"))
      kind = kReal;
    else if (name == QLatin1String("true"))
      kind = kTrue;
    else if (name == QLatin1String("false"))
      kind = kFalse;
    else if (name == QLatin1String("data"))
      kind = kData;
    else
      return nullptr;
    const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError()) return nullptr;
    switch (kind) {
      case kString: {
        const QByteArray utf8 = text.toUtf8();
        if (!count(1, uint64_t(utf8.size()) + 1)) return nullptr;
        return plist_new_string(utf8.constData());
      }
      case kInteger: {
        const std::optional<uint64_t> value = integer(text);
        return value && count(1, 0) ? plist_new_uint(*value) : nullptr;
      }
      case kReal: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && count(1, 0) ? plist_new_real(value) : nullptr;
      }
      case kTrue:
      case kFalse:
        if (!text.trimmed().isEmpty() || !count(1, 0)) return nullptr;
        return plist_new_bool(kind == kTrue);
      case kData: {
        QByteArray base64 = text.toLatin1();
        base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || !count(1, uint64_t(decoded.decoded.size()))) return nullptr;
        return plist_new_data(decoded.decoded.constData(), uint64_t(decoded.decoded.size()));
      }
    }
    return nullptr;
  }

  // Reads the value elements inside <plist> up to its end tag.
  bool readValues() {
    while (!xml_.atEnd()) {
      switch (xml_.readNext()) {
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
          break;
        case QXmlStreamReader::Characters:
          if (!xml_.isWhitespace()) return false;
          break;
        case QXmlStreamReader::EndElement:
          if (stack_.empty()) return root_ != nullptr;  // </plist>
          if (stack_.back().hasKey) return false;       // a key without its value
          {
            const Frame closed = std::move(stack_.back());
            stack_.pop_back();
            if (closed.isDict) replaceUid(closed);
          }
          break;
        case QXmlStreamReader::StartElement: {
          const QStringView name = xml_.name();
          if (name == QLatin1String("key")) {
            if (stack_.empty() || !stack_.back().isDict || stack_.back().hasKey) return false;
            const QByteArray key = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toUtf8();
            if (xml_.hasError() || !count(1, uint64_t(key.size()) + 1)) return false;
            stack_.back().key = key;
            stack_.back().hasKey = true;
          } else if (name == QLatin1String("dict") || name == QLatin1String("array")) {
            const bool isDict = name == QLatin1String("dict");
            if (stack_.size() + 1 >= kMaxPlistDepth || !count(1, 0)) return false;
            plist_t node = isDict ? plist_new_dict() : plist_new_array();
            const QByteArray parentKey = !stack_.empty() && stack_.back().isDict ? stack_.back().key : QByteArray();
            if (!attach(node)) return false;
            stack_.push_back({node, isDict, {}, false, parentKey});
          } else if (!attach(leaf(name))) {
            return false;
          }
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  QXmlStreamReader xml_;
  PlistBudget budget_;
  PlistPtr root_;
  std::vector<Frame> stack_;
  uint64_t nodes_ = 0;
  uint64_t payload_ = 0;
};

// libplist's tree of a binary or XML property list, or null when data is
// neither or goes beyond the reader's bounds.
PlistPtr parsePlist(const QByteArray& data) {
  if (data.size() > KeyedArchive::maxArchiveSize) return {};
  if (data.startsWith(QByteArrayView(kMagic, kMagicSize))) {
    if (!isReadablePlist(data)) return {};
    plist_t parsed = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &parsed);
    return PlistPtr(parsed);
  }
  return XmlPlistBuilder(data).build();
}

bool isString(plist_t node, const char* text) {
  if (plist_get_node_type(node) != PLIST_STRING) return false;
  uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  return value && length == std::strlen(text) && std::memcmp(value, text, length) == 0;
}

// Calls visit(element) for each element, stopping when it returns false.
// libplist's indexed access walks the array from its start each time; its
// iterator does not.
template <typename Visit>
bool forEachElement(plist_t array, Visit visit) {
  plist_array_iter iter = nullptr;
  plist_array_new_iter(array, &iter);
  if (!iter) return false;
  bool ok = true;
  for (;;) {
    plist_t element = nullptr;
    plist_array_next_item(array, iter, &element);
    if (!element) break;
    if (!visit(element)) {
      ok = false;
      break;
    }
  }
  std::free(iter);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading

class KeyedArchive::Reader {
 public:
  explicit Reader(const ClassDecoders& classes) : classes_(classes) {}

  std::optional<Object> read(const QByteArray& data) {
    const PlistPtr top = parsePlist(data);
    if (!top || plist_get_node_type(top.get()) != PLIST_DICT) return std::nullopt;

    plist_t archiver = plist_dict_get_item(top.get(), "$archiver");
    plist_t version = plist_dict_get_item(top.get(), "$version");
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    plist_t roots = plist_dict_get_item(top.get(), "$top");
    if (!archiver || !isString(archiver, "NSKeyedArchiver")) return std::nullopt;
    if (!version || plist_get_node_type(version) != PLIST_UINT) return std::nullopt;
    uint64_t versionValue = 0;
    plist_get_uint_val(version, &versionValue);
    if (versionValue != kArchiveVersion) return std::nullopt;
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY) return std::nullopt;
    if (!roots || plist_get_node_type(roots) != PLIST_DICT) return std::nullopt;

    objects_ = objects;
    slots_.resize(plist_array_get_size(objects));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(objects, &iter);
    iter_.reset(iter);
    if (!iter_ || slots_.empty()) return std::nullopt;
    plist_t null = nodeAt(0);
    if (!null || !isString(null, "$null")) return std::nullopt;

    plist_t root = plist_dict_get_item(roots, "root");
    if (!root) return Object();
    Object result = objectFor(root);  // a copy: the slots go with the reader
    if (failed_) return std::nullopt;
    return result;
  }

  // The object a UID value refers to. The reference stays valid as long as
  // the reader.
  const Object& objectFor(plist_t value) {
    if (failed_) return nil_;
    if (plist_get_node_type(value) != PLIST_UID) return fail();
    uint64_t uid = 0;
    plist_get_uid_val(value, &uid);
    return object(uid);
  }

  const Object& fail() {
    failed_ = true;
    return nil_;
  }

 private:
  enum State : uint8_t { kNew, kDecoding, kDone };

  // One entry of "$objects" and what it decoded to.
  struct Slot {
    plist_t node = nullptr;
    State state = kNew;
    Object decoded;
  };

  struct Free {
    void operator()(void* p) const { std::free(p); }
  };

  // How the objects of one class description are made: by a decoder of
  // the app's, or as one of the platform's own classes.
  enum class Builtin : uint8_t { None, Array, Dictionary, Set, String, Data, Date, Null };
  struct ClassInfo {
    Builtin builtin = Builtin::None;
    const ClassDecoder* decoder = nullptr;
  };

  // "$objects" is indexed only as far as the UIDs asked for reach. Objects
  // are mostly asked for in archive order, so each is found right after the
  // iterator passed it, instead of in a separate walk over all of them.
  plist_t nodeAt(uint64_t uid) {
    while (indexed_ <= uid) {
      plist_t element = nullptr;
      plist_array_next_item(objects_, iter_.get(), &element);
      if (!element) return nullptr;
      slots_[indexed_++].node = element;
    }
    return slots_[uid].node;
  }

  // Each object is decoded once: a shared object comes back as the same
  // object, and an archive cannot multiply the work by referring to one
  // object many times.
  const Object& object(uint64_t uid) {
    if (uid >= slots_.size()) return fail();
    if (uid == 0) return nil_;  // "$null"
    Slot& slot = slots_[uid];
    if (slot.state == kDone) return slot.decoded;
    if (slot.state == kDecoding) return fail();  // an object containing itself
    if (depth_ >= kMaxObjectDepth) return fail();
    plist_t node = nodeAt(uid);
    if (!node) return fail();
    slot.state = kDecoding;
    ++depth_;
    slot.decoded = make(node);
    --depth_;
    if (failed_) return nil_;
    slot.state = kDone;
    return slot.decoded;
  }

  Object make(plist_t node) {
    switch (plist_get_node_type(node)) {
      case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text) return QString();
        return QString::fromUtf8(text, qsizetype(length));
      }
      case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
      }
      case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
      }
      case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
      }
      case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return bytes ? QByteArray(bytes, qsizetype(length)) : QByteArray();
      }
      case PLIST_DICT:
        return instance(node);
      default:
        fail();
        return {};
    }
  }

  Object instance(plist_t dict) {
    plist_t classRef = plist_dict_get_item(dict, "$class");
    if (!classRef || plist_get_node_type(classRef) != PLIST_UID) {
      fail();
      return {};
    }
    uint64_t classUid = 0;
    plist_get_uid_val(classRef, &classUid);
    const std::optional<ClassInfo> info = classInfo(classUid);
    if (!info) {
      fail();
      return {};
    }
    switch (info->builtin) {
      case Builtin::None:
        break;
      case Builtin::Array: {
        std::optional<Array> elements = collection(dict, "NS.objects");
        return elements ? Object(std::move(*elements)) : Object();
      }
      case Builtin::Set: {
        std::optional<Array> elements = collection(dict, "NS.objects");
        return elements ? Object(Set{std::move(*elements)}) : Object();
      }
      case Builtin::Dictionary:
        return dictionary(dict);
      case Builtin::String:
        return inlineValue(dict, "NS.string", PLIST_STRING);
      case Builtin::Data:
        return inlineValue(dict, "NS.data", PLIST_DATA);
      case Builtin::Date: {
        plist_t time = plist_dict_get_item(dict, "NS.time");
        if (!time || plist_get_node_type(time) != PLIST_REAL) return fail();
        double seconds = 0;
        plist_get_real_val(time, &seconds);
        return Date{seconds};
      }
      case Builtin::Null:
        return Null{};
    }
    Decoder coder(this, dict);
    Object made = (*info->decoder)(coder);
    if (failed_) return {};
    return made;
  }

  // The objects the UIDs in the array under key refer to. A collection
  // cannot hold nil: an element that declined to decode, or an explicit
  // "$null", makes the whole collection unreadable.
  std::optional<Array> collection(plist_t dict, const char* key) {
    plist_t elements = plist_dict_get_item(dict, key);
    if (!elements || plist_get_node_type(elements) != PLIST_ARRAY) {
      fail();
      return std::nullopt;
    }
    Array result;
    result.reserve(plist_array_get_size(elements));
    const bool ok = forEachElement(elements, [&](plist_t element) {
      const Object& value = objectFor(element);
      if (failed_ || value.isNil()) return false;
      result.append(value);
      return true;
    });
    if (!ok) {
      fail();
      return std::nullopt;
    }
    return result;
  }

  Object dictionary(plist_t dict) {
    std::optional<Array> keys = collection(dict, "NS.keys");
    if (!keys) return {};
    std::optional<Array> values = collection(dict, "NS.objects");
    if (!values) return {};
    if (keys->size() != values->size()) return fail();
    Dictionary result;
    result.reserve(keys->size());
    for (qsizetype i = 0; i < keys->size(); ++i) result.append({std::move((*keys)[i]), std::move((*values)[i])});
    return result;
  }

  // A string or data object whose value the archive holds in place.
  Object inlineValue(plist_t dict, const char* key, plist_type type) {
    plist_t value = plist_dict_get_item(dict, key);
    if (!value || plist_get_node_type(value) != type) return fail();
    return make(value);
  }

  // What the class description at uid names, checked once per class: one of
  // the array classes or a class in classes_; nothing for anything else.
  std::optional<ClassInfo> classInfo(uint64_t uid) {
    if (uid == 0) return std::nullopt;
    if (uid == lastClassUid_) return lastClass_;
    const auto known = classInfo_.constFind(uid);
    if (known != classInfo_.constEnd()) {
      lastClassUid_ = uid;
      lastClass_ = *known;
      return *known;
    }
    if (uid >= slots_.size()) return std::nullopt;
    plist_t description = nodeAt(uid);
    if (!description || plist_get_node_type(description) != PLIST_DICT) return std::nullopt;
    plist_t name = plist_dict_get_item(description, "$classname");
    if (!name || plist_get_node_type(name) != PLIST_STRING) return std::nullopt;
    plist_t chain = plist_dict_get_item(description, "$classes");
    if (chain && plist_get_node_type(chain) != PLIST_ARRAY) return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(name, &length);
    const QByteArray className = text ? QByteArray(text, qsizetype(length)) : QByteArray();
    ClassInfo info;
    info.builtin = builtinClass(className);
    if (info.builtin == Builtin::None) {
      const auto decoder = classes_.constFind(className);
      if (decoder == classes_.constEnd()) return std::nullopt;  // a class this reader does not know
      info.decoder = &*decoder;
    }
    classInfo_.insert(uid, info);
    lastClassUid_ = uid;
    lastClass_ = info;
    return info;
  }

  // The platform's classes that the reader makes itself.
  static Builtin builtinClass(const QByteArray& name) {
    static const QHash<QByteArray, Builtin> builtins{
        {"NSArray", Builtin::Array},
        {"NSMutableArray", Builtin::Array},
        {"NSDictionary", Builtin::Dictionary},
        {"NSMutableDictionary", Builtin::Dictionary},
        {"NSSet", Builtin::Set},
        {"NSMutableSet", Builtin::Set},
        {"NSString", Builtin::String},
        {"NSMutableString", Builtin::String},
        {"NSData", Builtin::Data},
        {"NSMutableData", Builtin::Data},
        {"NSDate", Builtin::Date},
        {"NSNull", Builtin::Null},
    };
    return builtins.value(name, Builtin::None);
  }

  const ClassDecoders& classes_;
  plist_t objects_ = nullptr;
  std::unique_ptr<void, Free> iter_;
  uint64_t indexed_ = 0;
  std::vector<Slot> slots_;
  QHash<uint64_t, ClassInfo> classInfo_;
  uint64_t lastClassUid_ = 0;  // none yet: UID 0 is never a class
  ClassInfo lastClass_;
  const Object nil_{};
  int depth_ = 0;
  bool failed_ = false;
};

const KeyedArchive::Object& KeyedArchive::Decoder::decodeObject(const char* key) {
  static const Object none{};
  plist_t value = plist_dict_get_item(dict_, key);
  if (!value) return none;
  return reader_->objectFor(value);
}

std::optional<bool> KeyedArchive::Decoder::decodeBool(const char* key) const {
  plist_t value = plist_dict_get_item(dict_, key);
  if (!value) return std::nullopt;
  switch (plist_get_node_type(value)) {
    case PLIST_BOOLEAN: {
      uint8_t result = 0;
      plist_get_bool_val(value, &result);
      return result != 0;
    }
    case PLIST_UINT: {  // signed numbers too, as their 64-bit pattern
      uint64_t number = 0;
      plist_get_uint_val(value, &number);
      return number != 0;
    }
    case PLIST_REAL: {
      double number = 0;
      plist_get_real_val(value, &number);
      return number != 0;
    }
    default:
      return std::nullopt;
  }
}

std::optional<KeyedArchive::Object> KeyedArchive::unarchiveTopLevelObject(const QByteArray& data,
                                                                          const ClassDecoders& classes, Error* error) {
  std::optional<Object> result = Reader(classes).read(data);
  if (!result && error) *error = Error::cocoa(Error::CoderReadCorrupt);
  return result;
}

// ---------------------------------------------------------------------------
// Writing

class KeyedArchive::Writer {
 public:
  Writer() { objects_.push_back(string(QStringLiteral("$null"))); }

  std::optional<QByteArray> archive(const QList<const Encodable*>& rootArray) {
    const uint64_t rootUid = reserveObject();
    std::vector<uint32_t> elements;
    elements.reserve(size_t(rootArray.size()));
    for (const Encodable* element : rootArray) {
      if (!element) qFatal("KeyedArchive::archivedData: null object in the root array");
      elements.push_back(uid(archive(*element)));
    }
    const uint32_t array = container(kArray, elements.data(), elements.size());
    const std::pair<uint32_t, uint32_t> entries[] = {
        {key("NS.objects"), array},
        {key("$class"), uid(classFor(QByteArrayLiteral("NSArray")))},
    };
    objects_[rootUid] = dictionary(entries, std::size(entries));

    const uint32_t objectList = container(kArray, objects_.data(), objects_.size());
    const std::pair<uint32_t, uint32_t> rootEntry[] = {{key("root"), uid(rootUid)}};
    const uint32_t roots = dictionary(rootEntry, 1);
    const std::pair<uint32_t, uint32_t> topEntries[] = {
        {key("$version"), integer(kArchiveVersion)},
        {key("$archiver"), string(QStringLiteral("NSKeyedArchiver"))},
        {key("$top"), roots},
        {key("$objects"), objectList},
    };
    const QByteArray bytes = serialize(dictionary(topEntries, std::size(topEntries)));
    // Never write what the reader would refuse: that file would lose the list
    // at the next load.
    if (!isReadablePlist(bytes)) return std::nullopt;
    return bytes;
  }

  // Node makers for the encoder.
  uint32_t key(const char* name) {
    const QByteArray raw = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    const auto known = keys_.constFind(raw);
    if (known != keys_.constEnd()) return *known;
    const uint32_t node = string(QString::fromUtf8(raw));
    keys_.insert(QByteArray(name), node);
    return node;
  }
  uint32_t boolean(bool value) {
    uint32_t& node = value ? true_ : false_;
    if (node == kNone) node = add({kBool, value ? 1u : 0u});
    return node;
  }
  uint32_t dictionary(const std::pair<uint32_t, uint32_t>* entries, size_t count) {
    const uint32_t start = uint32_t(refs_.size());
    for (size_t i = 0; i < count; ++i) refs_.push_back(entries[i].first);
    for (size_t i = 0; i < count; ++i) refs_.push_back(entries[i].second);
    return add({kDict, count, start});
  }
  // A new entry of "$objects" holding text; its UID node.
  uint32_t archivedString(const QString& text) {
    objects_.push_back(string(text));
    return uid(objects_.size() - 1);
  }

 private:
  enum Kind : uint8_t { kBool, kInt, kUid, kString, kArray, kDict };
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Node {
    Kind kind;
    uint64_t value;      // integer, UID, Boolean; element or entry count of a container
    uint32_t start = 0;  // index in strings_ or refs_
  };

  uint32_t add(Node node) {
    nodes_.push_back(node);
    return uint32_t(nodes_.size() - 1);
  }
  uint32_t string(const QString& text) {
    strings_.push_back(text);
    return add({kString, 0, uint32_t(strings_.size() - 1)});
  }
  uint32_t integer(uint64_t value) { return add({kInt, value}); }
  uint32_t uid(uint64_t value) {
    if (value < uids_.size() && uids_[value] != kNone) return uids_[value];
    if (value >= uids_.size()) uids_.resize(value + 1, kNone);
    return uids_[value] = add({kUid, value});
  }
  uint32_t container(Kind kind, const uint32_t* elements, size_t count) {
    const uint32_t start = uint32_t(refs_.size());
    refs_.insert(refs_.end(), elements, elements + count);
    return add({kind, count, start});
  }

  uint64_t reserveObject() {
    objects_.push_back(kNone);
    return objects_.size() - 1;
  }

  uint64_t archive(const Encodable& object) {
    const auto known = archived_.constFind(&object);
    if (known != archived_.constEnd()) return *known;
    const uint64_t objectUid = reserveObject();
    archived_.insert(&object, objectUid);
    Encoder coder(this);
    object.encode(coder);
    coder.entries_.emplace_back(key("$class"), uid(classFor(object.archivedClassName())));
    objects_[objectUid] = dictionary(coder.entries_.data(), coder.entries_.size());
    return objectUid;
  }

  // The UID of the class description: its name, then NSObject, the root
  // class every archived class derives from.
  uint64_t classFor(const QByteArray& name) {
    const auto known = classes_.constFind(name);
    if (known != classes_.constEnd()) return *known;
    const uint32_t nameNode = string(QString::fromUtf8(name));
    const uint32_t chain[] = {nameNode, string(QStringLiteral("NSObject"))};
    const std::pair<uint32_t, uint32_t> entries[] = {
        {key("$classname"), nameNode},
        {key("$classes"), container(kArray, chain, 2)},
    };
    objects_.push_back(dictionary(entries, 2));
    classes_.insert(name, objects_.size() - 1);
    return objects_.size() - 1;
  }

  // --- the binary property list -------------------------------------------

  static unsigned bytesFor(uint64_t value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFull ? 4 : 8;
  }
  // Texts libplist reads back whole as ASCII: no byte above 0x7F and no NUL,
  // which its ASCII path would cut the text at. Everything else goes as UTF-16.
  static bool isPlainAscii(const QString& text) {
    for (QChar c : text)
      if (c.unicode() >= 0x80 || c.unicode() == 0) return false;
    return true;
  }
  static size_t countHeaderSize(uint64_t count) { return count < 15 ? 1 : 2 + bytesFor(count); }

  size_t sizeOf(const Node& node, unsigned refSize) const {
    switch (node.kind) {
      case kBool:
        return 1;
      case kInt:
        return 1 + bytesFor(node.value);
      case kUid:
        return 1 + bytesFor(node.value);
      case kString: {
        const QString& text = strings_[node.start];
        const uint64_t units = uint64_t(text.size());
        return countHeaderSize(units) + (isPlainAscii(text) ? units : 2 * units);
      }
      case kArray:
        return countHeaderSize(node.value) + node.value * refSize;
      case kDict:
        return countHeaderSize(node.value) + 2 * node.value * refSize;
    }
    return 0;
  }

  static char* putBigEndian(char* p, uint64_t value, unsigned bytes) {
    for (unsigned i = bytes; i-- > 0;) *p++ = char(value >> (8 * i));
    return p;
  }
  static char* putCountHeader(char* p, unsigned type, uint64_t count) {
    if (count < 15) {
      *p++ = char((type << 4) | count);
      return p;
    }
    *p++ = char((type << 4) | 0x0F);
    const unsigned bytes = bytesFor(count);
    *p++ = char(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3));
    return putBigEndian(p, count, bytes);
  }

  char* put(char* p, const Node& node, unsigned refSize) const {
    switch (node.kind) {
      case kBool:
        *p++ = node.value ? char(0x09) : char(0x08);
        return p;
      case kInt:
      case kUid: {
        const unsigned bytes = bytesFor(node.value);
        const unsigned log2 = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
        *p++ = char(node.kind == kInt ? 0x10 | log2 : 0x80 | (bytes - 1));
        return putBigEndian(p, node.value, bytes);
      }
      case kString: {
        const QString& text = strings_[node.start];
        if (isPlainAscii(text)) {
          p = putCountHeader(p, 0x5, uint64_t(text.size()));
          for (QChar c : text) *p++ = char(c.unicode());
        } else {
          p = putCountHeader(p, 0x6, uint64_t(text.size()));
          // A surrogate without its partner is no UTF-16 other readers
          // accept: it goes as U+FFFD, which keeps the length.
          const qsizetype size = text.size();
          for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            char16_t unit = c.unicode();
            if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
              p = putBigEndian(p, unit, 2);
              unit = text[++i].unicode();
            } else if (c.isSurrogate()) {
              unit = QChar::ReplacementCharacter;
            }
            p = putBigEndian(p, unit, 2);
          }
        }
        return p;
      }
      case kArray:
      case kDict: {
        const uint64_t refs = node.kind == kArray ? node.value : 2 * node.value;
        p = putCountHeader(p, node.kind == kArray ? 0xA : 0xD, node.value);
        for (uint64_t i = 0; i < refs; ++i) p = putBigEndian(p, refs_[node.start + i], refSize);
        return p;
      }
    }
    return p;
  }

  QByteArray serialize(uint32_t top) const {
    const unsigned refSize = bytesFor(nodes_.size() - 1);
    std::vector<uint64_t> offsets(nodes_.size());
    uint64_t offset = kMagicSize;
    for (size_t i = 0; i < nodes_.size(); ++i) {
      offsets[i] = offset;
      offset += sizeOf(nodes_[i], refSize);
    }
    const uint64_t tableOffset = offset;
    const unsigned offsetSize = bytesFor(offsets.back());
    const uint64_t total = tableOffset + offsets.size() * offsetSize + kTrailerSize;
    if (total > uint64_t(KeyedArchive::maxArchiveSize)) return {};

    QByteArray bytes(qsizetype(total), Qt::Uninitialized);
    char* p = bytes.data();
    std::memcpy(p, kMagic, kMagicSize);
    p += kMagicSize;
    for (const Node& node : nodes_) p = put(p, node, refSize);
    for (uint64_t o : offsets) p = putBigEndian(p, o, offsetSize);
    std::memset(p, 0, 6);  // unused bytes and the sort version
    p += 6;
    *p++ = char(offsetSize);
    *p++ = char(refSize);
    p = putBigEndian(p, nodes_.size(), 8);
    p = putBigEndian(p, top, 8);
    p = putBigEndian(p, tableOffset, 8);
    Q_ASSERT(p == bytes.data() + bytes.size());
    return bytes;
  }

  std::vector<Node> nodes_;
  std::vector<uint32_t> refs_;
  std::vector<QString> strings_;
  std::vector<uint32_t> objects_;  // node of each "$objects" entry, by UID
  std::vector<uint32_t> uids_;     // node of each UID value written so far
  QHash<QByteArray, uint32_t> keys_;
  QHash<QByteArray, uint64_t> classes_;
  QHash<const Encodable*, uint64_t> archived_;
  uint32_t true_ = kNone;
  uint32_t false_ = kNone;
};

void KeyedArchive::Encoder::encodeObject(const QString& text, const char* key) {
  entries_.emplace_back(writer_->key(key), writer_->archivedString(text));
}

void KeyedArchive::Encoder::encodeBool(bool value, const char* key) {
  entries_.emplace_back(writer_->key(key), writer_->boolean(value));
}

std::optional<QByteArray> KeyedArchive::archivedData(const QList<const Encodable*>& rootArray, Error* error) {
  std::optional<QByteArray> result = Writer().archive(rootArray);
  if (!result && error) *error = Error::cocoa(Error::CoderInvalidValue);
  return result;
}
