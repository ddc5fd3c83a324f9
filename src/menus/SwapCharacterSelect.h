// The singer-swap screen, as far as song records need it: the songs whose swap
// is open from the start. The screen itself comes with the menus.
#pragma once
#include <array>
#include <string_view>

namespace nf {

class SwapCharacterSelect {
 public:
  static constexpr std::array<std::string_view, 2> defaultUnlockSongIds = {"tutorial", "mira_first-light"};
};

}  // namespace nf
