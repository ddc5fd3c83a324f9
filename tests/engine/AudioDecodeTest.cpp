// Decoding files into mixer-ready clips, sync and async.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/PendingWork.h"
#include "engine/io/Files.h"
#include "support/AudioFixtures.h"

namespace nf {
namespace {

class AudioDecodeTest : public test::AudioTest {};

using test::AudioTest;
using test::Tone;

struct DecodeCase {
  const char* file;
  const char* encoder;  // nullptr: hand-written WAV
  Tone tone;
  double lengthSlack;  // lossy codecs pad a little
};

// Every case ends as 48 kHz stereo with the tone's duration and loudness, so a
// wrong rate conversion, a lost channel or a cut tail shows.
TEST_F(AudioDecodeTest, DecodesWavMp3AndOggToStereo48k) {
  const DecodeCase cases[] = {
      {"stereo48k.wav", nullptr, {48000, 2, 1.0, 440, 0.5}, 1e-6},
      {"mono44k.wav", nullptr, {44100, 1, 0.75, 330, 0.5}, 1.0 / 44100},
      {"mono22k.wav", nullptr, {22050, 1, 0.5, 220, 0.5}, 1.0 / 22050},
      {"stereo44k.mp3", "libmp3lame", {44100, 2, 1.0, 440, 0.5}, 0.08},
      {"mono22k.ogg", "libvorbis", {22050, 1, 0.6, 300, 0.5}, 0.05},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = File(c.file);
    if (c.encoder)
      ASSERT_TRUE(test::EncodeTone(path, c.encoder, c.tone));
    else
      test::WriteWav(path, c.tone);
    std::string error = "stale";
    auto clip = AudioClip::LoadFile(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), c.tone.seconds, c.lengthSlack + 1e-4);
    EXPECT_EQ(clip->name, std::string(c.file).substr(0, std::string(c.file).find('.')));

    // Loudness of the middle half: a sine of amplitude a has RMS a/sqrt(2).
    PcmData pcm;
    for (std::int16_t v : *clip->pcm()) pcm.push_back(SampleToFloat(v));
    size_t frames = pcm.size() / 2, from = frames / 4, to = 3 * frames / 4;
    double sumL = 0, sumR = 0, diff = 0;
    for (size_t i = from; i < to; ++i) {
      sumL += pcm[2 * i] * pcm[2 * i];
      sumR += pcm[2 * i + 1] * pcm[2 * i + 1];
      diff = std::max(diff, std::abs(double(pcm[2 * i]) - pcm[2 * i + 1]));
    }
    EXPECT_NEAR(std::sqrt(sumL / double(to - from)), 0.5 / std::sqrt(2), 0.03);
    EXPECT_NEAR(std::sqrt(sumR / double(to - from)), 0.5 / std::sqrt(2), 0.03);
    if (c.tone.channels == 1) {
      EXPECT_LT(diff, 1e-4) << "mono must reach both ears alike";
    }

    // Zero crossings give the pitch: a resampler that kept the source rate
    // would shift it.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += (pcm[2 * (i - 1)] < 0) != (pcm[2 * i] < 0);
    double seconds = double(to - from) / 48000;
    EXPECT_NEAR(crossings / (2 * seconds), c.tone.hz, c.tone.hz * 0.02);
  }
}

TEST_F(AudioDecodeTest, BrokenFilesGiveAnErrorNotAClip) {
  test::WriteBytes(File("garbage.mp3"), std::string(4096, '\x5a'));
  test::WriteBytes(File("empty.wav"), "");
  test::WriteBytes(File("text.ogg"), "this is not a sound file\n");
  test::WriteBytes(
      File("header-only.wav"),
      std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x80\xbb\0\0\0\xee\x02\0\x04\0\x10\0data\0\0\0\0", 44));
  for (const char* name : {"missing.wav", "garbage.mp3", "empty.wav", "text.ogg", "header-only.wav"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(AudioClip::LoadFile(File(name), &error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(AudioClip::LoadFile(File(name)), nullptr) << "the error out-parameter is optional";
  }
}

// Steps the engine until the request is done, in real time at most 10 s.
void StepUntilDone(Engine& engine, const std::shared_ptr<ClipRequest>& r) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A player's own file is named by its tags on the match's screens.
TEST_F(AudioDecodeTest, AFilesTitleAndArtistTagsComeWithItsClip) {
  const Tone tone{44100, 2, 0.5, 440, 0.5};
  struct Case {
    const char* file;
    const char* encoder;
    std::vector<std::pair<std::string, std::string>> tags;
    const char* title;
    const char* artist;
  } cases[] = {
      {"tagged.mp3", "libmp3lame", {{"title", "Đêm Trăng"}, {"artist", "Linh"}}, "Đêm Trăng", "Linh"},
      {"tagged.ogg", "libvorbis", {{"title", "Rain Song"}}, "Rain Song", ""},
      {"plain.mp3", "libmp3lame", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(test::EncodeTone(File(c.file), c.encoder, tone, c.tags));
    auto clip = AudioClip::LoadFile(File(c.file));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->title, c.title);
    EXPECT_EQ(clip->artist, c.artist);
    auto request = AudioClip::LoadFileAsync(File(c.file), AudioClip::LoadWait::WallClock);
    StepUntilDone(*engine, request);
    ASSERT_TRUE(request->clip) << request->error;
    EXPECT_EQ(request->clip->title, c.title);
    EXPECT_EQ(request->clip->artist, c.artist);
  }
}

// A FIFO, a device or a folder given as a song is refused at once: reading
// one blocks (or never ends). On a decode that does block, the FIFO's writer
// end is opened after a while, so this fails instead of hanging.
TEST_F(AudioDecodeTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo(File("fifo.mp3").c_str(), 0600), 0);
  std::filesystem::create_directory(File("folder.mp3"));
  for (const std::string& path : {File("fifo.mp3"), File("folder.mp3"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    auto load = std::async(std::launch::async, [path] {
      std::string error;
      bool ok = AudioClip::LoadFile(path, &error) != nullptr;
      return std::make_pair(ok, error);
    });
    bool blocked = load.wait_for(std::chrono::seconds(3)) != std::future_status::ready;
    if (blocked) {
      int unblock = open(File("fifo.mp3").c_str(), O_WRONLY | O_NONBLOCK);
      if (unblock >= 0) close(unblock);
    }
    auto [ok, error] = load.get();
    EXPECT_FALSE(blocked) << "the read blocked";
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
  }
}

// The player's own file may be slow to read: its load does not hold the
// fixed-clock frames, which run on beside it (keeping pace with the wall
// clock while it lasts) until it arrives.
TEST_F(AudioDecodeTest, AWallClockLoadLetsTheFramesRunOn) {
  test::WriteWav(File("long.wav"), Tone{48000, 2, 60.0});
  auto request = AudioClip::LoadFileAsync(File("long.wav"), AudioClip::LoadWait::WallClock);
  EXPECT_GT(PendingWork::Outstanding(), 0);
  Step();
  EXPECT_FALSE(request->isDone()) << "the frame waited for the decode";
  StepUntilDone(*engine, request);
  ASSERT_TRUE(request->clip) << request->error;
  EXPECT_NEAR(request->clip->length(), 60, 1e-3);
  EXPECT_EQ(PendingWork::Outstanding(), 0);
}

// A song cut short or with broken frames would play out of step with its
// chart: the load fails and says why, instead of giving a shorter clip. A
// long file at the mixer's rate is decoded in pieces; it is judged the same.
TEST_F(AudioDecodeTest, DamagedMp3IsALoadErrorNotAShorterClip) {
  for (const test::Tone tone : {test::Tone{44100, 2, 6.0, 440, 0.5}, test::Tone{48000, 2, 40.0, 440, 0.5}}) {
    SCOPED_TRACE(tone.rate);
    std::string whole = File("whole.mp3");
    ASSERT_TRUE(test::EncodeTone(whole, "libmp3lame", tone));
    std::string bytes;
    {
      std::ifstream in(whole, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 20000u);
    std::string garbled = bytes;
    for (size_t i = garbled.size() / 2; i < garbled.size() / 2 + 3000; ++i) garbled[i] = static_cast<char>(i * 37);
    const struct {
      const char* name;
      std::string content;
    } cases[] = {
        {"first-5000-bytes.mp3", bytes.substr(0, 5000)},
        {"first-half.mp3", bytes.substr(0, bytes.size() / 2)},
        {"garbled-middle.mp3", garbled},
    };
    ASSERT_TRUE(AudioClip::LoadFile(whole)) << "the intact file loads";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      test::WriteBytes(File(c.name), c.content);
      std::string error;
      EXPECT_EQ(AudioClip::LoadFile(File(c.name), &error), nullptr);
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
      auto request = AudioClip::LoadFileAsync(File(c.name));
      for (int i = 0; i < 600 && !request->isDone(); ++i) Step();
      EXPECT_TRUE(request->failed());
      EXPECT_NE(request->error, "");
    }
  }
}

// Pieces decoded on several threads, each started a few frames early, join
// into exactly what one decoder gives: any sample off at a seam would be a
// click in the song.
TEST_F(AudioDecodeTest, AMp3DecodedInPiecesEqualsItDecodedWhole) {
  std::string path = File("long.mp3");
  // 300 Hz: each frame starts at another phase, so a piece that started wrong shows.
  test::Tone tone{48000, 2, 45.0, 300, 0.6};
  ASSERT_TRUE(test::EncodeTone(path, "libmp3lame", tone));
  Samples whole, pieces2, pieces4;
  std::string error;
  ASSERT_TRUE(audio::DecodeFile(path, whole, error, 1)) << error;
  ASSERT_TRUE(audio::DecodeFile(path, pieces2, error, 2)) << error;
  ASSERT_TRUE(audio::DecodeFile(path, pieces4, error, 4)) << error;
  EXPECT_NEAR(static_cast<double>(whole.size()) / 2 / 48000, 45.0, 0.05);
  EXPECT_TRUE(whole == pieces2) << "two pieces";
  EXPECT_TRUE(whole == pieces4) << "four pieces";
}

TEST_F(AudioDecodeTest, PackagedSoundsLoadByPathWithoutExtension) {
  std::string saved = Paths::assetsDir();
  Paths::SetAssetsDir(dir.path());
  ASSERT_TRUE(Files::MakeDirs(File("Audio")));
  test::WriteWav(File("Audio/clickText.wav"), Tone{44100, 1, 0.2});
  test::WriteBytes(File("Audio/broken.ogg"), "not vorbis");

  auto clip = AudioClip::LoadResource("Audio/clickText");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "clickText");
  EXPECT_NEAR(clip->length(), 0.2, 1e-3);

  struct Miss {
    const char* path;
    const char* logged;
  };
  for (Miss m : {Miss{"Audio/none", "Audio resource not found: Audio/none"},
                 Miss{"../Audio/clickText", "Audio resource not found"},
                 Miss{"Audio/broken", "Audio resource could not be decoded: Audio/broken"}}) {
    Log::ClearCaptured();
    EXPECT_EQ(AudioClip::LoadResource(m.path), nullptr) << m.path;
    EXPECT_TRUE(Log::Contains(m.logged, LogLevel::Warning)) << m.path;
  }
  Paths::SetAssetsDir(saved);
}

// A song's track decodes off the main thread: the clip is there at once (by
// name, silent), its samples on the next frame of the fixed clock.
TEST_F(AudioDecodeTest, PackagedSoundDecodedAsyncArrivesOnTheNextFrame) {
  std::string saved = Paths::assetsDir();
  Paths::SetAssetsDir(dir.path());
  ASSERT_TRUE(Files::MakeDirs(File("MusicData")));
  test::WriteWav(File("MusicData/song_Inst.wav"), Tone{44100, 2, 0.5});
  test::WriteBytes(File("MusicData/song_Voices.ogg"), "not vorbis");

  auto inst = AudioClip::LoadResourceAsync("MusicData/song_Inst");
  auto voice = AudioClip::LoadResourceAsync("MusicData/song_Voices");
  ASSERT_TRUE(inst && voice);
  EXPECT_EQ(inst->name, "song_Inst");
  EXPECT_TRUE(inst->loading());
  EXPECT_FALSE(inst->loaded());
  EXPECT_EQ(inst->length(), 0);
  EXPECT_EQ(AudioClip::LoadResourceAsync("MusicData/none"), nullptr);
  Step();
  EXPECT_FALSE(inst->loading());
  EXPECT_TRUE(inst->loaded());
  EXPECT_NEAR(inst->length(), 0.5, 1e-3);
  EXPECT_EQ(inst->loadError(), "");
  EXPECT_FALSE(voice->loading());
  EXPECT_FALSE(voice->loaded());
  EXPECT_NE(voice->loadError(), "");
  Paths::SetAssetsDir(saved);
}

// A stage that names the song's own files asks for them beside the song's
// prefetch: each file decodes once and every asker shares its samples, in
// flight, after it finished while a clip still holds them, and by another path
// to the same file. A file replaced since decodes anew.
TEST_F(AudioDecodeTest, AFileAskedForTwiceDecodesOnce) {
  std::string saved = Paths::assetsDir();
  Paths::SetAssetsDir(dir.path());
  ASSERT_TRUE(Files::MakeDirs(File("MusicData")));
  test::WriteWav(File("MusicData/s_Inst.wav"), Tone{44100, 2, 0.5});

  auto byFile = AudioClip::LoadFileAsync(File("MusicData/s_Inst.wav"));
  auto byName = AudioClip::LoadResourceAsync("MusicData/s_Inst");
  ASSERT_TRUE(byName);
  Step();
  ASSERT_TRUE(byFile->clip && byName->loaded());
  EXPECT_EQ(byFile->clip->pcm().get(), byName->pcm().get()) << "joined while in flight";
  EXPECT_EQ(byFile->clip->name, "s_Inst");

  auto later = AudioClip::LoadFileAsync(File("MusicData/../MusicData/s_Inst.wav"));
  EXPECT_FALSE(later->isDone()) << "a shared result still arrives on a later frame";
  Step();
  ASSERT_TRUE(later->clip);
  EXPECT_EQ(later->clip->pcm().get(), byName->pcm().get()) << "shared while a clip holds it";

  test::WriteWav(File("MusicData/s_Inst.wav"), Tone{44100, 2, 0.25});
  auto replaced = AudioClip::LoadResourceAsync("MusicData/s_Inst");
  Step();
  ASSERT_TRUE(replaced && replaced->loaded());
  EXPECT_NE(replaced->pcm().get(), byName->pcm().get());
  EXPECT_NEAR(replaced->length(), 0.25, 1e-3);
  Paths::SetAssetsDir(saved);
}

TEST_F(AudioDecodeTest, ClipWithUnloadedDataReportsNoLength) {
  auto clip = test::SilentClip(0.5);
  EXPECT_EQ(clip->samples(), 24000);
  clip->UnloadAudioData();
  EXPECT_FALSE(clip->loaded());
  EXPECT_EQ(clip->samples(), 0);
  EXPECT_EQ(clip->length(), 0);
}

TEST_F(AudioDecodeTest, AsyncLoadCompletesOnceOnTheMainThread) {
  test::WriteWav(File("tone.wav"), Tone{44100, 2, 0.5});
  test::WriteBytes(File("garbage.ogg"), std::string(2000, '\x01'));
  struct Case {
    std::string path;
    bool succeeds;
  };
  for (const Case& c :
       {Case{File("tone.wav"), true}, Case{File("nope.mp3"), false}, Case{File("garbage.ogg"), false}}) {
    SCOPED_TRACE(c.path);
    auto request = AudioClip::LoadFileAsync(c.path);
    int calls = 0;
    std::thread::id caller;
    request->completed.Add([&](AsyncOperation&) {
      ++calls;
      caller = std::this_thread::get_id();
    });
    EXPECT_FALSE(request->isDone()) << "callbacks never run inside the load call";
    StepUntilDone(*engine, request);
    ASSERT_TRUE(request->isDone());
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(AudioSystem::Internal::pendingLoads(), 0u);
    if (c.succeeds) {
      ASSERT_TRUE(request->clip);
      EXPECT_EQ(request->error, "");
      EXPECT_NEAR(request->clip->length(), 0.5, 1e-3);
      EXPECT_EQ(request->clip->name, "tone");
    } else {
      EXPECT_FALSE(request->clip);
      EXPECT_TRUE(request->failed());
      EXPECT_NE(request->error, "");
    }
  }
}

TEST_F(AudioDecodeTest, ShutdownWithALoadInFlightDropsItQuietly) {
  test::WriteWav(File("tone.wav"), Tone{48000, 2, 2.0});
  auto request = AudioClip::LoadFileAsync(File("tone.wav"));
  int calls = 0;
  request->completed.Add([&](AsyncOperation&) { ++calls; });
  engine.reset();
  EXPECT_EQ(AudioSystem::Internal::pendingLoads(), 0u);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace nf
