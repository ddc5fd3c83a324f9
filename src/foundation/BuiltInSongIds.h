// The song ids built into the game, shared by the saved state, the catalogue
// and the screens that list them (the screens keep their own names for them).
#pragma once
#include <array>
#include <string_view>

namespace nf {

struct BuiltInSongIds {
  /// Songs whose charts ship with the game, in release order; the first is
  /// the default last-played song.
  static constexpr std::array<std::string_view, 22> listSongIds = {
      "mira_first-light",     "mira_paper-planes",       "kato_neon-alley",        "kato_circuit-breaker",
      "kato_midnight-arcade", "linh_mua-dem-ha-noi",     "linh_duong-ve-pho-co",   "linh_anh-trang-bac",
      "rexa_iron-lung",       "rexa_scrapyard-waltz",    "rexa_rust-and-thunder",  "bao_song-gio-dai-duong",
      "bao_gio-mua-thu",      "bao_bien-xanh-vo-tan",    "juno_sugar-rush",        "juno_bubblegum-orbit",
      "juno_cotton-comet",    "tuan_lua-chay-thanh-pho", "tuan_dem-trang-sai-gon", "tuan_nhip-tim-rong",
      "vela_glass-garden",    "vela_last-lantern",
  };
  /// Songs unlocked from the first start.
  static constexpr std::array<std::string_view, 1> listSongIdsDefaultUnlock = {"tutorial"};
  /// Songs whose singer swap is open from the start.
  static constexpr std::array<std::string_view, 2> swapCharacterDefaultUnlock = {"tutorial", "mira_first-light"};
};

}  // namespace nf
