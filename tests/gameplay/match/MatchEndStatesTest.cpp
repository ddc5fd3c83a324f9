// The end-of-match states on a bare controller: no stage, no level control.
#include <gtest/gtest.h>

#include "BareMatch.h"
#include "gameplay/match/MatchEnd.h"

namespace nf {
namespace {

class MatchEndStatesTest : public test::BareMatchTest {
 protected:
  void SetUp() override {
    BareMatchTest::SetUp();
    gc->onMatchFinished.Add([this](bool won) { results.push_back(won); }, this);
  }
  std::vector<bool> results;
};

TEST_F(MatchEndStatesTest, ALossWithoutACloseIsGameOverAtOnceAndFinishesOnce) {
  MatchEnd& end = gc->end;
  gc->gameState = GameState::PLAYING;
  end.PreGameOver();
  EXPECT_EQ(gc->gameState, GameState::GAME_OVER);
  EXPECT_TRUE(end.finished());
  EXPECT_FALSE(end.won());
  EXPECT_TRUE(end.scoreSubmitted());
  EXPECT_TRUE(gc->isAnimationDone);
  end.PreGameOver();
  end.GameOver();
  end.SongComplete();  // a late win report
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(end.won());
}

TEST_F(MatchEndStatesTest, AWinWithoutACloseFinishesAtOnceAndTheMusicEndIsTakenOnce) {
  MatchEnd& end = gc->end;
  gc->gameState = GameState::PLAYING;
  end.EndSong();
  EXPECT_EQ(gc->gameState, GameState::PRE_GAME_OVER);
  EXPECT_TRUE(end.won());
  end.EndSong();
  end.PreGameOver();
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(MatchEndStatesTest, ARevivalIsTakenOnlyInALostMatchNotYetOver) {
  MatchEnd& end = gc->end;
  for (GameState s : {GameState::PLAYING, GameState::PAUSE, GameState::PRE_GAME_OVER}) {
    gc->gameState = s;
    end.Revival();
    EXPECT_EQ(end.revivalsUsed, 0) << static_cast<int>(s);
    EXPECT_EQ(gc->gameState, s);
  }
  gc->gameState = GameState::GAME_OVER;
  end.Revival();
  EXPECT_EQ(end.revivalsUsed, 1);
  EXPECT_EQ(gc->gameState, GameState::PREPARING);
  EXPECT_TRUE(gc->isRevival);
  gc->gameState = GameState::GAME_OVER;
  end.GameOver();
  end.Revival();
  EXPECT_EQ(end.revivalsUsed, 1) << "game over is final";
  EXPECT_EQ(gc->gameState, GameState::GAME_OVER);
}

}  // namespace
}  // namespace nf
