// The judgement counters and what the result screen derives from them.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/GameConst.h"
#include "gameplay/match/ScoreTally.h"

namespace nf {
namespace {

using J = JudgeType;

TEST(ScoreTally, HitsCountByJudgementAndOnlyPerfectsKeepTheStreak) {
  // Any judgement but perfect sets the streak back to 0, and it can start again within the same
  // match: perfect, cool, perfect ends at 1, with two perfects counted.
  struct Case {
    std::vector<J> hits;
    int perfect, good, cool, bad, streak;
  } cases[] = {
      {{J::PERFECT, J::PERFECT, J::PERFECT}, 3, 0, 0, 0, 3},
      {{J::PERFECT, J::PERFECT, J::GOOD}, 2, 1, 0, 0, 0},
      {{J::PERFECT, J::COOL, J::PERFECT}, 2, 0, 1, 0, 1},
      {{J::BAD, J::BAD, J::PERFECT}, 1, 0, 0, 2, 1},
  };
  for (const Case& c : cases) {
    ScoreTally t;
    for (J j : c.hits) t.CountHit(j);
    EXPECT_EQ(t.perfectCount, c.perfect);
    EXPECT_EQ(t.goodCount, c.good);
    EXPECT_EQ(t.coolCount, c.cool);
    EXPECT_EQ(t.badCount, c.bad);
    EXPECT_EQ(t.perfectStreak, c.streak);
    EXPECT_EQ(t.JudgedPlayerNotes(), static_cast<int>(c.hits.size()));
  }
  ScoreTally t;
  t.CountHit(J::PERFECT);
  t.CountMiss();
  EXPECT_EQ(t.perfectStreak, 0) << "a miss ends the streak";
  EXPECT_EQ(t.JudgedPlayerNotes(), 2);
}

TEST(ScoreTally, AccuracyAndPerfectShareInWholeHundredths) {
  // A perfect weighs 1, a good 0.75, and a cool and a bad 0.75 together; a miss adds nothing but
  // still counts in the divisor. One perfect, one good and one miss give 1.75 / 3 = 58.33.
  // Hundredths are cut, not rounded, so 2 / 3 is 66.66. The two rows of 57 guard the cut: a binary
  // fraction just under 0.57 could come out as 56.99. With nothing judged the answer is 100.
  struct Case {
    int perfect, good, cool, bad, miss;
    float accuracy;
  } cases[] = {{0, 0, 0, 0, 0, 100.f},  {1, 1, 0, 0, 1, 58.33f}, {0, 0, 1, 1, 0, 37.5f},
               {2, 0, 0, 0, 1, 66.66f}, {57, 0, 0, 0, 43, 57.f}, {0, 19, 0, 0, 6, 57.f}};
  for (const Case& c : cases) {
    ScoreTally t;
    t.perfectCount = c.perfect;
    t.goodCount = c.good;
    t.coolCount = c.cool;
    t.badCount = c.bad;
    t.missCount = c.miss;
    EXPECT_FLOAT_EQ(t.Accuracy(), c.accuracy);
    // The share divides by the player notes passed, not by those judged, so it stays 0 however
    // many perfects were set above.
    EXPECT_EQ(t.PerfectPercent(), 0.f) << "no note passed yet";
  }
  // Never above 100 when hits outnumber the notes counted as passed at the song's end.
  struct Share {
    // Five perfects over four passed notes would be 125 percent and are held at 100.
    int perfect, passed;
    float percent;
  } shares[] = {{57, 100, 57.f}, {1, 3, 33.33f}, {5, 4, 100.f}};
  for (const Share& c : shares) {
    ScoreTally t;
    t.perfectCount = c.perfect;
    for (int i = 0; i < c.passed; ++i) t.CountPass(true);
    // This pass raises the count of all notes, hence the + 1 below, but must leave the percentage
    // alone.
    t.CountPass(false);  // an opponent note is no player note
    EXPECT_FLOAT_EQ(t.PerfectPercent(), c.percent) << c.perfect << "/" << c.passed;
    EXPECT_EQ(t.notesPassedCount, c.passed + 1);
  }
}

TEST(ScoreTally, HoldBonusGrowsWithThePerfectStreak) {
  ScoreTally t;
  for (int i = 0; i < 5; ++i) t.CountHit(J::PERFECT);
  // The perfect bonus is 2 plus the streak, here 2 + 5. The other judgements pay a fixed bonus
  // whatever the streak.
  EXPECT_EQ(t.TouchedBonus(J::PERFECT), 7);
  EXPECT_EQ(t.TouchedBonus(J::GOOD), ScoreTally::SCORE_TOUCHED_GOOD);
  EXPECT_EQ(t.TouchedBonus(J::COOL), ScoreTally::SCORE_TOUCHED_COOL);
  EXPECT_EQ(t.TouchedBonus(J::BAD), 0);
}

TEST(ScoreTally, ANoteEarnsItsHeldLengthOrItsBoostedValueWithItsJudgementAndTheDifficulty) {
  GameConst::ResetToDefaults();
  // A hold earns its length in box sizes, a short note 1 point; the judgement's bonus and the
  // difficulty are added to either. The lengths 4.0 and 1.7 count as 3 and 2 only for a box size
  // from 4/3 to just under 1.7, so a default outside that range needs new numbers here.
  struct Case {
    J judge;
    int streak;  // perfects before this note's
    bool isLong;
    float held;
    int difficulty;
    float boost;
    int points;
  } cases[] = {
      {J::GOOD, 0, true, 4.0f, 1, 1, 3 + 2 + 1},   // held length in whole box sizes, rounded up
      {J::COOL, 0, true, 1.7f, 0, 2, 2 + 1 + 0},   // a boost does not pay a hold
      {J::BAD, 0, false, 0, 0, 1, 1},              // the least a pressed note earns
      {J::PERFECT, 2, false, 0, 2, 1, 5 + 2 + 1},  // the streak counts this note too
      {J::GOOD, 0, false, 0, 1, 1.5f, 6},          // whole points of (2 + 1 + 1) x 1.5
      {J::GOOD, 0, false, 0, 1, 0.8f, 3},          // a slowed match: 3.2, cut to 3
  };
  for (const Case& c : cases) {
    ScoreTally t;
    for (int i = 0; i < c.streak; ++i) t.CountHit(J::PERFECT);
    // NoteScore reads the streak and does not raise it, so the hit must be counted first. Two
    // earlier perfects and this one make a streak of 3, which pays 2 + 3 = 5.
    if (c.judge == J::PERFECT) t.CountHit(J::PERFECT);
    EXPECT_EQ(t.NoteScore(c.judge, c.isLong, c.held, c.difficulty, c.boost), c.points)
        << static_cast<int>(c.judge) << (c.isLong ? " long " : " short ") << c.held << " x" << c.boost;
  }
}

TEST(ScoreTally, ANewFieldKeepsTheMatchAndANewMatchKeepsTheFieldCounts) {
  ScoreTally t;
  t.score = 40;
  t.CountHit(J::PERFECT);
  t.CountMiss();
  t.CountInScreen();
  t.CountPass(true);
  t.ResetField();
  EXPECT_EQ(t.notesInScreenCount, 0);
  EXPECT_EQ(t.notesPassedCount, 0);
  // The player notes passed belong to the match, being the divisor of the perfect share; clearing
  // them with the field would let the perfects kept from before outnumber them.
  EXPECT_EQ(t.playerNotesPassedCount, 1);
  EXPECT_EQ(t.score, 40);
  t.ResetMatch();
  EXPECT_EQ(t.score, 0);
  EXPECT_EQ(t.JudgedPlayerNotes(), 0);
  EXPECT_EQ(t.playerNotesPassedCount, 0);
  EXPECT_FLOAT_EQ(t.Accuracy(), 100.f);
}

}  // namespace
}  // namespace nf
