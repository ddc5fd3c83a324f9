// Text helpers: Vietnamese accent folding for the song search and score
// texts with thousands grouping. All functions are pure.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace nf {

class StringUtils {
 public:
  /// Replaces each precomposed Vietnamese accented letter (and its capital)
  /// by its plain letter: "Đường Về" -> "Duong Ve". Letters built from a
  /// base and a separate combining mark stay as they are; bytes that are not
  /// valid UTF-8 pass through unchanged.
  static std::string ConvertStringToUnUnicode(std::string_view text);

  /// Canonical decomposition, combining marks (U+0300..U+036F) dropped, then
  /// đ/Đ -> d/D. Other decomposed characters stay decomposed. Invalid UTF-8
  /// bytes pass through unchanged.
  static std::string convertToUnSign3(std::string_view text);

  /// Whole number with groups of three: 1234567 -> "1,234,567" (with the
  /// current locale's separator; "," when the locale has none). Halves round
  /// away from zero; never "-0"; NaN and infinities give "0".
  static std::string getNumberDot(double value);
  static std::string getNumberDot(double value, std::string_view groupSeparator);

  /// Unicode upper case ("đường" -> "ĐƯỜNG"); invalid UTF-8 bytes pass through.
  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);

  /// Characters (code points) of UTF-8 text: "Đường" is 5, not 8. A stray
  /// byte that is not valid UTF-8 counts as one.
  static size_t CharacterCount(std::string_view text);
  /// Bytes of the character that starts at `at`: 1 for ASCII, up to 4.
  static size_t CharacterBytes(std::string_view text, size_t at);

  /// The group separator of the current numeric locale, "," when it has none.
  static std::string LocaleGroupSeparator();
};

class ActionUtils {
 public:
  static void InvokeIfSet(const std::function<void()>& action) {
    if (action) action();
  }
};

}  // namespace nf
