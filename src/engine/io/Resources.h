// Packaged assets by a path without extension, as the game names them
// ("Level/tutorial", "Audio/confirmMenu", "maps/stage1"), under Paths::assetsDir().
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"

namespace nf {

/// A text resource that arrives a frame after it was asked for.
class TextRequest : public AsyncOperation {
 public:
  std::string path;
  std::optional<std::string> text;  // empty when the resource is missing
};

class Resources {
 public:
  /// The file behind a packaged path (the exact name, then the known
  /// extensions in order), or "" when there is none. Does not log.
  static std::string Resolve(std::string_view path);

  /// Missing or unsafe paths give nothing and one log line.
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  /// Done on a later frame of the running engine (progress 0, then 1).
  static std::shared_ptr<TextRequest> LoadTextAsync(std::string_view path);

  /// Extensions tried after the exact name, in order.
  static const std::vector<std::string>& Extensions();

  /// Lets go of what the asset caches keep that nothing else holds any more
  /// (the animations and sheets of a singer no object shows); a later load
  /// reads them again. Pictures and sounds are only ever held by their users.
  /// Returns how many cached assets were let go.
  static int UnloadUnusedAssets();
  /// A cache takes part in UnloadUnusedAssets: `release` drops its unused
  /// entries and says how many.
  static void AddUnusedAssetsRelease(std::function<int()> release);
};

}  // namespace nf
