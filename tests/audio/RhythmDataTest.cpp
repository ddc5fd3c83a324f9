// The rhythm record's queries: feature ranges by end time, track kinds, tempo.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/RhythmData.h"

namespace nf::BeatSift {
namespace {

std::vector<float> Times(const std::vector<Onset>& list) {
  std::vector<float> out;
  for (const Onset& o : list) out.push_back(o.timestamp);
  return out;
}

TEST(RhythmData, FeaturesAreTakenByTheirEndTimes) {
  RhythmData d;
  // Given out of order on purpose; the last one overlaps its neighbour.
  d.AddTrack<Onset>({{2.0f, 0.1f, 1}, {1.0f, 0.1f, 1}, {3.0f, 0.1f, 1}, {3.05f, 1.0f, 1}});
  struct Case {
    float start, end;
    std::vector<float> want;
  } cases[] = {
      {0, 0.5f, {}},                // nothing ends after 0.5 before 1.0 starts
      {0, 1.05f, {}},               // 1.0 ends at 1.1: index of 1.05 is that onset, excluded
      {0, 1.1f, {1.0f}},            // an end exactly at the time is not after it
      {1.05f, 2.5f, {1.0f, 2.0f}},  // begun before the window but ending inside it
      {2.5f, 100, {3.0f, 3.05f}},   // end past every feature: up to the count
      {100, 200, {}},
      {2.5f, 1.0f, {}},  // a window backwards gives nothing
  };
  for (const Case& c : cases) {
    std::vector<Onset> got;
    d.GetFeatures(got, c.start, c.end);
    EXPECT_EQ(Times(got), c.want) << c.start << ".." << c.end;
  }
}

TEST(RhythmData, ResultsAppendAcrossTracksOfTheKindOnly) {
  RhythmData d;
  d.AddTrack<Onset>({{1, 0.1f, 1}});
  d.AddTrack<Beat>({{0, 0.5f, 120}, {0.5f, 0.5f, 120}});
  d.AddTrack<Onset>({{0.5f, 0.1f, 2}});
  std::vector<Onset> onsets{{9, 0, 0}};  // kept: the query does not clear
  d.GetFeatures(onsets, 0, 10);
  EXPECT_EQ(Times(onsets), (std::vector<float>{9, 1, 0.5f}));
  std::vector<Beat> beats;
  d.GetFeatures(beats, 0, 10);
  EXPECT_EQ(beats.size(), 2u);
  ASSERT_NE(d.GetTrack<Onset>(), nullptr);
  EXPECT_EQ(d.GetTrack<Onset>()->features.size(), 1u);  // the first onset track
}

TEST(RhythmData, FirstBeatTempo) {
  RhythmData none;
  EXPECT_FALSE(none.FirstBeatTempo());
  none.AddTrack<Beat>({});
  EXPECT_FALSE(none.FirstBeatTempo());
  struct Case {
    float bpm;
    std::optional<int> want;
  } cases[] = {{128.9f, 128}, {60, 60}, {0, std::nullopt}, {std::numeric_limits<float>::quiet_NaN(), std::nullopt}};
  for (const Case& c : cases) {
    RhythmData d;
    d.AddTrack<Beat>({{1.0f, 0.5f, 999}, {0.2f, 0.5f, c.bpm}});  // first by time, not by order given
    EXPECT_EQ(d.FirstBeatTempo(), c.want) << c.bpm;
  }
}

}  // namespace
}  // namespace nf::BeatSift
