// The two row templates of the free-play list: a song row (a SongUI with its
// difficulty, singer and favourite controls) and the unlock hint row.
#pragma once
#include <string>

namespace nf {

class SceneObject;

struct SongRowTemplate {
  static inline const std::string kSongRow = "menus/SongRow";
  static inline const std::string kHintRow = "menus/SongHint";
  /// Registers both (again after the registry was cleared).
  static void Register();
  /// Builds a song row under `root` (also the unlock screen's card).
  static void BuildSongRow(SceneObject& root);
};

}  // namespace nf
