// The singer-swap screen, as far as song records need it: the songs whose swap
// is open from the start. The screen itself comes with the menus.
#pragma once
#include "foundation/BuiltInSongIds.h"

namespace nf {

class SwapCharacterSelect {
 public:
  static constexpr const auto& defaultUnlockSongIds = BuiltInSongIds::swapCharacterDefaultUnlock;
};

}  // namespace nf
