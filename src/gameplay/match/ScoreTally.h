// The judgement counters of a match and what is derived from them: the
// score and what a note earns, the perfect streak, the accuracy and the
// perfect share. No scene, no clock: the judge and the note boxes report, the
// HUD and the result screen read.
#pragma once
#include "gameplay/TextScoreBonusEffect.h"

namespace nf {

/// Counters, score and streak of one match.
class ScoreTally {
 public:
  static constexpr int SCORE_TOUCHED_GOOD = 2;
  static constexpr int SCORE_TOUCHED_COOL = 1;

  int score = 0;
  int missCount = 0, perfectCount = 0, goodCount = 0, coolCount = 0, badCount = 0;
  int perfectStreak = 0;
  int notesInScreenCount = 0;
  int notesPassedCount = 0;
  int playerNotesPassedCount = 0;

  /// Counts a hit judged `j`; a perfect lengthens the streak, anything else ends it.
  void CountHit(JudgeType j);
  /// Counts a missed note or a tap on no note; the streak ends.
  void CountMiss();
  void CountInScreen() { ++notesInScreenCount; }
  void CountPass(bool isPlayer);
  /// Points a hold step earns at judgement `j` (a perfect pays more the longer the streak).
  int TouchedBonus(JudgeType j) const;
  /// Points of a player note at its release, judged `j`: a long note's held
  /// length in box sizes, a short note's scaled by a speed boost's
  /// `boostRate`; both with the judgement's bonus and the `difficulty` (0 easy, 1 normal, 2 hard).
  int NoteScore(JudgeType j, bool isLong, float heldLength, int difficulty, float boostRate) const;
  /// Player notes judged or missed.
  int JudgedPlayerNotes() const { return perfectCount + goodCount + coolCount + badCount + missCount; }
  /// Weighted hits per judged note, in hundredths of a percent (100 before any note).
  float Accuracy() const;
  /// Perfect hits per player note passed, at most 100.
  float PerfectPercent() const;
  /// A fresh match: score, streak and every judgement counter.
  void ResetMatch();
  /// A fresh field: the counts of notes shown and passed.
  void ResetField() { notesInScreenCount = notesPassedCount = 0; }
};

}  // namespace nf
