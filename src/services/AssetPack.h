// One week's pack as the game uses it once it is unpacked and checked: a
// folder <data>/packs/<weekId>/ whose stage files the match reads by song id
// (maps/<id>.json beside its pictures and charts).
//
// Whoever builds objects from a pack subscribes to `onUnload` and drops them
// there; a new pack unloads the previous one first.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace nf {

class AssetPack {
 public:
  /// A loaded pack's folder is searched for packaged paths (its stages'
  /// pictures and charts) until it is unloaded.
  AssetPack(std::string weekId, std::string folder);
  ~AssetPack();
  AssetPack(const AssetPack&) = delete;
  AssetPack& operator=(const AssetPack&) = delete;

  const std::string& weekId() const { return weekId_; }
  const std::string& folder() const { return folder_; }
  bool loaded() const { return loaded_; }

  /// Stage ids in the pack (maps/<id>.json that are stages), sorted.
  const std::vector<std::string>& objectNames() const { return objects_; }
  bool Contains(const std::string& objectName) const;
  /// The file behind a path inside the pack, or "" when it is missing or unsafe.
  std::string FilePath(const std::string& relative) const;
  /// The stage description of `objectName` (maps/<name>.json), or nothing.
  std::optional<std::string> LoadObjectText(const std::string& objectName) const;

  /// Raised once when the pack is unloaded.
  Event<> onUnload;
  void Unload();

 private:
  std::string weekId_, folder_;
  std::vector<std::string> objects_;
  bool loaded_ = true;
};

}  // namespace nf
