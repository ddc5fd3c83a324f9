// The rhythm analysis on synthesized audio: a click track's beats, tempo and
// onsets; audio that gives nothing to play; the worker's hand-over and cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/RhythmAnalyzer.h"
#include "engine/audio/AudioClip.h"

namespace nf::BeatSift {
namespace {

constexpr int kRate = AudioClip::kRate;

// Clicks (a short decaying 1 kHz burst over a little noise) every `gap`
// seconds from `first`, mono.
std::vector<float> ClickTrack(double seconds, double gap, double first = 0.25) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
  unsigned noise = 12345;
  for (size_t i = 0; i < out.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    out[i] = 0.002f * (static_cast<float>(noise >> 16 & 0x7fff) / 16384.0f - 1.0f);
  }
  for (double t = first; t < seconds - 0.1; t += gap) {
    size_t at = static_cast<size_t>(t * kRate);
    for (size_t k = 0; k < static_cast<size_t>(0.03 * kRate) && at + k < out.size(); ++k) {
      double s = static_cast<double>(k) / kRate;
      out[at + k] += static_cast<float>(0.8 * std::exp(-s * 150) * std::sin(2 * M_PI * 1000 * s));
    }
  }
  return out;
}

std::shared_ptr<AudioClip> StereoClip(const std::vector<float>& mono) {
  PcmData pcm;
  pcm.reserve(mono.size() * 2);
  for (float v : mono) {
    pcm.push_back(v);
    pcm.push_back(v);
  }
  return AudioClip::Create("clicks", std::move(pcm));
}

void WaitDone(const RhythmAnalyzer& a) {
  for (int i = 0; i < 20000 && !a.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(a.IsDone());
}

TEST(RhythmAnalyzer, AClickTrackAt120BpmGivesItsBeatsTempoAndOnsets) {
  const double gap = 0.5, first = 0.25;
  RhythmData d;
  std::string error;
  ASSERT_TRUE(RhythmAnalyzer::AnalyzeMono(ClickTrack(20, gap, first), kRate, d, error)) << error;

  const Track<Beat>* beats = d.GetTrack<Beat>();
  ASSERT_TRUE(beats);
  ASSERT_GE(beats->features.size(), 30u);
  // The tracker locks on within its first seconds; from then on every gap is a beat.
  for (size_t i = 4; i + 1 < beats->features.size(); ++i)
    EXPECT_NEAR(beats->features[i + 1].timestamp - beats->features[i].timestamp, gap, 0.010) << "beat " << i;
  for (const Beat& b : beats->features) {
    EXPECT_GE(b.bpm, 118);
    EXPECT_LE(b.bpm, 122);
    EXPECT_GT(b.length, 0);
  }
  EXPECT_GE(d.FirstBeatTempo().value_or(0), 118);
  EXPECT_LE(d.FirstBeatTempo().value_or(0), 122);

  const Track<Onset>* onsets = d.GetTrack<Onset>();
  ASSERT_TRUE(onsets);
  int clicks = 0;
  for (double t = first; t < 20 - 0.1; t += gap) ++clicks;
  EXPECT_EQ(static_cast<int>(onsets->features.size()), clicks);
  float lo = 1e9f, hi = -1e9f;
  for (const Onset& o : onsets->features) {
    double nearest = first + std::round((o.timestamp - first) / gap) * gap;
    EXPECT_NEAR(o.timestamp, nearest, 0.030);
    lo = std::min(lo, o.strength);
    hi = std::max(hi, o.strength);
    EXPECT_GT(o.length, 0);
  }
  EXPECT_GT(hi, 4) << "strengths need a spread of units for the lanes";
}

TEST(RhythmAnalyzer, AudioWithNothingToPlayIsRefused) {
  struct Case {
    const char* what;
    std::vector<float> mono;
  } cases[] = {
      {"silence", std::vector<float>(static_cast<size_t>(20 * kRate), 0.0f)},
      {"two seconds of clicks", ClickTrack(2, 0.5)},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    RhythmData d;
    std::string error;
    EXPECT_FALSE(RhythmAnalyzer::AnalyzeMono(c.mono, kRate, d, error)) << c.what;
    EXPECT_NE(error, "") << c.what;
    EXPECT_FALSE(d.GetTrack<Beat>()) << c.what;
  }
}

TEST(RhythmAnalyzer, TheWorkerPublishesOnlyWhenDoneAndKeepsItsOwnSamples) {
  RhythmAnalyzer a;
  auto clip = StereoClip(ClickTrack(12, 0.5));
  a.Analyze(clip);
  EXPECT_FALSE(a.result()) << "nothing is handed out before the end";
  clip->UnloadAudioData();  // the main thread frees the clip meanwhile
  clip.reset();
  WaitDone(a);
  ASSERT_FALSE(a.failed()) << a.error();
  ASSERT_TRUE(a.result());
  EXPECT_GT(a.result()->GetTrack<Onset>()->features.size(), 15u);
  EXPECT_EQ(a.progress(), 1.0f);
}

TEST(RhythmAnalyzer, AFailureStillEndsTheWork) {
  struct Case {
    const char* what;
    std::shared_ptr<AudioClip> clip;
  } cases[] = {
      {"silence", StereoClip(std::vector<float>(static_cast<size_t>(8 * kRate), 0.0f))},
      {"no clip", nullptr},
      {"an unloaded clip", [] {
         auto c = StereoClip(ClickTrack(8, 0.5));
         c->UnloadAudioData();
         return c;
       }()},
  };
  for (const Case& c : cases) {
    RhythmAnalyzer a;
    a.Analyze(c.clip);
    WaitDone(a);
    EXPECT_TRUE(a.failed()) << c.what;
    EXPECT_NE(a.error(), "") << c.what;
    EXPECT_FALSE(a.result()) << c.what;
  }
}

TEST(RhythmAnalyzer, DestroyingItCancelsTheRunningAnalysis) {
  auto clip = StereoClip(ClickTrack(180, 0.5));
  auto begin = std::chrono::steady_clock::now();
  {
    RhythmAnalyzer a;
    a.Analyze(clip);
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(ms, 1000) << "the worker stops instead of finishing three minutes";
}

}  // namespace
}  // namespace nf::BeatSift
