// Small catalogues for tests of the saved state and of what stands on it
// (the level control's fixture is in LevelFixtures.h).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/SongData.h"
#include "support/TestEngine.h"

namespace nf::test {

/// A fresh engine with the built-in tuning values and preferences in memory.
class SavedStateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameConst::ResetToDefaults();
    Prefs::UseMemoryOnly();
  }
  void TearDown() override {
    GameConst::ResetToDefaults();
    EngineTest::TearDown();
  }
};

struct SongSpec {
  std::string id;
  int week = 0;
  std::string weekId = "";
  bool inBuild = true;
};

inline SongDataPtr MakeCatalogue(const std::vector<SongSpec>& specs) {
  auto data = std::make_shared<SongData>();
  for (const auto& s : specs) {
    auto song = std::make_shared<Song>(s.id, "", "Song " + s.id, "Singer " + s.id, false, false, true, true);
    song->week = song->authoredWeek = s.week;
    song->weekId = s.weekId;
    song->isIncludeInBuild = s.inBuild;
    data->listSong.push_back(song);
  }
  return data;
}

/// The saved-state hub, kept across scenes as the game keeps it, woken once
/// its catalogue is set.
inline GameStatic* MakeSavedStateHub(SongDataPtr catalogue = nullptr) {
  SceneObject* o = SceneObject::Create("GameStatic");
  Object::DontDestroyOnLoad(o);
  o->SetActive(false);
  auto* gs = o->AddComponent<GameStatic>();
  gs->songData = std::move(catalogue);
  o->SetActive(true);
  return gs;
}

inline std::vector<std::string> Ids(const std::vector<SongPtr>& songs) {
  std::vector<std::string> out;
  for (const auto& s : songs) out.push_back(s->id);
  return out;
}

inline std::vector<int> Weeks(const std::vector<SongPtr>& songs) {
  std::vector<int> out;
  for (const auto& s : songs) out.push_back(s->week);
  return out;
}

}  // namespace nf::test
