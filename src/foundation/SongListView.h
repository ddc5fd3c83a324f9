// The free-play song list as the saved state sees it: something to rebuild
// after an unlock. The screen (menus/ListSongController) derives from it.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class SongListView : public Component {
 public:
  /// Rebuilds the rows from the current saved state.
  virtual void reload() {}
};

}  // namespace nf
