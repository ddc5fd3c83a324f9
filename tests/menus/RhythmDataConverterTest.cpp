// The custom song importer: its texts, the stage song it picks, files that
// are refused, and the custom song it leaves behind (none).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "audio/RhythmData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/store/Prefs.h"
#include "foundation/Song.h"
#include "foundation/SongData.h"
#include "level/LevelController.h"
#include "menus/RhythmDataConverter.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// 16-bit mono WAV at 48 kHz: clicks every half second, or silence.
void WriteWav(const std::string& path, double seconds, bool clicks) {
  // The sample count drives every size in the header: 2 seconds give 96000 samples and 192000
  // bytes of data.
  const int rate = 48000;
  const auto n = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::int16_t> pcm(n, 0);
  if (clicks)
    for (std::uint32_t i = 0; i < n; ++i) {
      // `s` is the time since the last half-second mark. Each click is 30 ms of a fading 1 kHz
      // tone, and the limit on `t` leaves out the one at time 0, so the first falls at 0.5 s. The
      // peak of 26000 stays within 16 bits.
      double t = static_cast<double>(i) / rate, s = std::fmod(t, 0.5);
      if (t > 0.2 && s < 0.03)
        pcm[i] = static_cast<std::int16_t>(26000 * std::exp(-s * 150) * std::sin(2 * M_PI * 1000 * s));
    }
  std::ofstream w(path, std::ios::binary);
  // Both helpers write the value's bytes in memory order, which matches the little-endian order of
  // RIFF on a little-endian host.
  auto u32 = [&](std::uint32_t v) { w.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { w.write(reinterpret_cast<const char*>(&v), 2); };
  w.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  u32(36 + n * 2);
  w.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: one channel of two bytes per sample. The two fields after it are the bytes
  // per frame and the bits per sample.
  u32(rate * 2);
  u16(2);
  u16(16);
  w.write("data", 4);
  u32(n * 2);
  w.write(reinterpret_cast<const char*>(pcm.data()), n * 2);
}

// Gives each test an importer whose toasts and failures are recorded. The toast hook is static and
// captures the fixture, so TearDown has to empty it.
class RhythmDataConverterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* o = SceneObject::Create("LevelController");
    o->SetActive(false);
    lc = o->AddComponent<LevelController>();
    o->SetActive(true);
    RhythmDataConverter::hooks.showToast = [this](const std::string& t) { toasts.push_back(t); };
    converter = SceneObject::Create("importer")->AddComponent<RhythmDataConverter>();
    converter->onFailed = [this](const std::string&) { ++failures; };
  }
  void TearDown() override {
    RhythmDataConverter::hooks = {};
    EngineTest::TearDown();
  }
  // Steps frames until the importer is no longer busy. The short sleep lets real time pass for
  // work that does not run on frames, and the limit of 3000 lets a stuck import fail the checks
  // that follow instead of hanging.
  void StepUntilIdle() {
    for (int i = 0; i < 3000 && converter->busy(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  LevelController* lc = nullptr;
  RhythmDataConverter* converter = nullptr;
  std::vector<std::string> toasts;
  int failures = 0;
};

// Truncating keeps "100%" for a finished load: 0.999 gives 99%, where rounding would give 100%.
// Values outside 0 to 1 are clamped, so -0.5 reads 0% and 1.7 reads 100%.
TEST(RhythmDataConverterText, ProgressIsShownInWholePercentTruncated) {
  struct Case {
    float progress;
    const char* text;
  } cases[] = {{0, "0%"}, {0.905f, "90%"}, {0.999f, "99%"}, {1, "100%"}, {-0.5f, "0%"}, {1.7f, "100%"}};
  for (const Case& c : cases) EXPECT_EQ(RhythmDataConverter::ProgressText(c.progress), c.text) << c.progress;
}

// The match starts in the mode it is started with, trying a week or not.
TEST_F(RhythmDataConverterTest, TheCustomMatchStartsInTheModeAndTrialAskedFor) {
  lc->songData = SongData::FromJson(R"({"listSong":[{"id":"s1","songName":"S","hasVocal":false,"week":1}]})");
  lc->UpdateListSong();
  // A saved stage is used as it stands, so the start does not depend on a random pick.
  Prefs::SetString("MAP-InUseCharacter", "s1");
  struct Case {
    LevelController::GameMode mode;
    bool tryWeek;
  } cases[] = {{LevelController::GameMode::FreePlay, false},
               {LevelController::GameMode::StoryMode, true},
               {LevelController::GameMode::EventMode, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Mode and trial flag are first set to something other than the case asks for, so a start that
    // left them untouched would fail.
    lc->gameMode = c.mode == LevelController::GameMode::FreePlay ? LevelController::GameMode::StoryMode
                                                                 : LevelController::GameMode::FreePlay;
    lc->isTryWeek = !c.tryWeek;
    RhythmDataConverter* start = SceneObject::Create("importer")->AddComponent<RhythmDataConverter>();
    start->StartCustomGame(c.mode, c.tryWeek);
    Step(80);  // the confirmation's second, then the start
    EXPECT_EQ(lc->gameMode, c.mode);
    EXPECT_EQ(lc->isTryWeek, c.tryWeek);
    EXPECT_EQ(lc->GetCurrentSong() ? lc->GetCurrentSong()->id : "", "s1");
    Object::DestroyImmediate(&start->gameObject());
  }
}

// No song called song_x is in the list, which shows that a saved id is returned without being
// looked up.
TEST_F(RhythmDataConverterTest, ASavedStageSongIsKeptAsItIs) {
  Prefs::SetString("MAP-InUseCharacter", "song_x");
  EXPECT_EQ(RhythmDataConverter::ChooseMapSongId(), "song_x");
  EXPECT_EQ(Prefs::GetString("MAP-InUseCharacter", ""), "song_x");
}

// A custom song on the tutorial's stage would wait for its lessons' presses.
TEST_F(RhythmDataConverterTest, TheRandomStageIsNeverTheTutorials) {
  // All three songs are marked as included in the build, so only the id can rule the tutorial out.
  for (const char* id : {"tutorial", "song_a", "song_b"}) {
    auto song = std::make_shared<Song>();
    song->id = id;
    song->isIncludeInBuild = true;
    lc->listSong.push_back(song);
  }
  // If the tutorial were one of three equal picks, 200 draws would almost surely hit it. The fixed
  // seeds make a failure repeatable.
  for (int seed = 0; seed < 200; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    // With an id saved, ChooseMapSongId would return it and make no draw.
    Prefs::DeleteKey("MAP-InUseCharacter");
    std::string id = RhythmDataConverter::ChooseMapSongId();
    ASSERT_FALSE(id.empty());
    ASSERT_NE(id, "tutorial") << "seed " << seed;
  }
}

// There are two kinds of refusal: a missing or unreadable file gives the load toast, while a file
// that loads but is too short or silent gives the no-beat toast.
TEST_F(RhythmDataConverterTest, FilesThatCannotPlayAreRefusedWithAToast) {
  test::TempDir dir;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // import reads it.
  std::ofstream(dir / "junk.mp3") << "no audio in here";
  WriteWav(dir / "short.wav", 2, true);  // loads, but too short to play
  WriteWav(dir / "silence.wav", 20, false);
  struct Case {
    std::string file;
    const char* toast;
  } cases[] = {{dir / "missing.mp3", RhythmDataConverter::kLoadFailedToast},
               {dir / "junk.mp3", RhythmDataConverter::kLoadFailedToast},
               {dir / "short.wav", RhythmDataConverter::kNoBeatToast},
               {dir / "silence.wav", RhythmDataConverter::kNoBeatToast}};
  for (const Case& c : cases) {
    toasts.clear();
    failures = 0;
    converter->OnFileSelected(c.file);
    StepUntilIdle();
    // A refused file must report failure exactly once and leave neither song nor clip on the level
    // control, or a later match would pick them up.
    EXPECT_EQ(failures, 1) << c.file;
    EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.file;
    EXPECT_FALSE(lc->customSongData) << c.file;
    EXPECT_FALSE(lc->customAudioClip) << c.file;
  }
}

TEST_F(RhythmDataConverterTest, LeavingTheImporterWithoutAMatchClearsTheCustomSong) {
  test::TempDir dir;
  // Twelve seconds hold 23 clicks, from 0.5 s to 11.5 s, enough for the import to be accepted.
  WriteWav(dir / "clicks.wav", 12, true);
  // The player reaches the character selection and never goes on.
  int opened = 0;
  // Takes the place of opening the selection and drops the callback it is given, so the import
  // stops at that point and no match starts.
  RhythmDataConverter::hooks.openCharacterSelect = [&](std::function<void()>) { ++opened; };
  converter->OnFileSelected(dir / "clicks.wav");
  for (int i = 0; i < 3000 && !opened; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(opened, 1);
  ASSERT_TRUE(lc->customSongData);
  // The level control shares the importer's own analysis object, not a copy of it.
  EXPECT_EQ(lc->customSongData, converter->analysisData());
  EXPECT_TRUE(lc->customAudioClip);
  EXPECT_TRUE(toasts.empty());

  Object::Destroy(&converter->gameObject());
  // Destroy takes effect with the frame, so the clean-up can be checked only after a step.
  Step();
  EXPECT_FALSE(lc->customSongData) << "the next ordinary match would play the custom song";
  EXPECT_FALSE(lc->customAudioClip);
}

}  // namespace
}  // namespace nf
