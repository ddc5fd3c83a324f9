// The free-play song list screen, as far as the saved state and the catalogue
// need it: the built-in song ids and a way to rebuild the rows. The screen
// itself fills in reload().
#pragma once
#include <array>
#include <string_view>

#include "engine/core/Object.h"

namespace nf {

class ListSongController : public Component {
 public:
  /// Songs whose charts ship with the game, in release order; the first is
  /// the default last-played song.
  static constexpr std::array<std::string_view, 22> listSongIds = {
      "mira_first-light",        "mira_paper-planes",      "kato_neon-alley",       "kato_circuit-breaker",
      "kato_midnight-arcade",    "linh_mua-dem-ha-noi",    "linh_duong-ve-pho-co",  "linh_anh-trang-bac",
      "rexa_iron-lung",          "rexa_scrapyard-waltz",   "rexa_rust-and-thunder", "bao_song-gio-dai-duong",
      "bao_gio-mua-thu",         "bao_bien-xanh-vo-tan",   "juno_sugar-rush",       "juno_bubblegum-orbit",
      "juno_cotton-comet",       "tuan_lua-chay-thanh-pho", "tuan_dem-trang-sai-gon", "tuan_nhip-tim-rong",
      "vela_glass-garden",       "vela_last-lantern",
  };
  /// Songs unlocked from the first start.
  static constexpr std::array<std::string_view, 1> listSongIdsDefaultUnlock = {"tutorial"};

  /// Rebuilds the rows from the current saved state.
  virtual void reload() {}
};

}  // namespace nf
