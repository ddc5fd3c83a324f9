/*
 * Rewrites UTF-8 text one code point at a time and prints scores with grouped digits. Accent
 * folding and unaccenting share one walker that hands decoded characters to one callback and
 * undecodable bytes to another, while case mapping runs its own loop with the same pass-through
 * rule. The only thing kept between calls is a fold map, built on first use and only read
 * afterwards. Character counting goes by byte patterns alone and does not use the decoder.
 */
#include "foundation/StringUtils.h"

#include <langinfo.h>
#include <utf8proc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace nf {

namespace {

// Accented lower-case letters and the plain letter each folds to. Capitals are
// derived from these, so Đ -> D and Ậ -> A.
constexpr std::pair<char, const char*> kFoldTable[] = {
    {'a', "áàảãạâấầẩẫậăắằẳẵặ"}, {'d', "đ"},           {'e', "éèẻẽẹêếềểễệ"}, {'i', "íìỉĩị"},
    {'o', "óòỏõọôốồổỗộơớờởỡợ"}, {'u', "úùủũụưứừửữự"}, {'y', "ýỳỷỹỵ"},
};

// Built on the first call. The language guarantees a single initialisation even when several
// threads arrive at once.
const std::unordered_map<utf8proc_int32_t, char>& FoldMap() {
  static const std::unordered_map<utf8proc_int32_t, char> map = [] {
    std::unordered_map<utf8proc_int32_t, char> m;
    for (auto [plain, letters] : kFoldTable) {
      auto* p = reinterpret_cast<const utf8proc_uint8_t*>(letters);
      utf8proc_int32_t cp;
      // A length of -1 tells utf8proc that the text ends in a null byte, as string literals do.
      // The loop stops at that byte or at a failed decode.
      for (utf8proc_ssize_t n; *p && (n = utf8proc_iterate(p, -1, &cp)) > 0; p += n) {
        m.emplace(cp, plain);
        // The capital is stored under its own code point: đ adds Đ with 'd' - 'a' + 'A' = 'D'.
        m.emplace(utf8proc_toupper(cp), static_cast<char>(plain - 'a' + 'A'));
      }
    }
    return m;
  }();
  return map;
}

// The encoder writes at most four bytes and no terminator, so the append needs the explicit
// length.
void AppendUtf8(std::string& out, utf8proc_int32_t cp) {
  utf8proc_uint8_t buf[4];
  auto n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
}

// Calls onChar(codepoint) for each valid UTF-8 character and onByte(byte) for
// each byte that does not start one.
template <class OnChar, class OnByte>
void Walk(std::string_view text, OnChar onChar, OnByte onByte) {
  auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n > 0 && cp >= 0) {
      onChar(cp, p, n);
      p += n;
      left -= n;
    } else {
      // Stepping a single byte lets the walk pick up again at the next valid character and
      // guarantees that it ends.
      onByte(static_cast<char>(*p));
      ++p;
      --left;
    }
  }
}

}  // namespace

std::string StringUtils::ConvertStringToUnUnicode(std::string_view text) {
  const auto& map = FoldMap();
  std::string out;
  out.reserve(text.size());
  Walk(
      text,
      [&](utf8proc_int32_t cp, const utf8proc_uint8_t* bytes, utf8proc_ssize_t n) {
        // ASCII and other letters without an entry are copied from their original bytes, so they
        // need no encoding.
        if (auto it = map.find(cp); it != map.end())
          out.push_back(it->second);
        else
          out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
      },
      [&](char b) { out.push_back(b); });
  return out;
}

std::string StringUtils::convertToUnSign3(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walk(
      text,
      [&](utf8proc_int32_t cp, const utf8proc_uint8_t*, utf8proc_ssize_t) {
        utf8proc_int32_t parts[8];
        int last = 0;
        // The split is complete: ậ gives a, U+0323 and U+0302, and only the a survives the filter
        // below. A negative count is an error and one above 8 means the buffer was too small;
        // either way the character is written back whole.
        utf8proc_ssize_t count = utf8proc_decompose_char(cp, parts, 8, UTF8PROC_DECOMPOSE, &last);
        if (count < 0 || count > 8) {
          AppendUtf8(out, cp);
          return;
        }
        for (utf8proc_ssize_t i = 0; i < count; ++i) {
          utf8proc_int32_t c = parts[i];
          if (c >= 0x0300 && c <= 0x036F) continue;
          // The stroke of đ is part of the letter and has no decomposition in Unicode, so it needs
          // this mapping by hand.
          if (c == 0x0111)
            c = 'd';
          else if (c == 0x0110)
            c = 'D';
          AppendUtf8(out, c);
        }
      },
      [&](char b) { out.push_back(b); });
  // Decomposing character by character leaves combining marks in input order;
  // they are dropped anyway, and the rest needs no reordering.
  return out;
}

std::string StringUtils::LocaleGroupSeparator() {
  const char* sep = nl_langinfo(THOUSEP);
  // Read from the locale in force at the time of the call. The plain C locale has an empty
  // separator and so takes the comma.
  if (!sep || !*sep) return ",";
  return sep;
}

std::string StringUtils::getNumberDot(double value) { return getNumberDot(value, LocaleGroupSeparator()); }

std::string StringUtils::getNumberDot(double value, std::string_view groupSeparator) {
  if (!std::isfinite(value)) return "0";
  double rounded = std::round(value);  // halves away from zero
  // A value such as -0.4 rounds to negative zero, which compares equal to 0 and leaves here
  // without a sign.
  if (rounded == 0) return "0";
  // The largest finite double prints as 309 digits, so the buffer holds any value that gets this
  // far.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  std::string_view d(digits);
  std::string out;
  if (rounded < 0) out.push_back('-');
  for (size_t i = 0; i < d.size(); ++i) {
    // A separator goes in where the digits still to write are a multiple of three: for 1234567 at
    // i = 1 (six left) and i = 4 (three left). The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (d.size() - i) % 3 == 0) out.append(groupSeparator);
    out.push_back(d[i]);
  }
  return out;
}

}  // namespace nf

namespace nf {

namespace {
// Maps each code point; bytes that are not UTF-8 are kept as they are.
std::string MapCase(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      out.push_back(static_cast<char>(*p));
      ++p;
      --left;
      continue;
    }
    utf8proc_uint8_t buf[4];
    // The mapped character may take a different number of bytes from the one read, so the output
    // grows by m while the input advances by n.
    utf8proc_ssize_t m = utf8proc_encode_char(map(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(m));
    p += n;
    left -= n;
  }
  return out;
}
}  // namespace

std::string StringUtils::ToUpper(std::string_view text) { return MapCase(text, utf8proc_toupper); }
std::string StringUtils::ToLower(std::string_view text) { return MapCase(text, utf8proc_tolower); }

size_t StringUtils::CharacterBytes(std::string_view text, size_t at) {
  // Zero at or past the end: a loop that advances by the result must test the bound itself.
  if (at >= text.size()) return 0;
  size_t n = 1;
  // A lead byte is followed by its continuation bytes (10xxxxxx), at most three.
  while (n < 4 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

size_t StringUtils::CharacterCount(std::string_view text) {
  size_t count = 0;
  // Inside the text each step is at least 1, so the loop ends. "é1" is three bytes, taken as steps
  // of 2 and 1, and counts 2.
  for (size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) ++count;
  return count;
}

}  // namespace nf
