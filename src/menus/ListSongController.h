// The free-play song list screen, as far as the saved state and the catalogue
// need it: the built-in song ids and a way to rebuild the rows. The screen
// itself fills in reload().
#pragma once
#include "foundation/BuiltInSongIds.h"
#include "foundation/SongListView.h"

namespace nf {

class ListSongController : public SongListView {
 public:
  static constexpr const auto& listSongIds = BuiltInSongIds::listSongIds;
  static constexpr const auto& listSongIdsDefaultUnlock = BuiltInSongIds::listSongIdsDefaultUnlock;
};

}  // namespace nf
