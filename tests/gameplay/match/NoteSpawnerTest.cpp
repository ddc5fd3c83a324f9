// Notes placed by the spawner on a bare controller: lanes, heights, rows,
// links between neighbours, the opponent-note rule and the reset.
#include <gtest/gtest.h>

#include "BareMatch.h"
#include "gameplay/BoxBase.h"
#include "gameplay/match/NoteSpawner.h"

namespace nf {
namespace {

class NoteSpawnerTest : public test::BareMatchTest {
 protected:
  void SetUp() override {
    BareMatchTest::SetUp();
    gc->boxsContainer = SceneObject::Create("notes");
    AddLanes(6);
    gc->ChangeSpeed(8);
  }
  std::vector<BoxBase*> Boxes() {
    std::vector<BoxBase*> out;
    for (const auto& h : gc->spawner.boxSquarePool.usedObjects)
      if (h) out.push_back(h->GetComponent<BoxBase>());
    return out;
  }
};

TEST_F(NoteSpawnerTest, NotesArePlacedAgainstTheClockAndARowSharesItsFirstHeight) {
  NoteSpawner& s = gc->spawner;
  float lead = GameConst::MusicDelay + GameConst::NoteTimeOffset;
  gc->noteClock.time = 0.5f;
  gc->boxsContainer->transform().localPosition.y = -4;  // the field has moved on
  s.SpawnNote(2, 1, 0, 0, GameConst::DefaultBoxSize, true, 6, 0, true, "");
  s.SpawnNote(2.1f, 1, 0, 0, GameConst::DefaultBoxSize, false, 3, 1, true, "");
  ASSERT_EQ(s.spawnedNoteCount, 2);
  std::vector<BoxBase*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  BoxBase& first = *boxes[0];
  BoxBase& second = *boxes[1];
  EXPECT_EQ(first.lane, 2) << "lanes repeat every four note ids";
  EXPECT_EQ(second.lane, 3);
  EXPECT_NEAR(first.transform().localPosition.y, 6 + 4 + 8 * (lead + 2 - 0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(second.transform().localPosition.y, first.transform().localPosition.y) << "one row, one height";
  EXPECT_FALSE(first.isOpponent);
  EXPECT_TRUE(second.isOpponent);
  EXPECT_EQ(first.nextBox.get(), &second);
  EXPECT_EQ(second.previousBox.get(), &first);
  s.Reset();
  EXPECT_EQ(s.spawnedNoteCount, 0);
  EXPECT_TRUE(Boxes().empty());
  s.SpawnNote(3, 1, 0, 0, GameConst::DefaultBoxSize, true, 0, 0, true, "");
  EXPECT_FALSE(Boxes().front()->previousBox) << "no link to a note of the last field";
}

TEST_F(NoteSpawnerTest, OpponentNotesShowOnlyClearOfThePlayersAndOutsideTheTutorial) {
  NoteSpawner& s = gc->spawner;
  gc->songID = "some-song";
  EXPECT_TRUE(s.ShowOpponentNote(0)) << "no player note yet";
  GameConst::TutorialOpponentNotes = 0;
  gc->songID = "tutorial";
  EXPECT_FALSE(s.ShowOpponentNote(0));
  gc->songID = "some-song";
  EXPECT_TRUE(s.ShowOpponentNote(0));
  GameController::isDisplayOpNote = false;
  EXPECT_FALSE(s.ShowOpponentNote(0)) << "the player's setting hides them";
  GameController::isDisplayOpNote = true;
  GameConst::ResetToDefaults();
}

}  // namespace
}  // namespace nf
