// JSON as the game reads it: key order kept, parse errors as results, and
// missing or wrong-typed keys read as the defaults the data format expects
// (0, false, empty text, empty list) instead of throwing.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nf {

using Json = nlohmann::ordered_json;

struct JsonResult {
  std::optional<Json> value;
  std::string error;  // parser message when value is empty
  explicit operator bool() const { return value.has_value(); }
};

/// Never throws.
JsonResult ParseJson(std::string_view text);

/// Member lookup; null when `object` is no object or lacks the key.
const Json* JsonFind(const Json& object, std::string_view key);
/// A number (a fraction is truncated toward zero, clamped to the int range).
int JsonInt(const Json& object, std::string_view key, int def = 0);
double JsonNumber(const Json& object, std::string_view key, double def = 0);
bool JsonBool(const Json& object, std::string_view key, bool def = false);
std::string JsonString(const Json& object, std::string_view key, const std::string& def = "");
/// The array at key, or a shared empty array.
const Json& JsonArray(const Json& object, std::string_view key);

}  // namespace nf
