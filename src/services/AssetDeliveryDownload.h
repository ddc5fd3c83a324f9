// The week asset-pack downloader, as far as level control and the week start
// need it: start a pack's load, poll `isDone` in fixed steps showing
// `statusText`, then find the pack in `currentAsset` (none after a failure)
// and its week in `weekId`. Downloading comes with the online services;
// until then every load fails at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "foundation/Singleton.h"
#include "foundation/Song.h"

namespace nf {

/// A loaded week pack (filled in by the downloader).
class AssetPack;

class AssetDeliveryDownload : public Singleton<AssetDeliveryDownload> {
 public:
  /// Week id of the pack loaded last; "" before any load, while loading and after a failure.
  std::string weekId;
  /// The current request has finished (either way).
  bool isDone = false;
  /// Progress text for the loading screen.
  std::string statusText;
  /// The pack loaded last; none while loading and after a failure.
  std::shared_ptr<AssetPack> currentAsset;

  /// Drops the loaded pack and starts loading the pack of the song's week.
  void LoadPack(const Song& song, std::function<void()> /*successCallback*/ = {}, std::function<void()> failCallback = {}) {
    weekId.clear();
    currentAsset.reset();
    isDone = true;
    Log::Error("Couldn't load pack " + song.weekId + " : no pack download in this build");
    if (failCallback) failCallback();
  }
};

}  // namespace nf
