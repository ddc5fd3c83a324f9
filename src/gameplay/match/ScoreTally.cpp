/*
 * Turns hit, miss and pass reports into counters, then derives points and percentages from them on
 * demand. Nothing here adds to score; callers receive points as return values. Bonuses read the
 * live streak, so calling CountHit before or after them changes the result.
 */
#include "gameplay/match/ScoreTally.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameConst.h"

namespace nf {

void ScoreTally::CountHit(JudgeType j) {
  if (j == JudgeType::PERFECT) {
    ++perfectStreak;
    ++perfectCount;
    return;
  }
  perfectStreak = 0;
  if (j == JudgeType::BAD) ++badCount;
  if (j == JudgeType::COOL) ++coolCount;
  if (j == JudgeType::GOOD) ++goodCount;
}

void ScoreTally::CountMiss() {
  ++missCount;
  perfectStreak = 0;
}

void ScoreTally::CountPass(bool isPlayer) {
  ++notesPassedCount;
  if (isPlayer) ++playerNotesPassedCount;
}

int ScoreTally::TouchedBonus(JudgeType j) const {
  switch (j) {
    // The first perfect pays 3 if CountHit has already run (streak 1), otherwise 2.
    case JudgeType::PERFECT: return perfectStreak + 2;
    case JudgeType::GOOD: return SCORE_TOUCHED_GOOD;
    case JudgeType::COOL: return SCORE_TOUCHED_COOL;
    default: return 0;
  }
}

int ScoreTally::NoteScore(JudgeType j, bool isLong, float heldLength, int difficulty, float boostRate) const {
  int b = TouchedBonus(j);
  // Part boxes round up and boostRate is ignored: 2.5 boxes held, bonus 2, difficulty 1 gives 3 +
  // 2 + 1 = 6.
  if (isLong) return static_cast<int>(std::ceil(heldLength / GameConst::DefaultBoxSize)) + b + difficulty;
  return static_cast<int>(boostRate * static_cast<float>(b + difficulty + 1));
}

// Hundredths in whole numbers: 57 perfect of 100 must read 57.00, which the
// same sum in floating point truncates to 56.99.
float ScoreTally::Accuracy() const {
  long long n = JudgedPlayerNotes();
  if (n <= 0) return 100;
  // Weights are quarters of a perfect, and misses only enlarge n: one perfect, one good, one miss
  // gives 7 * 2500 / 3 = 5833, so 58.33.
  long long quarters = 3LL * goodCount + 4LL * perfectCount + 2LL * coolCount + badCount;
  return static_cast<float>(quarters * 2500 / n) / 100.f;
}

float ScoreTally::PerfectPercent() const {
  if (playerNotesPassedCount <= 0) return 0;
  // Hits not yet counted as passed at the song's end would read above 100.
  long long hundredths = std::min<long long>(10000, 10000LL * perfectCount / playerNotesPassedCount);
  return static_cast<float>(hundredths) / 100.f;
}

// Leaves notesPassedCount and notesInScreenCount to ResetField.
void ScoreTally::ResetMatch() {
  score = 0;
  playerNotesPassedCount = 0;
  perfectStreak = 0;
  missCount = perfectCount = goodCount = coolCount = badCount = 0;
}

}  // namespace nf
