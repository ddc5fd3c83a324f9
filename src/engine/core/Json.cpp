/*
 * Parses JSON text and reads members from the result without throwing on bad input. The scalar
 * readers look a key up through JsonFind, check the stored type and fall back to the caller's
 * default, so a non-object, an absent key and a wrong type look the same to the caller.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <limits>

namespace nf {

JsonResult ParseJson(std::string_view text) {
  JsonResult r;
  try {
    // A failed parse throws before the assignment, so value stays empty whenever error is set.
    r.value = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    r.error = e.what();
  } catch (const std::exception& e) {  // allocation failure on a huge text
    r.error = e.what();
  }
  return r;
}

const Json* JsonFind(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  // The pointer leads into `object` itself, so it lasts only while that object lives and its
  // members are not added or removed.
  return it == object.end() ? nullptr : &*it;
}

int JsonInt(const Json& object, std::string_view key, int def) {
  const Json* v = JsonFind(object, key);
  if (!v || !v->is_number()) return def;
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Unsigned values also count as integers, so they are tested first: read as int64, one above its
  // range would turn negative and clamp to the wrong end. Here 3000000000 gives 2147483647.
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(hi) ? std::numeric_limits<int>::max() : static_cast<int>(u);
  }
  if (v->is_number_integer()) {
    auto i = v->get<std::int64_t>();
    if (i < lo) return std::numeric_limits<int>::min();
    if (i > hi) return std::numeric_limits<int>::max();
    return static_cast<int>(i);
  }
  // Casting an out-of-range double to int is undefined, so clamp first.
  double d = std::trunc(v->get<double>());
  // NaN fails both range comparisons below and would reach the cast.
  if (std::isnan(d)) return def;
  if (d <= lo) return std::numeric_limits<int>::min();
  if (d >= hi) return std::numeric_limits<int>::max();
  return static_cast<int>(d);
}

double JsonNumber(const Json& object, std::string_view key, double def) {
  const Json* v = JsonFind(object, key);
  return v && v->is_number() ? v->get<double>() : def;
}

bool JsonBool(const Json& object, std::string_view key, bool def) {
  const Json* v = JsonFind(object, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string JsonString(const Json& object, std::string_view key, const std::string& def) {
  const Json* v = JsonFind(object, key);
  return v && v->is_string() ? v->get<std::string>() : def;
}

const Json& JsonArray(const Json& object, std::string_view key) {
  static const Json kEmpty = Json::array();
  const Json* v = JsonFind(object, key);
  return v && v->is_array() ? *v : kEmpty;
}

}  // namespace nf
