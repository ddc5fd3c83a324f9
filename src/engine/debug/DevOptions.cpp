#include "engine/debug/DevOptions.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace nf {
namespace {

std::optional<float> Pixels(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string text(s);
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (!end || *end || !std::isfinite(v) || v < 0 || v > 10000) return std::nullopt;
  return v;
}

}  // namespace

std::optional<NotchInsets> ParseNotch(std::string_view text) {
  size_t comma = text.find(',');
  auto top = Pixels(text.substr(0, comma));
  if (!top) return std::nullopt;
  if (comma == std::string_view::npos) return NotchInsets{*top, 0};
  auto bottom = Pixels(text.substr(comma + 1));
  if (!bottom) return std::nullopt;
  return NotchInsets{*top, *bottom};
}

}  // namespace nf
