// Fills the stage selector's cells: a "Default Map" cell, then each built-in
// song whose stage may be picked as a background, one per fixed step. A cell
// shows the song's opponent icon, else the stage's own backdrop (the
// "Default Map" cell its picture).
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/Song.h"

namespace nf {

class CharacterSelect;
class CharacterSelectCell;

class MapSelectListLoad : public Component {
 public:
  Handle<CharacterSelect> BGSelect;
  /// Template path of a cell.
  std::string prefab;
  /// Picture of the "Default Map" cell (each song's own stage).
  std::string placeholderPicture;
  bool isListLoaded = false;

  CharacterSelectCell* AddMapCell(const Song& song);
  Task LoadListTask();

 protected:
  void Start() override;
};

}  // namespace nf
