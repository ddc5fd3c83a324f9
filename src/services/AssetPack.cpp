/*
 * Presents an unpacked week folder as a list of named stages and a mounted asset folder. The
 * constructor indexes the stages and mounts the folder; Unload or the destructor unmounts it, and
 * after Unload the lookups find nothing.
 */
#include "services/AssetPack.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace nf {

namespace fs = std::filesystem;

AssetPack::AssetPack(std::string weekId, std::string folder) : weekId_(std::move(weekId)), folder_(std::move(folder)) {
  std::error_code ec;
  // With the error code, a missing maps folder gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(fs::path(folder_) / "maps", ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    auto text = Files::ReadText(e.path().string());
    // Parsing without exceptions turns broken JSON into a non-object, which the next test drops.
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // Charts and event charts sit beside the stages; a stage places singers.
    if (j.is_object() && j.contains("myPlayer")) objects_.push_back(e.path().stem().string());
  }
  // Contains uses a binary search, which needs this order.
  std::sort(objects_.begin(), objects_.end());
  Paths::MountAssetFolder(folder_);
}

AssetPack::~AssetPack() {
  if (loaded_) Paths::UnmountAssetFolder(folder_);
}

bool AssetPack::Contains(const std::string& objectName) const {
  return loaded_ && std::binary_search(objects_.begin(), objects_.end(), objectName);
}

std::string AssetPack::FilePath(const std::string& relative) const {
  if (!loaded_) return "";
  auto p = Paths::SafeJoin(folder_, relative);
  return p && Files::Exists(*p) ? *p : "";
}

std::optional<std::string> AssetPack::LoadObjectText(const std::string& objectName) const {
  if (!Contains(objectName)) return std::nullopt;
  std::string path = FilePath("maps/" + objectName + ".json");
  return path.empty() ? std::nullopt : Files::ReadText(path);
}

void AssetPack::Unload() {
  if (!loaded_) return;
  // Cleared first, so handlers already see the pack as unloaded and the destructor does not
  // unmount again.
  loaded_ = false;
  Paths::UnmountAssetFolder(folder_);
  onUnload.Invoke();
  onUnload.Clear();
}

}  // namespace nf
