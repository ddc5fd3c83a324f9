/*
 * Tables of input and expected output pin down two ways of stripping Vietnamese marks, the
 * grouping of numbers and the guarded call of a callback. ConvertStringToUnUnicode replaces only
 * known single letters, while convertToUnSign3 decomposes first and so also handles separate marks
 * and letters such as ñ. Both must pass malformed UTF-8 through unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/StringUtils.h"

namespace nf {
namespace {

TEST(StringUtils, FoldsPrecomposedLettersOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Đường Về", "Duong Ve"},       {"NGƯỜI", "NGUOI"}, {"Ánh Trăng Bạc", "Anh Trang Bac"},
      {"ỹỵýỳỷ ĐđẬậ", "yyyyy DdAa"},   {"", ""},           {"plain ascii 123", "plain ascii 123"},
      {"a\xCC\x81", "a\xCC\x81"},      // a + separate combining acute stays
      {"x\xFF\xC3(y", "x\xFF\xC3(y"},  // invalid bytes pass through
      {"\xE1\xBA", "\xE1\xBA"},        // truncated sequence
      {"ñ ç 日本", "ñ ç 日本"},        // other letters untouched
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ConvertStringToUnUnicode(c.in), c.out) << c.in;
}

TEST(StringUtils, FoldTableCoversAllSixtySevenLetters) {
  // 17 forms of a, then đ, 11 of e, 5 of i, 17 of o, 11 of u and 5 of y make 67; the expected
  // string below relies on this order.
  const std::string all = "áàảãạâấầẩẫậăắằẳẵặđéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵ";
  std::string folded = StringUtils::ConvertStringToUnUnicode(all);
  EXPECT_EQ(folded, std::string(17, 'a') + "d" + std::string(11, 'e') + std::string(5, 'i') + std::string(17, 'o') +
                        std::string(11, 'u') + std::string(5, 'y'));
  // Size counts bytes, so 67 means each multi-byte letter shrank to one ASCII byte.
  EXPECT_EQ(folded.size(), 67u);
}

TEST(StringUtils, UnSign3StripsMarksAfterDecomposition) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\xCC\x81", "a"},
      {"Ậ", "A"},
      {"Đường Về", "Duong Ve"},
      {"ñ", "n"},
      {"ﬁ", "ﬁ"},  // compatibility forms are not canonical: kept
      {"x\xFF"
       "é",
       "x\xFF"
       "e"},  // invalid byte kept, rest still folded
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::convertToUnSign3(c.in), c.out) << c.in;
}

TEST(StringUtils, NumberDotGroupsAndRoundsAwayFromZero) {
  // Halves leave zero, so 2.5 gives 3 where rounding to even would give 2. A value that rounds to
  // zero loses its minus sign, as -0.4 does.
  struct Case {
    double value;
    const char* comma;
    const char* dot;
  } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {1234567, "1,234,567", "1.234.567"},
      {12.6, "13", "13"},
      {0.5, "1", "1"},
      {2.5, "3", "3"},
      {-2.5, "-3", "-3"},
      {-1234, "-1,234", "-1.234"},
      {-0.4, "0", "0"},
      {1e15, "1,000,000,000,000,000", "1.000.000.000.000.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtils::getNumberDot(c.value, ","), c.comma) << c.value;
    EXPECT_EQ(StringUtils::getNumberDot(c.value, "."), c.dot) << c.value;
  }
  // NaN and infinity have no digits to group and print as "0".
  EXPECT_EQ(StringUtils::getNumberDot(std::nan(""), ","), "0");
  EXPECT_EQ(StringUtils::getNumberDot(HUGE_VAL, ","), "0");
  // The C locale has no separator of its own: fall back to ",".
  EXPECT_EQ(StringUtils::getNumberDot(1000), "1,000");
}

TEST(ActionUtils, InvokeIfSetSkipsEmpty) {
  int calls = 0;
  ActionUtils::InvokeIfSet({});
  ActionUtils::InvokeIfSet([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace nf
