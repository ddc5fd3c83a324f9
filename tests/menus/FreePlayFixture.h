// The free-play screen over a small catalogue, for the list, row and screen tests.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "foundation/Song.h"
#include "menus/FreePlayController.h"
#include "menus/FreePlayScene.h"
#include "menus/ListSongController.h"
#include "menus/MenusFixture.h"
#include "menus/SongUI.h"

namespace nf::test {

class FreePlayTest : public MenusTest {
 protected:
  /// Builds the world and the screen and lets the screen start.
  void Open(const std::vector<SongSpec>& specs) {
    MakeWorld(specs);
    Make();
    fp = FreePlayScene::Build();
    list = fp->listSongController.get();
    Step(2);
  }
  void Name(const std::string& id, const std::string& name, const std::string& singer) {
    SongPtr s = lc->GetSong(id);
    s->songName = name;
    s->singer = singer;
    s->RefreshUnicodeNames();
  }
  void Type(const std::string& text) { list->searchInputField->SetText(text); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> ids;
    for (const auto& s : list->listSongs) ids.push_back(s->id);
    return ids;
  }
  SongUI* RowAt(int i) { return dynamic_cast<SongUI*>(list->scroller->GetCellViewAtDataIndex(i)); }
  void UnlockAll() {
    for (const auto& s : catalogue->listSong) gs->setSongStatus(s->id, 1);
  }

  FreePlayController* fp = nullptr;
  ListSongController* list = nullptr;
};

}  // namespace nf::test
