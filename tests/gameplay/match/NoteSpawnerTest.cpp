// Notes placed by the spawner with no controller: lanes, heights, rows,
// links between neighbours, the opponent-note rule and the reset.
#include <gtest/gtest.h>

#include "PartFixture.h"
#include "gameplay/BoxBase.h"
#include "gameplay/match/NoteSpawner.h"

namespace nf {
namespace {

class NoteSpawnerTest : public test::MatchPartTest {
 protected:
  void SetUp() override {
    MatchPartTest::SetUp();
    scene.boxsContainer = SceneObject::Create("notes");
    // The anchors stand at y 6 and notes fall at 8 units a second; the expected heights below are
    // worked out from these two numbers.
    AddLanes(6);
    speed.Change(8);
  }
  // Empty handles are skipped, and the rest come in the pool's own order. The first test counts on
  // that being the order of spawning.
  std::vector<BoxBase*> Boxes() {
    std::vector<BoxBase*> out;
    for (const auto& h : field.boxSquarePool.usedObjects)
      if (h) out.push_back(h->GetComponent<BoxBase>());
    return out;
  }
  NoteSpawner s{scene, field, clock, speed, sink};
};

TEST_F(NoteSpawnerTest, NotesArePlacedAgainstTheClockAndARowSharesItsFirstHeight) {
  float lead = GameConst::MusicDelay + GameConst::NoteTimeOffset;
  clock.time = 0.5f;
  scene.boxsContainer->transform().localPosition.y = -4;  // the field has moved on
  const float size = GameConst::DefaultBoxSize;
  s.SpawnNote({.time = 2, .scaledLength = size, .noteId = 6, .tag = ""});
  // On its own time this note would stand 0.8 higher (0.1 s at speed 8). Sharing the row makes it
  // take the first note's height instead.
  s.SpawnNote({.time = 2.1f, .scaledLength = size, .isPlayer = false, .noteId = 3, .rowIndex = 1, .tag = ""});
  ASSERT_EQ(s.spawnedNoteCount, 2);
  std::vector<BoxBase*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  BoxBase& first = *boxes[0];
  BoxBase& second = *boxes[1];
  // Note id 6 leaves 2 when divided by four, and id 3 stays 3.
  EXPECT_EQ(first.lane, 2) << "lanes repeat every four note ids";
  EXPECT_EQ(second.lane, 3);
  // The anchor at 6 is 10 above a container moved down to -4, and the note is 1.5 s ahead of the
  // clock: 10 + 8 x 1.5 = 22, plus 8 times the lead.
  EXPECT_NEAR(first.transform().localPosition.y, 6 + 4 + 8 * (lead + 2 - 0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(second.transform().localPosition.y, first.transform().localPosition.y) << "one row, one height";
  EXPECT_FALSE(first.isOpponent);
  EXPECT_TRUE(second.isOpponent);
  EXPECT_EQ(first.nextBox.get(), &second);
  EXPECT_EQ(second.previousBox.get(), &first);
  s.Reset();
  EXPECT_EQ(s.spawnedNoteCount, 0);
  EXPECT_TRUE(Boxes().empty());
  s.SpawnNote({.time = 3, .scaledLength = GameConst::DefaultBoxSize, .tag = ""});
  EXPECT_FALSE(Boxes().front()->previousBox) << "no link to a note of the last field";
}

TEST_F(NoteSpawnerTest, OpponentNotesShowOnlyClearOfThePlayersAndOutsideTheTutorial) {
  scene.songID = "some-song";
  EXPECT_TRUE(s.ShowOpponentNote(0)) << "no player note yet";
  GameConst::TutorialOpponentNotes = 0;
  scene.songID = "tutorial";
  EXPECT_FALSE(s.ShowOpponentNote(0));
  scene.songID = "some-song";
  EXPECT_TRUE(s.ShowOpponentNote(0));
  MatchScene::isDisplayOpNote = false;
  EXPECT_FALSE(s.ShowOpponentNote(0)) << "the player's setting hides them";
  // Both settings are static and outlive the test, so the flag is put back by hand and the
  // tutorial count by the reset; otherwise later tests would start with them changed.
  MatchScene::isDisplayOpNote = true;
  GameConst::ResetToDefaults();
}

}  // namespace
}  // namespace nf
