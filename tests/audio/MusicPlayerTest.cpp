/*
 * Checks how the music player loads its tracks from song files, from a stage's clips or from one
 * clip handed in, and how it keeps music and vocal at one position. The fixture gives each test
 * its own data folder and counts the completed and error events; a load that is not disposed of
 * must raise exactly one of the two, once. File loads decode on a worker, so those tests mix
 * frames with short real waits, while the transport tests count frames, sixty to a second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/MusicPlayer.h"
#include "audio/StageClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Files.h"
#include "foundation/Song.h"
#include "support/AudioFixtures.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;

// A quiet mono WAV of `seconds` at 48 kHz (the decoder reads it by content).
void WriteWav(const std::string& path, float seconds) {
  // The fixture starts without its folder, so the first track written has to create it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test::WriteWav(path, test::Tone{.rate = 48000, .channels = 1, .seconds = seconds, .hz = 440, .amplitude = 0.03});
}

std::shared_ptr<AudioClip> Tone(float seconds) {
  // Twice the rate because the samples are interleaved stereo.
  return AudioClip::Create("tone", PcmData(static_cast<size_t>(seconds * AudioClip::kRate) * 2, 0.1f));
}

class MusicPlayerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The test's name in the path keeps tests that run side by side from deleting each other's
    // files.
    dir = std::filesystem::temp_directory_path() /
          ("nf-music-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run may have left behind.
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir.string());
    player = SceneObject::Create("player")->AddComponent<MusicPlayer>();
    player->onLoadMusicCompleted.Add([this] { ++completed; });
    player->onLoadMusicError.Add([this] { ++errors; });
  }
  void TearDown() override {
    // The engine goes down before the folder that its loads read from is removed.
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  void Music(const std::string& name, float seconds) {
    // The player looks for an .mp3 name, so the WAV data is stored under one.
    WriteWav((dir / "MusicData" / (name + ".mp3")).string(), seconds);
  }
  // Decoding runs on a worker in real time; headless frames take almost none.
  void StepUntilLoaded() {
    // The bound makes a load that never ends fail on the counts after some seconds instead of
    // hanging the run.
    for (int i = 0; i < 5000 && !completed && !errors; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::filesystem::path dir;
  MusicPlayer* player = nullptr;
  int completed = 0, errors = 0;
};

TEST_F(MusicPlayerTest, TwoTracksCompleteOnceWhicheverFinishesFirst) {
  // The longer track takes more decoding, so the two cases put first the vocal and then the music
  // ahead.
  struct Case {
    float inst, voice;
  } cases[] = {{3.0f, 0.2f}, {0.2f, 3.0f}};
  for (const Case& c : cases) {
    completed = errors = 0;
    Music("s_Inst", c.inst);
    Music("s_Voices", c.voice);
    Song song("s", "", "S", "x", true, false, true, true);
    player->LoadSongAudio(&song, nullptr);
    StepUntilLoaded();
    // A second completion, raised when the slower track comes in, would show in these extra
    // frames.
    Step(5);
    EXPECT_EQ(completed, 1) << c.inst;
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(player->audioSourceVoice->clip);
    // The music track alone sets the length: 0.2 s in the second case, although the vocal lasts 3
    // s.
    EXPECT_NEAR(player->GetLength(), c.inst, 1e-3);
    player->Dispose();
    EXPECT_FALSE(player->audioSourceInst->clip);
  }
}

TEST_F(MusicPlayerTest, DisposeDuringALoadDropsTheLoad) {
  Music("d_Inst", 0.5f);
  Music("d_Voices", 0.5f);
  Song song("d", "", "D", "x", true, false, true, true);
  player->LoadSongAudio(&song, nullptr);
  player->Dispose();
  // Leaves the worker enough real time to finish decoding, so that a result delivered after
  // Dispose would be counted.
  for (int i = 0; i < 300; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_FALSE(player->audioSourceInst->clip);
  EXPECT_FALSE(player->audioSourceVoice->clip);

  auto stage = std::make_shared<StageClips>();
  stage->musicInst = Tone(1);
  player->LoadSongAudio(&song, stage.get());
  // Completion from stage clips comes a step later, so this Dispose falls between the request and
  // the event.
  player->Dispose();
  Step(5);
  EXPECT_EQ(completed, 0);
}

TEST_F(MusicPlayerTest, MissingFilesRaiseTheErrorOnce) {
  // First a song without vocal whose single file is missing, then a song with vocal that lacks one
  // of its two files, each in turn.
  struct Case {
    bool inst, voice, vocalSong;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    // Files of the previous case would otherwise satisfy this one.
    std::filesystem::remove_all(dir);
    completed = errors = 0;
    // A song with vocal keeps its music under "m_Inst", a song without under plain "m".
    if (c.inst) Music(c.vocalSong ? "m_Inst" : "m", 0.5f);
    if (c.voice) Music("m_Voices", 0.5f);
    Song song("m", "", "M", "x", true, false, true, c.vocalSong);
    player->LoadSongAudio(&song, nullptr);
    StepUntilLoaded();
    // Further frames would reveal a second error event.
    Step(30);
    EXPECT_EQ(errors, 1) << c.inst << c.voice;
    EXPECT_EQ(completed, 0);
  }
  // A name that leads out of the data folder is refused inside the call itself, so no step is
  // needed before the check.
  Song unsafe("../x", "", "M", "x", true, false, true, false);
  errors = 0;
  player->LoadSongAudio(&unsafe, nullptr);
  EXPECT_EQ(errors, 1);
}

TEST_F(MusicPlayerTest, StageClipsCompleteAfterAFixedStepEvenWithoutTheVocal) {
  auto stage = std::make_shared<StageClips>();
  stage->musicInst = Tone(2);
  // The song claims a vocal but the stage has only the music; the load must complete without it.
  Song song("v", "", "V", "x", true, false, true, true);
  player->LoadSongAudio(&song, stage.get());
  // Completion must not be raised from inside the call, only once a fixed step has passed.
  EXPECT_EQ(completed, 0);
  Step(2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(player->playsVocal());
  player->Dispose();  // the stage's clip is not the player's to free
  EXPECT_EQ(player->audioSourceInst->clip, stage->musicInst);
}

// The stage's tracks decode off the main thread: the load completes once
// their samples are in, and a track that fails to decode is the load's error.
TEST_F(MusicPlayerTest, StageClipsStillDecodingCompleteWhenInOrFail) {
  std::string savedAssets = Paths::assetsDir();
  // Resource paths are resolved against the assets folder, so it points at the test's files for a
  // while and is put back at the end.
  Paths::SetAssetsDir(dir.string());
  Music("s_Inst", 0.5f);
  Music("s_Voices", 0.5f);
  // The file exists but holds no audio, so this case fails in decoding and not in finding the
  // file.
  test::WriteBytes((dir / "MusicData/bad_Voices.mp3").string(), std::string(3000, '\x5a'));
  const struct {
    const char* voice;
    int completed, errors;
  } cases[] = {{"MusicData/s_Voices", 1, 0}, {"MusicData/bad_Voices", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.voice);
    completed = errors = 0;
    auto stage = std::make_shared<StageClips>();
    stage->musicInst = AudioClip::LoadResourceAsync("MusicData/s_Inst");
    stage->musicVoice = AudioClip::LoadResourceAsync(c.voice);
    ASSERT_TRUE(stage->musicInst && stage->musicVoice);
    Song song("s", "", "S", "x", true, false, true, true);
    player->LoadSongAudio(&song, stage.get());
    Step(3);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(errors, c.errors);
    if (c.completed) {
      EXPECT_TRUE(player->audioSourceInst->clip->loaded());
      EXPECT_TRUE(player->playsVocal());
    }
  }
  Paths::SetAssetsDir(savedAssets);
}

TEST_F(MusicPlayerTest, HandedInClipCompletesAtOnceAndLeavesTheSongAlone) {
  Song song("c", "", "C", "x", true, false, true, true);
  player->LoadSongAudio(&song, Tone(1));
  // No step lies between call and check: a clip handed in needs no decoding and no delay.
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(player->isLoadCompleted);
  EXPECT_TRUE(song.hasVocal);  // later matches still find its two files
  EXPECT_FALSE(player->playsVocal());

  // No clip is a failed load, not a finished one.
  completed = 0;
  // The empty pointer is typed on purpose. A bare nullptr would pick the overload for stage clips,
  // which then loads the song's files.
  player->LoadSongAudio(&song, std::shared_ptr<AudioClip>());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(player->isLoadCompleted);
}

TEST_F(MusicPlayerTest, PositionAdvancesOnlyWhilePlayingAndFollowsThePitch) {
  auto stage = std::make_shared<StageClips>();
  stage->musicInst = Tone(10);
  stage->musicVoice = Tone(10);
  Song song("p", "", "P", "x", true, false, true, true);
  player->LoadSongAudio(&song, stage.get());
  Step(2);
  ASSERT_EQ(completed, 1);
  // A finished load leaves the player at 0 until Play.
  EXPECT_FLOAT_EQ(player->GetTime(), 0);
  player->Play();
  Step(60);
  EXPECT_NEAR(player->GetTime(), 1.0, 0.02);
  player->Pause();
  float paused = player->GetTime();
  Step(30);
  EXPECT_FLOAT_EQ(player->GetTime(), paused);
  player->Play();  // goes on from the paused position
  Step(30);
  EXPECT_NEAR(player->GetTime(), paused + 0.5, 0.02);
  EXPECT_NEAR(player->audioSourceVoice->time(), player->GetTime(), 1e-4);  // in step
  player->ChangeTime(4);
  EXPECT_NEAR(player->GetTime(), 4, 1e-3);
  EXPECT_NEAR(player->audioSourceVoice->time(), 4, 1e-3);
  player->ChangePlaybackSpeed(1.5f);
  EXPECT_FLOAT_EQ(player->audioSourceVoice->pitch, 1.5f);
  Step(60);
  // One second at 1.5 times the speed from position 4 gives 4 + 1.5 = 5.5.
  EXPECT_NEAR(player->GetTime(), 5.5, 0.03);
  player->SetVolume(true, 0);
  Step(6);
  // Six frames are 0.1 s, or 0.15 s of music at this speed, which gives 5.65.
  EXPECT_NEAR(player->GetTime(), 5.65, 0.03);  // a silent voice does not stop the clock
}

}  // namespace
}  // namespace nf
