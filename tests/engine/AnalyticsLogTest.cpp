/*
 * Checks the engine's records in memory and on disk: analytics events, the log file with its
 * rotation, and what happens when the data folder cannot be made. Analytics calls go into a list
 * the tests can read and, with a writable folder, into analytics.jsonl in the same order. The
 * rotation test works without the engine fixture and points the shared Log at a file of its own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/Files.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class AnalyticsLogTest : public test::EngineTest {};

using test::EngineTest;
using test::TempDir;

// A missing file reads as empty text and so gives no lines; a blank or broken line makes parse
// throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(Files::ReadText(path).value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST_F(AnalyticsLogTest, AnalyticsEventsAreRecordedAndAppendedAsJsonLines) {
  Analytics::DesignEvent("Ads:ShowAds:NotMain");
  Analytics::DesignEvent("Song:Score", 1250.5);
  Analytics::ProgressionEvent("Complete", "week1:song2", 98000);
  Analytics::ProgressionEvent("Start", "week1:song2");
  Analytics::ProgressionEvent("Finished", "week1:song2");  // not a status
  Analytics::ResourceEvent("Sink", "coin", 50, "revive", "song2");
  Analytics::AdEvent("Show", "Interstitial", "net", "main");

  const auto& rec = Analytics::Recorded();
  // Seven calls leave six records: the 'Finished' one is refused with a warning, so the Sink event
  // is rec[4] and the ad event rec[5].
  ASSERT_EQ(rec.size(), 6u);
  EXPECT_TRUE(Log::Contains("'Finished' is not Start, Complete or Fail", LogLevel::Warning));
  EXPECT_EQ(rec[0]["kind"], "design");
  EXPECT_FALSE(rec[0].contains("value"));
  EXPECT_EQ(rec[1]["value"], 1250.5);
  EXPECT_EQ(rec[2]["status"], "Complete");
  EXPECT_EQ(rec[2]["score"], 98000);
  EXPECT_FALSE(rec[3].contains("score"));
  EXPECT_EQ(rec[4]["currency"], "coin");
  EXPECT_EQ(rec[4]["amount"], 50.0);
  EXPECT_EQ(rec[5]["placement"], "main");

  auto lines = ReadLines(dataDir->path() + "/analytics.jsonl");
  ASSERT_EQ(lines.size(), rec.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], rec[i]);
}

TEST_F(AnalyticsLogTest, LogFileIsOpenedInDataFolder) {
  Log::Info("a line for the file");
  auto text = Files::ReadText(dataDir->path() + "/logs/notefall.log");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("[info] a line for the file"), std::string::npos);
}

// The log never grows past four files of about its cap, at a start that
// finds it full or in the middle of a run, and the newest lines stay newest.
TEST(LogFileTest, RotatesUnderItsCapKeepingThreeOlderFiles) {
  TempDir dir;
  const std::string path = dir / "game.log";
  ASSERT_TRUE(Files::WriteText(path, std::string(1500, 'o') + "\n"));  // a full file from an earlier run
  Log::SetFile(path, 1000);
  EXPECT_TRUE(Files::Exists(path + ".1")) << "rotated at the start";
  // The messages come to about 14,000 characters, far more than four files of 1000 bytes hold, so
  // the oldest files must be dropped on the way.
  for (int i = 0; i < 300; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
  Log::SetFile("");
  size_t total = 0;
  for (const std::string& name : {path, path + ".1", path + ".2", path + ".3"}) {
    auto text = Files::ReadText(name);
    ASSERT_TRUE(text.has_value()) << name;
    // The spare 60 bytes let one line run over the cap. The 1501-byte file from the start would
    // fail here, so this also shows that it was pushed out.
    EXPECT_LE(text->size(), 1000u + 60u) << name;
    total += text->size();
  }
  EXPECT_FALSE(Files::Exists(path + ".4"));
  EXPECT_LE(total, 4u * 1060u);
  EXPECT_NE(Files::ReadText(path)->find("line 299"), std::string::npos);
  EXPECT_EQ(Files::ReadText(path + ".1")->find("line 299"), std::string::npos);
}

class UnwritableDataTest : public EngineTest {
 protected:
  void SetUp() override {
    // A path below a regular file can never be created, even by root.
    Files::WriteText(blocker / "file", "x");
    // Has to be set before the base SetUp, or the fixture would not start with this folder.
    config.dataDir = blocker / "file/notefall";
    EngineTest::SetUp();
  }
  TempDir blocker;
};

TEST_F(UnwritableDataTest, GameGoesOnWithOneLogLineAndPrefsInMemory) {
  int warnings = 0;
  for (const LogLine& l : Log::Captured()) warnings += l.level >= LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Log::Contains("is not writable", LogLevel::Warning));

  Prefs::SetInt("k", 5);
  EXPECT_EQ(Prefs::GetInt("k"), 5);
  EXPECT_EQ(Prefs::file(), "");
  Analytics::DesignEvent("x");
  EXPECT_EQ(Analytics::Recorded().size(), 1u);
  Step(3);
  // Takes the whole log's count away from the earlier one: 1 - 1 = 0, while one new warning would
  // leave -1.
  for (const LogLine& l : Log::Captured()) warnings -= l.level >= LogLevel::Warning;
  EXPECT_EQ(warnings, 0) << "no further warnings while the game runs";
}

}  // namespace
}  // namespace nf
