/*
 * Exercises the music and effect manager in the headless engine: saved volumes, mute, the effect
 * source pool, fades and loop ranges. Each test begins with emptied in-memory preferences and
 * fetches the manager after that. Frames advance through Step, about sixty to a second of
 * playback, and the step counts are chosen against the clip and range lengths. Ranges are checked
 * both on the audio source, where 0 for both bounds means no range, and by whether the music's
 * clip is still held.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "foundation/AudioKeys.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;

// Samples are interleaved stereo, hence twice the rate: Tone("beep", 2) holds 2 * kRate frames.
// The constant level does not matter, only the length.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
  PcmData pcm(static_cast<size_t>(seconds * AudioClip::kRate) * 2, 0.1f);
  return AudioClip::Create(name, std::move(pcm));
}

class AudioManager : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must come before DeleteAll, so that the wipe hits the memory store and not preferences saved
    // on disk.
    Prefs::UseMemoryOnly();
    Prefs::DeleteAll();
    mgr = AudioManager2::Instance();
  }
  AudioManager2* mgr = nullptr;
};

TEST_F(AudioManager, FirstStartSavesTheDefaultVolumes) {
  // The fallback of -1 is no valid volume, so a key that was never saved fails here instead of
  // passing as a default.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioKeys::MusicVolumeKey, -1), 0.3f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioKeys::SfxVolumeKey, -1), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioKeys::VoicesVolumeKey, -1), 0.5f);
  ASSERT_NE(mgr->audioSourceBGM, nullptr);
  EXPECT_TRUE(AudioManager2::bgmISLOOP());
}

TEST_F(AudioManager, SwitchesAndMuteKeepTheSavedVolumes) {
  mgr->ChangeSFXVolume(0.9f);
  mgr->EffectOn(false);
  mgr->EffectOn(true);
  // The 0.9 was never saved, so after the off and on switch the default of 0.5 still holds.
  EXPECT_FLOAT_EQ(AudioManager2::sfxVolume(), 0.5f);
  mgr->MusicOn(true);
  EXPECT_FLOAT_EQ(AudioManager2::musicVolume(), 0.3f);
  mgr->ChangeBGMusicVolume(0.7f);
  mgr->Mute(true);
  EXPECT_TRUE(mgr->IsMute());
  EXPECT_FLOAT_EQ(mgr->audioSourceBGM->volume, 0);
  mgr->Mute(false);  // the player's volumes come back
  EXPECT_FALSE(mgr->IsMute());
  EXPECT_FLOAT_EQ(mgr->audioSourceBGM->volume, 0.7f);
}

TEST_F(AudioManager, MissingEffectLogsNotFound) {
  Log::ClearCaptured();
  mgr->PlaySFX("no-such-sound", "", -1);
  EXPECT_TRUE(Log::Contains("Not found"));
  // A missing clip must not take up a source of the pool.
  EXPECT_TRUE(mgr->audioSourcesSFX.empty());
  mgr->PlaySFX(std::shared_ptr<AudioClip>(), "");
  mgr->PlayBGMusic("no-such-music");
  EXPECT_TRUE(Log::Contains("Not found BGMusic: no-such-music"));
}

TEST_F(AudioManager, FullPoolReusesItsFirstSource) {
  auto clip = Tone("beep", 2);
  // The clip lasts two seconds, so six sources are still busy at the seventh call, which has to
  // take one over instead of adding another.
  for (int i = 0; i < 7; ++i) mgr->PlaySFX(clip, "");
  Step();
  EXPECT_EQ(mgr->audioSourcesSFX.size(), 6u);
  for (AudioSource* s : mgr->audioSourcesSFX) EXPECT_TRUE(s->isPlaying());
  mgr->SetAudioSourceSFXMax(0);  // a cap below one still leaves one source
  EXPECT_EQ(mgr->maxSFXSources, 1);
}

TEST_F(AudioManager, SameMusicIsNotRestartedAndFadesEndAtTheMusicVolume) {
  auto a = Tone("a", 5), b = Tone("b", 5);
  mgr->PlayBGMusic(a, false);
  Step(30);
  double pos = mgr->audioSourceBGM->time();
  // The same clip is asked for again, this time with a fade; the position must still run on past
  // pos.
  mgr->PlayBGMusic(a, true);
  Step();
  EXPECT_GT(mgr->audioSourceBGM->time(), pos);  // not restarted
  mgr->StopBGM();
  // After a stop the check for the same music must not swallow the request: the clip has to play
  // again.
  mgr->PlayBGMusic(a, false);
  EXPECT_TRUE(mgr->audioSourceBGM->isPlaying());

  Time::SetTimeScale(0);  // fades run on unscaled time
  mgr->PlayBGMusic(b, true);
  float last = 1;
  bool rising = false;
  for (int i = 0; i < 45; ++i) {
    Step();
    float v = mgr->audioSourceBGM->volume;
    // The fade has two halves. While the old clip is current the volume may only fall; once b is
    // in, it may only rise. The first frame with b just sets the baseline, because last still
    // holds a volume of the falling half.
    if (mgr->GetBgmClip() == b) {
      if (rising) {
        EXPECT_GE(v + 1e-6f, last);
      }
      rising = true;
    } else {
      EXPECT_LE(v, last + 1e-6f);
    }
    EXPECT_LE(v, AudioManager2::musicVolume() + 1e-6f);
    last = v;
  }
  EXPECT_EQ(mgr->GetBgmClip(), b);
  EXPECT_FLOAT_EQ(mgr->audioSourceBGM->volume, AudioManager2::musicVolume());
  Time::SetTimeScale(1);
}

TEST_F(AudioManager, LoopRangeGuards) {
  mgr->PlayBGMusic(Tone("m", 4), false);
  // Against the 4 s clip these are an empty range, a reversed one, a negative start and an end
  // past the clip.
  struct Case {
    float start, end;
    const char* error;
  } cases[] = {
      {2, 2, "Loop end time must be bigger than loop start time"},
      {3, 1, "Loop end time must be bigger than loop start time"},
      {-1, 2, "Loop time must be bigger than 0"},
      {1, 9, "Loop time must be bigger than audio clip length"},
  };
  for (const Case& c : cases) {
    Log::ClearCaptured();
    mgr->SetBGMLoop(true, c.start, c.end);
    EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error)) << c.start << " " << c.end;
  }
  mgr->SetBGMLoop(false, 1, 2);
  EXPECT_TRUE(AudioManager2::bgmISLOOP());  // the saved switch is not touched
  EXPECT_DOUBLE_EQ(mgr->audioSourceBGM->loopStart, 1);
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

TEST_F(AudioManager, ALoopRangeBelongsToTheMusicItWasSetOn) {
  struct Case {
    const char* what;
    std::function<void(AudioManager2&)> after;
  } cases[] = {
      {"new music", [](AudioManager2& m) { m.PlayBGMusic(Tone("other", 6), false); }},
      {"new music with a fade", [](AudioManager2& m) { m.PlayBGMusic(Tone("faded", 6), true); }},
      {"a stop", [](AudioManager2& m) { m.StopBGM(); }},
  };
  for (const Case& c : cases) {
    mgr->PlayBGMusic(Tone("m", 4), false);
    mgr->SetBGMLoop(true, 1, 2);
    ASSERT_DOUBLE_EQ(mgr->audioSourceBGM->loopEnd, 2);
    c.after(*mgr);
    // Gives the faded change time to swap the clip before the bounds are read.
    Step(30);
    EXPECT_DOUBLE_EQ(mgr->audioSourceBGM->loopStart, 0) << c.what;
    EXPECT_DOUBLE_EQ(mgr->audioSourceBGM->loopEnd, 0) << c.what;
  }
}

TEST_F(AudioManager, ARangeWithoutLoopPlaysOnceThenStopsTheMusic) {
  mgr->PlayBGMusic(Tone("m", 4), false);
  mgr->SetBGMLoop(false, 1, 1.5f);
  // Setting the range moves the music to its start at once, before a frame has run.
  EXPECT_NEAR(mgr->audioSourceBGM->time(), 1, 0.02);
  // The range lasts half a second, about 30 frames, so 60 go well past its end.
  Step(60);
  EXPECT_FALSE(mgr->audioSourceBGM->isPlaying());
  EXPECT_FALSE(mgr->GetBgmClip());
  EXPECT_DOUBLE_EQ(mgr->audioSourceBGM->loopEnd, 0);
  // The next music plays whole, and is not stopped by the finished range.
  mgr->PlayBGMusic(Tone("next", 4), false);
  // Two seconds of play pass the 1.5 s mark where the old range would have cut the music off.
  Step(120);
  EXPECT_TRUE(mgr->audioSourceBGM->isPlaying());
  EXPECT_GT(mgr->audioSourceBGM->time(), 1.5);
}

TEST_F(AudioManager, APausedOrStoppedRangeKeepsTheMusicsClip) {
  struct Case {
    const char* what;
    std::function<void(AudioManager2&)> hold;
    bool resumes;
  } cases[] = {
      {"a pause", [](AudioManager2& m) { m.PauseBGM(); }, true},
      {"a stop", [](AudioManager2& m) { m.StopBGM(); }, false},
  };
  for (const Case& c : cases) {
    auto music = Tone("m", 4);
    mgr->PlayBGMusic(music, false);
    mgr->SetBGMLoop(false, 1, 1.5f);
    // Six frames bring the range to about 1.1 s, leaving 0.4 s to play.
    Step(6);
    c.hold(*mgr);
    // Longer than the 0.4 s that were left: if the range's end were timed without regard to the
    // hold, the clip would be gone by now.
    Step(60);
    EXPECT_EQ(mgr->GetBgmClip(), music) << c.what;
    EXPECT_FALSE(mgr->audioSourceBGM->isPlaying()) << c.what;
    if (!c.resumes) continue;
    double at = mgr->audioSourceBGM->time();
    EXPECT_LT(at, 1.5) << "the pause holds the range where it was";
    // Resumed on the source itself, not through the manager, which still has to end the range
    // afterwards.
    mgr->audioSourceBGM->UnPause();
    Step(6);
    EXPECT_TRUE(mgr->audioSourceBGM->isPlaying());
    EXPECT_GT(mgr->audioSourceBGM->time(), at);
    Step(60);
    EXPECT_FALSE(mgr->GetBgmClip()) << "the resumed range still ends the music";
  }
}

TEST_F(AudioManager, AKeptRangeChangesNothingUntilUsed) {
  mgr->PlayBGMusic(Tone("m", 4), false);
  Log::ClearCaptured();
  // A range that is only kept goes through the same order check as one applied at once. A valid
  // one is then stored in pendingRange, while the source keeps its bounds of 0 and its position
  // near the start.
  mgr->SetRangeBGMMusic(true, 2, 1);
  EXPECT_TRUE(Log::Contains("Loop end time must be bigger than loop start time", LogLevel::Error));
  mgr->SetRangeBGMMusic(true, 1, 3);
  EXPECT_EQ(mgr->pendingRange().loopStart, 1);
  EXPECT_EQ(mgr->pendingRange().loopEnd, 3);
  EXPECT_TRUE(mgr->pendingRange().isLoop);
  EXPECT_DOUBLE_EQ(mgr->audioSourceBGM->loopEnd, 0);
  EXPECT_LT(mgr->audioSourceBGM->time(), 0.1);
}

}  // namespace
}  // namespace nf
