// Developer start-up options that need parsing beyond a plain word.
#pragma once
#include <optional>
#include <string_view>

namespace nf {

/// Pixels a simulated notch takes from the top and bottom of the screen.
struct NotchInsets {
  float top = 0;
  float bottom = 0;
};

/// Reads "TOP,BOTTOM" (or just "TOP"): pixels, finite and not negative.
/// Empty for anything else.
std::optional<NotchInsets> ParseNotch(std::string_view text);

/// A window's size in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
};

/// Reads "WxH": whole pixels, each from kMinWindowSide to kMaxWindowSide.
/// Empty for anything else.
std::optional<WindowSize> ParseWindowSize(std::string_view text);
inline constexpr int kMinWindowSide = 100, kMaxWindowSide = 8192;

}  // namespace nf
