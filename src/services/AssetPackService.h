// What the week-pack downloader needs of a delivery service: a request for a
// named pack that reports its status, progress and error, and a confirmation
// to download over a metered connection. PackDownloadService is the game's
// own; tests provide theirs (for example one that waits for Wi-Fi).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace nf {

class AssetPack;

enum class AssetPackStatus { Pending, Downloading, WaitingForWifi, Completed, Failed, Canceled };

enum class AssetPackError {
  NoError,
  NetworkError,
  PackUnavailable,  // not in the manifest, or no manifest
  InvalidManifest,
  HashMismatch,   // the archive or a file differs from the manifest
  UnsafeArchive,  // a path leaving the pack, a link, or too much data
  StorageError,
  UserDeclined,  // the player refused to download without Wi-Fi
  Canceled,
};

const char* AssetPackErrorName(AssetPackError e);

/// One pack being fetched; stepped once a frame by its owner.
class AssetPackRequest {
 public:
  virtual ~AssetPackRequest() = default;
  virtual void Update() {}
  virtual AssetPackStatus status() const = 0;
  /// 0..1 of the whole fetch.
  virtual float progress() const = 0;
  virtual AssetPackError error() const = 0;
  /// The unpacked pack once Completed.
  virtual std::shared_ptr<AssetPack> pack() const = 0;
  /// The player's answer to the metered-download question.
  virtual void OnCellularDataAnswer(bool accepted) = 0;
  virtual void Cancel() = 0;

  bool isDone() const {
    auto s = status();
    return s == AssetPackStatus::Completed || s == AssetPackStatus::Failed || s == AssetPackStatus::Canceled;
  }
};

class AssetPackService {
 public:
  virtual ~AssetPackService() = default;
  virtual std::shared_ptr<AssetPackRequest> RetrieveAssetPackAsync(const std::string& weekId) = 0;
};

}  // namespace nf
