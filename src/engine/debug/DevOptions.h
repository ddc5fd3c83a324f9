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

}  // namespace nf
