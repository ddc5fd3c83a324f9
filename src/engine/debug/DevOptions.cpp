/*
 * Turns start-up option text into checked values, rejecting the whole option if one part is bad.
 */
#include "engine/debug/DevOptions.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace nf {
namespace {

std::optional<float> Pixels(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // strtof needs a terminated string, which a string_view does not promise.
  std::string text(s);
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (!end || *end || !std::isfinite(v) || v < 0 || v > 10000) return std::nullopt;
  return v;
}

std::optional<int> Side(std::string_view s) {
  // Five digits at most keep v below 100000, so the sum cannot overflow.
  if (s.empty() || s.size() > 5) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
  return v;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto w = Side(text.substr(0, x));
  auto h = Side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return WindowSize{*w, *h};
}

std::optional<NotchInsets> ParseNotch(std::string_view text) {
  size_t comma = text.find(',');
  // Without a comma this takes the whole text: "44" gives 44 and 0, while "44," fails on its empty
  // second part.
  auto top = Pixels(text.substr(0, comma));
  if (!top) return std::nullopt;
  if (comma == std::string_view::npos) return NotchInsets{*top, 0};
  auto bottom = Pixels(text.substr(comma + 1));
  if (!bottom) return std::nullopt;
  return NotchInsets{*top, *bottom};
}

}  // namespace nf
