// The week-pack downloader: songs not shipped in the build keep their stages
// in one pack per week id. LoadPack fetches the song's week pack through the
// delivery service, keeps the one pack loaded last (`currentAsset`, `weekId`)
// and publishes "Downloading data...N%" for the loading screen.
//
// Callers start it, then wait while `isDone` is false; afterwards no
// `currentAsset` means the load failed (they show "Load asset fail, please
// try again!"). A newer LoadPack replaces an older one still running: the
// older one is stopped and never reports. A download that needs the player's
// consent (no Wi-Fi) asks through `confirmCellularData`; declining, or no one
// to ask, ends the load as a failure.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "foundation/Singleton.h"
#include "services/AssetPackService.h"

namespace nf {

class AssetPack;

class AssetDeliveryDownload : public Singleton<AssetDeliveryDownload> {
 public:
  using Callback = std::function<void()>;

  /// The delivery service for new downloaders; the game's own when unset.
  static inline std::function<std::unique_ptr<AssetPackService>()> serviceFactory;
  /// Asks the player whether to download without Wi-Fi and answers once.
  static inline std::function<void(std::function<void(bool accepted)>)> confirmCellularData;
  /// A load that makes no progress for this many seconds of the wall clock fails.
  static inline float stallSeconds = 60;

  /// The current request has finished, successfully or not.
  bool isDone = false;
  /// The pack loaded last; none while loading and after a failure.
  std::shared_ptr<AssetPack> currentAsset;
  /// Week id of `currentAsset`; "" while loading, after a failure and before any load.
  std::string weekId;
  /// Progress text for the loading screen; "" until the first progress step.
  std::string statusText;

  /// Loads the pack of `song`'s week (anything with a `weekId`).
  template <class SongLike>
  void LoadPack(const SongLike& song, Callback successCallback = {}, Callback failCallback = {}) {
    LoadWeekPack(song.weekId, std::move(successCallback), std::move(failCallback));
  }
  void LoadWeekPack(const std::string& packWeekId, Callback successCallback, Callback failCallback);

  /// "Downloading data...N%" for a progress of 0..1.
  static std::string ProgressText(float progress);

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<AssetPackService> service_;
  TaskHandle task_;
  std::shared_ptr<AssetPackRequest> request_;
  int generation_ = 0;

  Task PackTask(int generation, std::string packWeekId, Callback ok, Callback fail);
  void DropCurrent();
};

}  // namespace nf
