// How the road into the match (MatchRoad) fetches the week asset pack of a
// song that does not ship with the game: through the week-pack downloader,
// unless hooks are filled in (tests stand in a pack source of their own this
// way).
#pragma once
#include <functional>
#include <string>

#include "services/AssetDeliveryDownload.h"

namespace nf {

struct SongPacks {
  struct Hooks {
    std::function<void(const Song&)> loadPack;
    std::function<bool()> isDone;
    std::function<std::string()> statusText;
    /// The pack arrived (asked once isDone holds).
    std::function<bool()> hasAsset;
  };
  static inline Hooks hooks;

  static void LoadPack(const Song& song) {
    if (hooks.loadPack) return hooks.loadPack(song);
    if (AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance()) packs->LoadPack(song);
  }
  static bool isDone() {
    if (hooks.isDone) return hooks.isDone();
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    return !packs || packs->isDone;
  }
  static std::string statusText() {
    if (hooks.statusText) return hooks.statusText();
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    return packs ? packs->statusText : std::string();
  }
  static bool hasAsset() {
    if (hooks.hasAsset) return hooks.hasAsset();
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    return packs && packs->currentAsset;
  }
};

}  // namespace nf
