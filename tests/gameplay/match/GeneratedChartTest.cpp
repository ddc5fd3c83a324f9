// The notes of a generated song: the singers' turns, the lanes kept apart,
// the end of the song, and the same notes from the same analysis.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/match/GeneratedChart.h"

namespace nf {
namespace {

using BeatSift::Beat;
using BeatSift::Onset;
using BeatSift::RhythmData;

// Beats every half second for `seconds`, and the onsets given.
RhythmData Rhythm(float seconds, std::vector<Onset> onsets) {
  RhythmData d;
  std::vector<Beat> beats;
  for (float t = 0; t < seconds; t += 0.5f) beats.push_back({t, 0.5f, 120});
  d.AddTrack(std::move(beats));
  d.AddTrack(std::move(onsets));
  return d;
}

// An onset a quarter beat after every beat, strengths cycling 0..9.
std::vector<Onset> OffBeats(float seconds) {
  std::vector<Onset> out;
  int i = 0;
  for (float t = 0; t < seconds; t += 0.5f, ++i) out.push_back({t + 0.125f, 0.5f, static_cast<float>((i * 7) % 10)});
  return out;
}

TEST(GeneratedChart, TheSingersTakeTurnsByTheBeatsTheSongHasReached) {
  RhythmData d = Rhythm(20, OffBeats(20));
  struct Case {
    bool swap, dataSwap;
    int switchBeats;
    bool playerFirst;
    float firstSwitch;  // music time of the first change of side; 0: none
  } cases[] = {
      {false, false, 16, true, 8.125f}, {true, false, 16, false, 8.125f}, {false, true, 16, false, 8.125f},
      {true, true, 16, true, 8.125f},   {false, false, 8, true, 4.125f},  {false, false, 0, true, 0},
  };
  for (const Case& c : cases) {
    GeneratedChartRules rules;
    rules.swapCharacter = c.swap;
    rules.dataSwap = c.dataSwap;
    rules.sideSwitchBeats = c.switchBeats;
    std::vector<GeneratedNote> notes = BuildGeneratedChart(d, rules);
    ASSERT_EQ(notes.size(), 40u) << "an onset, a note";
    EXPECT_EQ(notes.front().isPlayer, c.playerFirst) << c.swap << c.dataSwap;
    float switched = 0;
    for (const GeneratedNote& n : notes)
      if (n.isPlayer != notes.front().isPlayer) {
        switched = n.time;
        break;
      }
    EXPECT_FLOAT_EQ(switched, c.firstSwitch) << c.switchBeats;
    for (const GeneratedNote& n : notes) {
      // The first side's note ids are lanes; the second side's run to 7.
      int beat = static_cast<int>(std::lround((n.time - 0.125f) / 0.5f));
      bool firstSide = c.switchBeats == 0 || (beat / c.switchBeats) % 2 == 0;
      EXPECT_EQ(n.isPlayer == c.playerFirst, firstSide) << n.time;
      EXPECT_LT(n.noteId, firstSide ? 4 : 8) << n.time;
      EXPECT_GE(n.noteId, 0);
    }
  }
}

TEST(GeneratedChart, NotesOfOneLaneStayFarEnoughApartToTellThemApart) {
  struct Case {
    const char* what;
    float gap;               // between onsets of one strength, which all want lane 0
    std::vector<int> lanes;  // of the notes made, in order
  } cases[] = {
      {"far apart: all in their lane", 0.5f, {0, 0, 0, 0, 0, 0}},
      {"close: the next clear lane, the nearest first", 0.2f, {0, 1, 0, 1, 0, 1}},
      {"very close: every lane, then one left out", 0.1f, {0, 1, 2, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Onset> onsets;
    for (int i = 0; i < 6; ++i) onsets.push_back({1 + c.gap * i, c.gap, 0});
    GeneratedChartRules rules;
    rules.minLaneGap = 0.35f;
    std::vector<GeneratedNote> notes = BuildGeneratedChart(Rhythm(10, onsets), rules);
    std::vector<int> lanes;
    for (const GeneratedNote& n : notes) lanes.push_back(n.noteId % 4);
    EXPECT_EQ(lanes, c.lanes) << c.what;
  }
  // A fifth note within the gap of four finds no lane and is left out.
  std::vector<Onset> burst;
  for (int i = 0; i < 5; ++i) burst.push_back({1 + 0.05f * i, 0.05f, 0});
  GeneratedChartRules rules;
  rules.minLaneGap = 0.35f;
  std::vector<GeneratedNote> notes = BuildGeneratedChart(Rhythm(10, burst), rules);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_FLOAT_EQ(notes.back().time, 1.15f);
}

TEST(GeneratedChart, NotesPastTheLastTimeAreLeftOutAndTheSameAnalysisGivesTheSameNotes) {
  RhythmData d = Rhythm(20, OffBeats(20));
  GeneratedChartRules rules;
  rules.lastTime = 10;
  std::vector<GeneratedNote> notes = BuildGeneratedChart(d, rules);
  ASSERT_FALSE(notes.empty());
  EXPECT_LE(notes.back().time, 10);
  EXPECT_EQ(notes.size(), 20u);
  EXPECT_EQ(ChartFingerprint(BuildGeneratedChart(d, rules)), ChartFingerprint(notes));
  rules.swapCharacter = true;
  EXPECT_NE(ChartFingerprint(BuildGeneratedChart(d, rules)), ChartFingerprint(notes)) << "the sides count";
  // A strength that is no number counts as the weakest seen, and the rest go on.
  RhythmData odd = Rhythm(5, {{1, 1, std::nanf("")}, {2, 1, 50}, {3, 1, INFINITY}});
  EXPECT_EQ(BuildGeneratedChart(odd, {}).size(), 3u);
  EXPECT_TRUE(BuildGeneratedChart(RhythmData{}, {}).empty()) << "no analysis, no notes";
}

}  // namespace
}  // namespace nf
