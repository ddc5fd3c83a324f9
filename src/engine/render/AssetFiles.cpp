/*
 * Resolves a packaged path by trying the asset roots in order, and reads files whole through
 * Files.
 */
#include "engine/render/AssetFiles.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace nf::render {

// Our own extension order: an atlas "chars/bf" must find bf.xml even when the
// controller bf.json lies beside it.
std::string FindPackagedFile(std::string_view packagedPath, std::initializer_list<const char*> extensions) {
  std::optional<std::string> base = Paths::SafeJoin(Paths::assetsDir(), packagedPath);
  if (!base) {
    Log::Warning("Refused asset path '" + std::string(packagedPath) + "'");
    return "";
  }
  // Passing an error code makes a path that cannot be examined count as not found instead of
  // throwing.
  std::error_code ec;
  // Roots form the outer loop, so a later extension in an earlier root beats an earlier extension
  // in a later root.
  for (const std::string& root : Paths::assetRoots()) {
    std::string at = *Paths::SafeJoin(root, packagedPath);
    if (std::filesystem::is_regular_file(at, ec)) return at;
    for (const char* ext : extensions) {
      std::string candidate = at + ext;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return "";
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  auto text = Files::ReadText(path);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

}  // namespace nf::render
