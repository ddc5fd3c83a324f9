/*
 * Checks where LevelData takes a chart from when it is built from a level id and a file name. A
 * list of stage charts comes first, then name.json in the data folder, then Level/name.json in the
 * assets folder. The fixture points the global Paths at a temporary tree, and most charts hold
 * just a song name that tells which source was read. The last test compares this one-step read
 * with Locate, Parse and Finish called in that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "songs/LevelData.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

// Gives each test its own data and assets folders. The Paths settings are global, so the old
// values are kept and put back afterwards.
class ChartSource : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("nf-charts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run of the same test may have left, since a stray file
    // would change which source is found.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets" / "Level");
    oldData = Paths::dataDir();
    oldAssets = Paths::assetsDir();
    Paths::SetDataDir((root / "data").string());
    Paths::SetAssetsDir((root / "assets").string());
  }
  void TearDown() override {
    Paths::SetDataDir(oldData);
    Paths::SetAssetsDir(oldAssets);
    fs::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // chart is read.
  void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  static std::string Named(const char* name) { return std::string(R"({"songName": ")") + name + "\"}"; }

  fs::path root;
  std::string oldData, oldAssets;
};

TEST_F(ChartSource, SourcesInOrder) {
  Write(root / "data" / "song.json", Named("download"));
  Write(root / "assets" / "Level" / "song.json", Named("packaged"));
  std::vector<std::string> stage = {Named("easy"), Named("normal"), Named("hard")};
  std::vector<std::string> none;
  std::vector<std::string> two = {Named("easy"), Named("normal")};

  EXPECT_EQ(LevelData("s", "song", {&stage, 2}).songName, "hard");
  // The file in the data folder wins over the packaged one while both exist.
  EXPECT_EQ(LevelData("s", "song", {&none, 2}).songName, "download");  // an empty list falls through
  // Index 2 is past the end of a list of two. That is an error and does not fall through, although
  // both files are there to be found.
  LevelData beyond("s", "song", {&two, 2});
  EXPECT_FALSE(beyond.ok());
  EXPECT_EQ(beyond.songName, "");
  // Only with the download gone does the packaged chart get its turn.
  fs::remove(root / "data" / "song.json");
  EXPECT_EQ(LevelData("s", "song").songName, "packaged");
  LevelData missing("s", "nothing");
  EXPECT_FALSE(missing.ok());
  // The level id is set even when no chart was found.
  EXPECT_EQ(missing.levelId, "s");
}

TEST_F(ChartSource, UnsafeNamesAndBrokenDownloadsAreErrors) {
  // A parent step, an absolute path, a backslash and an empty name are each refused as file names.
  for (const char* name : {"../song", "/etc/passwd", "a\\b", ""}) EXPECT_FALSE(LevelData("s", name).ok()) << name;
  Write(root / "data" / "bad.json", "");  // exists but holds no chart
  Write(root / "assets" / "Level" / "bad.json", Named("packaged"));
  // A download that exists but is empty counts as found and fails; the good packaged chart is not
  // used in its place.
  EXPECT_FALSE(LevelData("s", "bad").ok());
}

// A bad download and a bad packaged chart are mended differently: the error
// names the text that failed.
TEST_F(ChartSource, ErrorsNameTheChartThatFailed) {
  Write(root / "data" / "down.json", "{oops");
  Write(root / "assets" / "Level" / "pack.json", "[1]");
  // The broken entry is at index 1, and the error names chart 1, so the number in the message
  // counts from zero.
  std::vector<std::string> stage = {"", "{", ""};
  // The charts are read while the table is being built, so the files must be written before it.
  struct Case {
    LevelData chart;
    std::string names;
  } cases[] = {
      {LevelData("s", "down"), "the downloaded chart " + (root / "data" / "down.json").string() + ": not JSON"},
      {LevelData("s", "pack"), "the packaged chart Level/pack: not a JSON object"},
      {LevelData("s", "any", {&stage, 1}), "the stage's chart 1: not JSON"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.chart.error, c.names);
}

TEST_F(ChartSource, AnOversizedDownloadIsRefusedUnread) {
  {
    std::ofstream f(root / "data" / "huge.json");
    f << "{}";
  }
  // Grows the two-byte file to one byte over the limit without writing the content. The scope
  // above has closed the stream first.
  fs::resize_file(root / "data" / "huge.json", kMaxChartBytes + 1);
  LevelData d("s", "huge");
  EXPECT_FALSE(d.ok());
  EXPECT_NE(d.error.find("too large"), std::string::npos) << d.error;
}

// A long chart is parsed on a worker during the match load: the parse logs
// nothing (the log is the main thread's), and once finished the record and
// its log lines are the one-step read's.
TEST_F(ChartSource, AChartReadInStepsParsesOffTheMainThreadAndLogsWhenFinished) {
  Write(
      root / "assets" / "Level" / "good.json",
      R"({"songName":"G","bpm":120,"num_note":1,"track_1":[{"start_time":0,"end_time":9,"speed":1,"notes":[[)"
      R"({"num":1,"note_id":0,"mustHitSection":true,"length":0,"start_time":1,"notes":[{"note_id":0,"start_time":1}]})"
      R"(]]}]})");
  Write(root / "assets" / "Level" / "beatless.json", R"({"songName":"B","bpm":0,"track_1":[]})");
  Write(root / "data" / "broken.json", "{oops");
  struct Case {
    const char* name;
    const char* logged;  // a line the read logs; "" for none
  };
  for (Case c : {Case{"good", ""}, Case{"beatless", "gives no beats"}, Case{"broken", "could not be read"},
                 Case{"missing", "could not be read"}}) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    LevelData whole("s", c.name);
    // Taken now because the log is cleared again below. An empty string stands for a case with no
    // expected line.
    bool wholeLogged = *c.logged && Log::Contains(c.logged);
    LevelData steps = LevelData::Locate("s", c.name);
    // Removes the lines of the one-step read and of Locate, so what is found later comes from
    // Parse or Finish.
    Log::ClearCaptured();
    // The join makes sure the worker is done with the record before Finish and the checks touch
    // it.
    std::thread([&] { steps.Parse(); }).join();
    // A chart that is not there fails (and logs) in Locate, on the main thread.
    const bool found = std::string(c.name) != "missing";
    if (found) {
      EXPECT_FALSE(Log::Contains("Chart")) << "logged from the worker";
    }
    steps.Finish();
    EXPECT_EQ(steps.error, whole.error);
    EXPECT_EQ(steps.numNote, whole.numNote);
    EXPECT_EQ(steps.segments.size(), whole.segments.size());
    EXPECT_EQ(steps.bpm, whole.bpm);
    if (*c.logged) {
      EXPECT_TRUE(wholeLogged);
      // For the missing chart the line was logged by Locate and has just been cleared, so it is
      // not looked for here.
      if (found) {
        EXPECT_TRUE(Log::Contains(c.logged));
      }
    }
  }
}

}  // namespace
}  // namespace nf
