/*
 * Checks that malformed JSON comes back as an error result, that the typed readers give a default
 * for a missing or mistyped member, and that the random source repeats itself and keeps to its
 * ranges. The random generator is one shared state, so both random tests seed it before drawing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Random.h"

namespace nf {
namespace {

TEST(JsonTest, ParseErrorsAreResults) {
  for (std::string_view bad : {"", "{", "[1,]", "nul", "{\"a\":1} trailing", "\xff"}) {
    SCOPED_TRACE(std::string(bad));
    JsonResult r = ParseJson(bad);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
  JsonResult ok = ParseJson(R"({"z": 1, "a": 2, "m": 3})");
  ASSERT_TRUE(ok);
  std::string order;
  // Sorting the keys would give "amz" here.
  for (auto& [k, v] : ok.value->items()) order += k;
  EXPECT_EQ(order, "zam");  // written order is kept
}

TEST(JsonTest, ReadersFallBackToDefaults) {
  const Json j = *ParseJson(R"({
    "i": 7, "neg": -3, "frac": 2.9, "negfrac": -2.9, "big": 1e30, "huge": 18446744073709551615,
    "small": -9999999999, "b": true, "s": "text", "arr": [1, 2], "obj": {"x": 1}, "null": null
  })")
                      .value;

  struct IntCase {
    const char* key;
    int expected;
  };
  // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Numbers beyond int are
  // clamped to its nearest limit instead of wrapping. A bool is not taken as a number: true reads
  // as the default 0, not 1.
  for (IntCase c : {IntCase{"i", 7},
                    {"neg", -3},
                    {"frac", 2},
                    {"negfrac", -2},
                    {"big", INT_MAX},
                    {"huge", INT_MAX},
                    {"small", INT_MIN},
                    {"b", 0},
                    {"s", 0},
                    {"null", 0},
                    {"absent", 0}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(JsonInt(j, c.key), c.expected);
  }
  EXPECT_EQ(JsonInt(j, "s", 5), 5);
  EXPECT_DOUBLE_EQ(JsonNumber(j, "frac"), 2.9);
  EXPECT_DOUBLE_EQ(JsonNumber(j, "i"), 7);
  EXPECT_DOUBLE_EQ(JsonNumber(j, "s", -1), -1);
  EXPECT_TRUE(JsonBool(j, "b"));
  EXPECT_FALSE(JsonBool(j, "i"));  // a number is no bool
  EXPECT_EQ(JsonString(j, "s"), "text");
  EXPECT_EQ(JsonString(j, "i"), "");
  EXPECT_EQ(JsonString(j, "absent", "none"), "none");
  EXPECT_EQ(JsonArray(j, "arr").size(), 2u);
  // A member of the wrong type reads as an empty array, so a caller can loop over the result
  // without checking it.
  EXPECT_TRUE(JsonArray(j, "obj").is_array());
  EXPECT_TRUE(JsonArray(j, "obj").empty());
  ASSERT_NE(JsonFind(j, "obj"), nullptr);
  EXPECT_EQ(JsonInt(*JsonFind(j, "obj"), "x"), 1);
  EXPECT_EQ(JsonFind(j, "absent"), nullptr);
  // A root that is no object has no members.
  const Json arr = Json::array({1});
  // The text "0" must not be taken as an index into the array.
  EXPECT_EQ(JsonFind(arr, "0"), nullptr);
  EXPECT_EQ(JsonInt(arr, "0", 4), 4);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::Seed(1234);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  float f1 = Random::value();
  Random::Seed(1234);
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, second);
  // The float drawn after the same 20 integers has to match exactly as well.
  EXPECT_EQ(Random::value(), f1);
}

TEST(RandomTest, RangesStayInBoundsAndReachEveryValue) {
  Random::Seed(99);
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{0, 6}, {2, 5}, {-3, 0}, {1, 2}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    // The upper bound is excluded: {0, 6} yields 0 to 5, which is 6 - 0 = 6 different values.
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
  }
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // This range spans 4294967295 values, more than an int holds, so computing the width in plain
    // int would overflow.
    int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    float f = Random::Range(0.1f, 0.7f);
    ASSERT_GE(f, 0.1f);
    // Unlike the integer form, the float form may return its upper bound.
    ASSERT_LE(f, 0.7f);
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

}  // namespace
}  // namespace nf
