// One chart note id and tag mapped to the note object templates.
#pragma once
#include <string>

namespace nf {

/// Chart note id and tag to the note object templates.
struct NoteMappingPrefab {
  int id = 0;
  std::string tag;
  std::string prefab;      // template path
  std::string prefabLong;  // template path of the hold form
  bool isShortNoteOnly = false;
  int noteType = 0;
};

}  // namespace nf
