// The end-of-match states with no controller, no stage and no level control.
#include <gtest/gtest.h>

#include "PartFixture.h"
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/CutScenes.h"
#include "gameplay/match/MatchEnd.h"

namespace nf {
namespace {

// These parts are built top to bottom and each later one is handed the earlier ones: focus must
// stand before cutScenes, and both before end. Moving a line up would hand over an object not yet
// constructed.
class MatchEndStatesTest : public test::MatchPartTest {
 protected:
  CameraFocus focus{scene};
  CutScenes cutScenes{scene, focus, sink};
  MatchEnd end{scene, field, tally, cutScenes, focus, sink};
};

TEST_F(MatchEndStatesTest, ALossWithoutACloseIsGameOverAtOnceAndFinishesOnce) {
  sink.state = GameState::PLAYING;
  end.PreGameOver();
  EXPECT_EQ(sink.state, GameState::GAME_OVER);
  EXPECT_TRUE(end.finished());
  EXPECT_FALSE(end.won());
  EXPECT_TRUE(end.scoreSubmitted());
  EXPECT_TRUE(cutScenes.isAnimationDone);
  // Three more ends arrive after the loss. The list still holds a single false, so neither a
  // repeated loss nor a late win reports again or turns the result.
  end.PreGameOver();
  end.GameOver();
  end.SongComplete();  // a late win report
  EXPECT_EQ(sink.finished, std::vector<bool>{false});
  EXPECT_FALSE(end.won());
}

TEST_F(MatchEndStatesTest, AWinWithoutACloseFinishesAtOnceAndTheMusicEndIsTakenOnce) {
  sink.state = GameState::PLAYING;
  end.EndSong();
  // A win stops in PRE_GAME_OVER, while the loss above goes on to GAME_OVER; the finished report
  // comes in both.
  EXPECT_EQ(sink.state, GameState::PRE_GAME_OVER);
  EXPECT_TRUE(end.won());
  end.EndSong();
  end.PreGameOver();
  EXPECT_EQ(sink.finished, std::vector<bool>{true});
}

TEST_F(MatchEndStatesTest, ARevivalIsTakenOnlyInALostMatchNotYetOver) {
  for (GameState s : {GameState::PLAYING, GameState::PAUSE, GameState::PRE_GAME_OVER}) {
    sink.state = s;
    end.Revival();
    EXPECT_EQ(end.revivalsUsed, 0) << static_cast<int>(s);
    EXPECT_EQ(sink.state, s);
  }
  EXPECT_TRUE(sink.calls.empty());
  sink.state = GameState::GAME_OVER;
  end.Revival();
  EXPECT_EQ(end.revivalsUsed, 1);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"revived"}) << "the controller restarts play";
  // The sink only records the revival, so the state is set back by hand. The GameOver call is then
  // what makes the second revival refused.
  sink.state = GameState::GAME_OVER;
  end.GameOver();
  end.Revival();
  EXPECT_EQ(end.revivalsUsed, 1) << "game over is final";
  EXPECT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.state, GameState::GAME_OVER);
}

}  // namespace
}  // namespace nf
