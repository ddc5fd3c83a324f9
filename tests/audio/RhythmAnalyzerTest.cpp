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

// Clicks (a short decaying 1 kHz burst) every `gap` seconds from `first`,
// mono, over a little noise or in digital silence; every `accent`-th click
// (from the first) is louder.
std::vector<float> ClickTrack(double seconds, double gap, double first = 0.25, float noise = 0.002f, int rate = kRate,
                              int accent = 0) {
  std::vector<float> out(static_cast<size_t>(seconds * rate), 0.0f);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  unsigned seed = 12345;
  for (size_t i = 0; i < out.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    // Fifteen random bits divided by 16384, less 1, lie between -1 and just under 1. A noise of 0
    // turns this into digital silence.
    out[i] = noise * (static_cast<float>(seed >> 16 & 0x7fff) / 16384.0f - 1.0f);
  }
  int n = 0;
  // No click starts in the last 0.1 s, so the 30 ms burst of the last one fits in whole.
  for (double t = first; t < seconds - 0.1; t += gap, ++n) {
    size_t at = static_cast<size_t>(t * rate);
    // With an accent of 4, clicks 0, 4, 8 and so on are loud; an accent of 0 makes them all equal.
    double level = accent > 0 && n % accent == 0 ? 0.9 : 0.5;
    for (size_t k = 0; k < static_cast<size_t>(0.03 * rate) && at + k < out.size(); ++k) {
      double s = static_cast<double>(k) / rate;
      // After 30 ms the decay has reached exp(-4.5), about 1 percent, so the burst ends without an
      // audible step that could pass for another onset.
      out[at + k] += static_cast<float>(level * std::exp(-s * 150) * std::sin(2 * M_PI * 1000 * s));
    }
  }
  return out;
}

// Both channels carry the same signal, so averaging them gives the mono track back.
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
  // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(a.IsDone());
}

TEST(RhythmAnalyzer, AClickTrackGivesItsBeatsTempoAndOnsets) {
  struct Case {
    const char* what;
    double gap, first;
    float noise;
    int rate, accent;
    // The tempo expected is 60 / gap: 0.5 s gives 120 and 0.6 s gives 100.
    int tempo;
  } cases[] = {
      {"120 BPM over a little noise", 0.5, 0.25, 0.002f, kRate, 0, 120},
      // The beats fall where the audio is silent: the beat grid still holds.
      {"120 BPM in digital silence, a bar's first click louder", 0.5, 0.5, 0, kRate, 4, 120},
      {"120 BPM at 44.1 kHz", 0.5, 0.5, 0, 44100, 4, 120},
      {"100 BPM", 0.6, 0.3, 0, kRate, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double seconds = 20;
    RhythmData d;
    std::string error;
    ASSERT_TRUE(
        RhythmAnalyzer::AnalyzeMono(ClickTrack(seconds, c.gap, c.first, c.noise, c.rate, c.accent), c.rate, d, error))
        << error;

    const Track<Beat>* beats = d.GetTrack<Beat>();
    ASSERT_TRUE(beats);
    // Allows one second of beats to be missing at the edges: 19 / 0.5 asks for at least 38, 19 /
    // 0.6 for 31.
    EXPECT_GE(beats->features.size(), static_cast<size_t>((seconds - 1) / c.gap));
    for (size_t i = 0; i + 1 < beats->features.size(); ++i)
      EXPECT_NEAR(beats->features[i + 1].timestamp - beats->features[i].timestamp, c.gap, 0.002) << "beat " << i;
    for (const Beat& b : beats->features) {
      // On the clicks, within a hop or two of the detector's placing.
      double fromClick = std::remainder(b.timestamp - c.first, c.gap);
      // The remainder is the signed distance to the nearest click: with first 0.25 and gap 0.5, a
      // beat at 0.74 gives -0.01, not 0.49.
      EXPECT_NEAR(fromClick, 0, 0.015) << b.timestamp;
      EXPECT_NEAR(b.bpm, c.tempo, 0.5);
      EXPECT_GT(b.length, 0);
    }
    EXPECT_EQ(d.FirstBeatTempo().value_or(0), c.tempo);

    const Track<Onset>* onsets = d.GetTrack<Onset>();
    ASSERT_TRUE(onsets);
    int clicks = 0;
    // Repeats the loop of ClickTrack, limit and summing included, so the count matches the clicks
    // written: 40 for a gap of 0.5 from 0.25. There must be exactly one onset for each.
    for (double t = c.first; t < seconds - 0.1; t += c.gap) ++clicks;
    EXPECT_EQ(static_cast<int>(onsets->features.size()), clicks);
    float lo = 1e9f, hi = -1e9f;
    for (const Onset& o : onsets->features) {
      // Rounds to the index of the nearest click on the grid and turns that back into a time.
      double nearest = c.first + std::round((o.timestamp - c.first) / c.gap) * c.gap;
      EXPECT_NEAR(o.timestamp, nearest, 0.030);
      lo = std::min(lo, o.strength);
      hi = std::max(hi, o.strength);
      EXPECT_GT(o.length, 0);
    }
    EXPECT_GT(lo, 0) << "every onset has a strength";
    // The spread is needed even where all clicks are equally loud, as in the cases without an
    // accent.
    EXPECT_GT(hi - lo, 4) << "strengths need a spread of units for the lanes";
  }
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
    // A refused analysis must not leave a half-filled result behind.
    EXPECT_FALSE(d.GetTrack<Beat>()) << c.what;
  }
}

TEST(RhythmAnalyzer, TheWorkerPublishesOnlyWhenDoneAndKeepsItsOwnSamples) {
  RhythmAnalyzer a;
  auto clip = StereoClip(ClickTrack(12, 0.5));
  a.Analyze(clip);
  EXPECT_FALSE(a.result()) << "nothing is handed out before the end";
  clip->UnloadAudioData();  // the main thread frees the clip meanwhile
  // Drops the test's own reference too, so the worker can finish only from samples it holds
  // itself.
  clip.reset();
  WaitDone(a);
  ASSERT_FALSE(a.failed()) << a.error();
  ASSERT_TRUE(a.result());
  // Twelve seconds hold 24 clicks; the bound is loose because the exact count is tested above.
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
      {"an unloaded clip",
       [] {
         // The clip object is still there but its samples are gone, unlike the case with no clip
         // at all.
         auto c = StereoClip(ClickTrack(8, 0.5));
         c->UnloadAudioData();
         return c;
       }()},
  };
  for (const Case& c : cases) {
    RhythmAnalyzer a;
    a.Analyze(c.clip);
    // The failure has to set IsDone as well, or a caller polling for the end would wait forever.
    WaitDone(a);
    EXPECT_TRUE(a.failed()) << c.what;
    EXPECT_NE(a.error(), "") << c.what;
    EXPECT_FALSE(a.result()) << c.what;
  }
}

TEST(RhythmAnalyzer, DestroyingItCancelsTheRunningAnalysis) {
  auto clip = StereoClip(ClickTrack(180, 0.5));
  // Taken after the clip is built, so that synthesizing three minutes of audio does not count.
  auto begin = std::chrono::steady_clock::now();
  {
    // The inner scope runs the destructor before the second time is read, so the measure includes
    // waiting for the worker to stop.
    RhythmAnalyzer a;
    a.Analyze(clip);
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(ms, 1000) << "the worker stops instead of finishing three minutes";
}

}  // namespace
}  // namespace nf::BeatSift
