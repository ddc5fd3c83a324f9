/*
 * Stores a list of strings in the record layout of .NET's binary serialization, as a List of
 * String object. Save and Load map a name to a path in the data folder and pass the bytes through
 * Encode and Decode. Encode writes one fixed shape, whereas Decode also takes back-references and
 * runs of nulls, and refuses whatever does not fit. Writer and Reader hold the primitive encodings
 * both sides must agree on.
 */
#include "foundation/BinaryFileStore.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace nf {

BinaryFileStore BinaryFileStore::shared;

namespace {

// Record kinds of the format that a list of strings uses.
enum : std::uint8_t {
  kHeader = 0,
  kSystemClassWithMembersAndTypes = 4,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySingleString = 17,
};
enum : std::uint8_t { kTypePrimitive = 0, kTypeStringArray = 6 };
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr const char* kListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Decode compares just this much, so the assembly details after it may differ from those Encode
// writes.
constexpr const char* kListClassPrefix = "System.Collections.Generic.List`1[[System.String,";

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  // Writes the low byte first whatever the machine's byte order; the unsigned copy keeps the
  // shifts well defined for negative values.
  void I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // The byte length goes first, seven bits at a time from the low end, with the high bit set while
  // more follow: 300 becomes AC 02. An empty string is a single zero byte.
  void Str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

// Failure is sticky: once a read runs short, later ones return zero or an empty string and do not
// advance. Callers can therefore read several fields and test ok() once, but must test it before
// relying on a value where zero is valid.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == b_.size(); }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return b_[pos_++];
  }
  std::int32_t I32() {
    if (!Need(4)) return 0;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(u);
  }
  std::string Str() {
    std::uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      // A 32-bit length needs at most five groups, at shifts 0 to 28; a sixth is malformed.
      if (shift > 28) return Fail();
      std::uint8_t b = U8();
      if (!ok_) return {};
      n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  std::string Fail() {
    ok_ = false;
    return {};
  }
  size_t remaining() const { return b_.size() - pos_; }

 private:
  bool Need(size_t n) {
    // Compares with what is left instead of adding n to pos_, which could overflow for a huge
    // length. pos_ never passes the end, so the subtraction cannot wrap.
    if (!ok_ || b_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::span<const std::uint8_t> b_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

// Ids link the records: 1 is the list, 2 its array, and the strings count up from 3. Equal strings
// are written in full each time, with separate ids.
std::vector<std::uint8_t> BinaryFileStore::Encode(const std::vector<std::string>& list) {
  Writer w;
  w.U8(kHeader);
  w.I32(1);   // root object id
  w.I32(-1);  // header id
  w.I32(1);   // major version
  w.I32(0);   // minor version

  w.U8(kSystemClassWithMembersAndTypes);
  w.I32(1);
  w.Str(kListClass);
  w.I32(3);
  w.Str("_items");
  w.Str("_size");
  w.Str("_version");
  w.U8(kTypeStringArray);
  w.U8(kTypePrimitive);
  w.U8(kTypePrimitive);
  // Just the two primitive members carry an extra type byte, so three members have two entries
  // here.
  w.U8(kPrimitiveInt32);
  w.U8(kPrimitiveInt32);
  w.U8(kMemberReference);
  w.I32(2);  // _items -> the array below
  w.I32(static_cast<std::int32_t>(list.size()));
  w.I32(static_cast<std::int32_t>(list.size()));  // _version

  w.U8(kArraySingleString);
  w.I32(2);
  w.I32(static_cast<std::int32_t>(list.size()));
  std::int32_t id = 3;
  for (const auto& s : list) {
    w.U8(kBinaryObjectString);
    w.I32(id++);
    w.Str(s);
  }
  w.U8(kMessageEnd);
  return std::move(w.bytes);
}

// Gives nullopt for any departure from the expected layout, never a partial list. The chained
// reads depend on || running left to right, which keeps them in file order.
std::optional<std::vector<std::string>> BinaryFileStore::Decode(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  // Empty input also reads as 0 and passes this test; the version check below then rejects it.
  if (r.U8() != kHeader) return std::nullopt;
  std::int32_t root = r.I32();
  r.I32();
  if (r.I32() != 1 || r.I32() != 0 || !r.ok()) return std::nullopt;

  if (r.U8() != kSystemClassWithMembersAndTypes) return std::nullopt;
  if (r.I32() != root) return std::nullopt;
  std::string cls = r.Str();
  if (!r.ok() || cls.rfind(kListClassPrefix, 0) != 0) return std::nullopt;
  if (r.I32() != 3) return std::nullopt;
  if (r.Str() != "_items" || r.Str() != "_size" || r.Str() != "_version") return std::nullopt;
  if (r.U8() != kTypeStringArray || r.U8() != kTypePrimitive || r.U8() != kTypePrimitive) return std::nullopt;
  if (r.U8() != kPrimitiveInt32 || r.U8() != kPrimitiveInt32) return std::nullopt;
  if (r.U8() != kMemberReference) return std::nullopt;
  std::int32_t arrayId = r.I32();
  std::int32_t size = r.I32();
  r.I32();  // _version
  if (!r.ok() || size < 0) return std::nullopt;

  if (r.U8() != kArraySingleString || r.I32() != arrayId) return std::nullopt;
  // The array's length is the list's capacity and may exceed its size: a list of 3 strings can sit
  // in an array of 4 whose last slot is null.
  std::int32_t length = r.I32();
  // Every slot takes at least one byte, so a length beyond the data is a lie.
  if (!r.ok() || length < size || static_cast<size_t>(length) > r.remaining()) return std::nullopt;

  std::vector<std::optional<std::string>> slots;
  std::vector<std::pair<std::int32_t, std::string>> seen;
  slots.reserve(static_cast<size_t>(length));
  while (static_cast<std::int32_t>(slots.size()) < length) {
    std::uint8_t kind = r.U8();
    if (!r.ok()) return std::nullopt;
    if (kind == kBinaryObjectString) {
      std::int32_t id = r.I32();
      std::string s = r.Str();
      if (!r.ok()) return std::nullopt;
      // Kept with its id because a later slot may refer back to this string instead of repeating
      // it. References to strings not yet read are refused.
      seen.emplace_back(id, s);
      slots.emplace_back(std::move(s));
    } else if (kind == kMemberReference) {
      std::int32_t ref = r.I32();
      const std::string* found = nullptr;
      for (const auto& [id, s] : seen)
        if (id == ref) found = &s;
      if (!r.ok() || !found) return std::nullopt;
      slots.emplace_back(*found);
    } else if (kind == kObjectNull) {
      slots.emplace_back(std::nullopt);
    } else if (kind == kObjectNullMultiple256 || kind == kObjectNullMultiple) {
      std::int32_t count = kind == kObjectNullMultiple256 ? r.U8() : r.I32();
      // A run of nulls may fill no more than the slots still open: with length 4 and 3 filled, the
      // highest count accepted is 1. This also bounds the insert below.
      if (!r.ok() || count < 1 || count > length - static_cast<std::int32_t>(slots.size())) return std::nullopt;
      slots.insert(slots.end(), static_cast<size_t>(count), std::nullopt);
    } else {
      return std::nullopt;
    }
  }
  // The end record must be the last byte; trailing data makes the whole file invalid.
  if (r.U8() != kMessageEnd || !r.ok() || !r.atEnd()) return std::nullopt;

  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(size));
  // Slots past size are spare capacity and are dropped, whatever they hold.
  for (std::int32_t i = 0; i < size; ++i) {
    if (!slots[static_cast<size_t>(i)]) return std::nullopt;  // a null inside the list: not ours
    out.push_back(std::move(*slots[static_cast<size_t>(i)]));
  }
  return out;
}

std::optional<std::string> BinaryFileStore::PathFor(const std::optional<std::string>& name) {
  // No name means the default file, whereas an empty name gives ".dat".
  std::string file = name ? *name + ".dat" : "gamedata.dat";
  return Paths::SafeJoin(Paths::dataDir(), file);
}

bool BinaryFileStore::Save(const std::vector<std::string>& list, const std::optional<std::string>& name) {
  auto path = PathFor(name);
  if (!path) return false;  // SafeJoin logged it
  auto bytes = Encode(list);
  if (!Files::WriteBytes(*path, bytes)) {
    Log::Error("BinaryFileStore: could not write " + *path);
    return false;
  }
  return true;
}

// A missing, unreadable or malformed file gives nullopt, which callers can tell apart from a
// stored empty list.
std::optional<std::vector<std::string>> BinaryFileStore::Load(const std::optional<std::string>& name) {
  auto path = PathFor(name);
  if (!path || !Files::Exists(*path)) return std::nullopt;
  auto bytes = Files::ReadBytes(*path);
  if (!bytes) return std::nullopt;
  return Decode(*bytes);
}

}  // namespace nf
