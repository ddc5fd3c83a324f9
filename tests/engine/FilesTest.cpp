/*
 * Checks path joining, file writing, data folder claims and resource lookup against real files in
 * temporary folders. Two tests fork a child and use pipes to agree on timing, because a killed
 * writer or a second claimant needs a process of its own. The resource tests build an asset folder
 * first and then start the engine on it. Paths and the captured log are shared by the whole
 * process, so tests restore the former and clear the latter.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(SafeJoinTest, AcceptsNamesInsideTheFolderOnly) {
  struct Case {
    std::string_view relative;
    bool safe;
  };
  // A .. segment is refused wherever it stands, even in maps/.. which only leads back to the base;
  // names that merely begin or end with dots pass.
  const Case cases[] = {
      {"stage1", true},
      {"maps/stage1", true},
      {"Level/tutorial.json", true},
      {"a/./b", true},
      {"..hidden", true},
      {"name..", true},
      {"tiếng-việt", true},
      {"", false},
      {"..", false},
      {"../prefs.sqlite3", false},
      {"maps/../../etc/passwd", false},
      {"maps/..", false},
      {"/etc/passwd", false},
      {"maps\\..\\x", false},
      {"back\\slash", false},
      {std::string_view("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.relative));
    // Cleared for each case, or the warning of one refusal would satisfy the check for the next.
    Log::ClearCaptured();
    EXPECT_EQ(Paths::IsSafeRelative(c.relative), c.safe);
    auto joined = Paths::SafeJoin("/base", c.relative);
    EXPECT_EQ(joined.has_value(), c.safe);
    if (c.safe) {
      // The name is appended as it stands: a/./b gives /base/a/./b, not /base/a/b.
      EXPECT_EQ(*joined, "/base/" + std::string(c.relative));
    }
    EXPECT_EQ(Log::Contains("Refused unsafe path", LogLevel::Warning), !c.safe);
  }
}

// The app's name picks the default data folder and the variable that moves it.
TEST(FilesTest, AppNameNamesTheDefaultDataFolder) {
  const std::string before = Paths::appName();
  const char* home = std::getenv("HOME");
  // Copied now, because the pointer from getenv may go stale once the environment is changed.
  const std::string savedHome = home ? home : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/someone", 1);
  // Demo gives the folder demo and the variable DEMO_DATA_DIR, which takes precedence over HOME.
  // SetDataDir is called again after the variable is set, so the folder is worked out anew.
  Paths::SetAppName("Demo");
  Paths::SetDataDir("");
  EXPECT_EQ(Paths::dataDir(), "/home/someone/.local/share/demo");
  setenv("DEMO_DATA_DIR", "/tmp/demo-data", 1);
  Paths::SetDataDir("");
  EXPECT_EQ(Paths::dataDir(), "/tmp/demo-data");
  unsetenv("DEMO_DATA_DIR");
  setenv("HOME", savedHome.c_str(), 1);
  // Name and data folder are process-wide, so later tests need them put back.
  Paths::SetAppName(before);
  Paths::SetDataDir(test::ProcessDataDir());
}

TEST(FilesTest, WriteMakesFoldersAndReplacesWholeFile) {
  TempDir dir;
  std::string path = dir / "a/b/c.bin";
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0, 255};
  ASSERT_TRUE(Files::WriteBytes(path, bytes));
  EXPECT_EQ(*Files::ReadBytes(path), bytes);
  ASSERT_TRUE(Files::WriteText(path, "short"));
  EXPECT_EQ(*Files::ReadText(path), "short");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "a/b"), fs::directory_iterator()), 1);

  EXPECT_TRUE(Files::Remove(path));
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_TRUE(Files::Remove(path));  // already gone
  EXPECT_FALSE(Files::ReadText(path).has_value());
  EXPECT_FALSE(Files::ReadText(dir.path()).has_value());  // a folder is no file
}

TEST(FilesTest, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  // The target is a non-empty folder, which no rename can replace.
  ASSERT_TRUE(Files::WriteText(dir / "target/inner", "old"));
  Log::ClearCaptured();
  EXPECT_FALSE(Files::WriteText(dir / "target", "new"));
  EXPECT_TRUE(Log::Contains("Cannot write", LogLevel::Error));
  EXPECT_EQ(*Files::ReadText(dir / "target/inner"), "old");
  // Only the target folder is left, so the failed write leaves no temporary file either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A write that does not arrive is a failure: a full device, a folder that
// must already be there. A device is written in place, never replaced.
TEST(FilesTest, AWriteThatDoesNotArriveFails) {
  TempDir dir;
  struct Case {
    std::string path;
    Files::Folders folders;
    bool ok;
  } cases[] = {
      {"/dev/full", Files::Folders::MustExist, false},           {"/dev/null", Files::Folders::MustExist, true},
      {dir / "missing/a.png", Files::Folders::MustExist, false}, {dir / "a.png", Files::Folders::MustExist, true},
      {dir / "made/a.png", Files::Folders::Make, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Log::ClearCaptured();
    EXPECT_EQ(Files::WriteText(c.path, std::string(100000, 'x'), c.folders), c.ok);
    EXPECT_EQ(Log::Contains("Cannot write", LogLevel::Error), !c.ok);
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // Still devices: a rename over the path would have put a regular file there.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A child rewrites one file over and over with two contents of different
// length; killed at any moment, the file holds one of them whole.
TEST(FilesTest, KilledWriterLeavesOldOrNewContentWhole) {
  TempDir dir;
  const std::string path = dir / "save.json";
  // The lengths differ, so a rewrite in place would show as a wrong size or a mix of letters. The
  // first rewrite (i = 0) puts b over the initial a.
  const std::string a(300000, 'a'), b(200000, 'b');
  ASSERT_TRUE(Files::WriteText(path, a));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    // The child must not return into the test runner. It loops until killed and leaves with _exit
    // on a pipe error, which skips the destructors that would remove the parent's folder.
    for (int i = 0;; ++i) {
      Files::WriteText(path, i % 2 ? a : b);
      char c = 1;
      if (::write(fds[1], &c, 1) != 1) ::_exit(2);
    }
  }
  ::close(fds[1]);
  char c;
  // Each byte stands for one finished rewrite, so the kill comes after at least five. The parent
  // has closed its own write end; if the child dies early, read returns 0 and the test fails
  // instead of hanging.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(fds[0]);
  auto text = Files::ReadText(path);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(*text == a || *text == b) << "torn file of " << text->size() << " bytes";
}

// One process a data folder: another process asking for it is told who has
// it, this one asking again (by any name of the folder) keeps it, and the
// folder is free once its holder is gone, however it ended.
TEST(FilesTest, ADataFolderIsClaimedByOneProcessAtATime) {
  TempDir dir;
  const std::string folder = dir / "data";
  // ready carries the child's result to the parent; release holds the child, and so its claim,
  // until the parent has seen InUse.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Paths::SetDataDir(folder);
    char c = Paths::ClaimDataDir() == Paths::Claim::Held ? 1 : 0;
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    if (::read(release[0], &c, 1) < 0) ::_exit(3);
    ::kill(::getpid(), SIGKILL);  // no clean-up of any kind
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  Paths::SetDataDir(folder);
  long holder = 0;
  EXPECT_EQ(Paths::ClaimDataDir(&holder), Paths::Claim::InUse);
  EXPECT_EQ(holder, child);
  ASSERT_EQ(::write(release[1], &c, 1), 1);
  ::waitpid(child, nullptr, 0);

  // waitpid has returned, so the child is surely gone and its claim with it.
  EXPECT_EQ(Paths::ClaimDataDir(), Paths::Claim::Held);
  Paths::SetDataDir(folder + "/../data/");
  EXPECT_EQ(Paths::ClaimDataDir(), Paths::Claim::Held) << "the same folder by another name";
  Paths::SetDataDir(test::ProcessDataDir());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

class ResourcesTest : public test::EngineTest {
 protected:
  // The files and config.assetsDir must be in place before the base SetUp runs. The log is cleared
  // last, so messages from start-up do not count in tests that demand an empty log or an exact
  // number of entries.
  void SetUp() override {
    Files::WriteText(assets / "Level/tutorial.json", "{\"bpm\":120}");
    Files::WriteText(assets / "Level/tutorial.txt", "shadowed");
    Files::WriteText(assets / "maps/plain", "no extension");
    Files::WriteText(assets / "Audio/confirmMenu.mp3", "ID3");
    Files::MakeDirs(assets / "folder.json");  // a folder never resolves
    config.assetsDir = assets.path();
    EngineTest::SetUp();
    Log::ClearCaptured();
  }
  TempDir assets;
};

TEST_F(ResourcesTest, ResolvesExactNameThenExtensionsInOrder) {
  // Level/tutorial matches no file exactly, so extensions are tried and .json beats .txt. The
  // shadowed file stays reachable by its full name.
  EXPECT_EQ(Resources::Resolve("Level/tutorial"), assets / "Level/tutorial.json");
  EXPECT_EQ(Resources::Resolve("Level/tutorial.txt"), assets / "Level/tutorial.txt");
  EXPECT_EQ(Resources::Resolve("maps/plain"), assets / "maps/plain");
  EXPECT_EQ(Resources::Resolve("Audio/confirmMenu"), assets / "Audio/confirmMenu.mp3");
  EXPECT_EQ(Resources::Resolve("folder"), "");
  EXPECT_EQ(Resources::Resolve("Level/none"), "");
  EXPECT_EQ(Resources::Resolve("../outside"), "");
  // Resolve reports a miss, even a refused name, only by its result; the Load calls are the ones
  // that log.
  EXPECT_TRUE(Log::Captured().empty());
}

// A mounted download is searched after the packaged assets, which win a
// name both hold, and only while it stays mounted.
TEST_F(ResourcesTest, MountedFoldersAreSearchedAfterTheAssets) {
  TempDir pack;
  Files::WriteText(pack / "maps/extra.json", "{}");
  Files::WriteText(pack / "Level/tutorial.json", "from the pack");
  EXPECT_EQ(Resources::Resolve("maps/extra"), "");
  Paths::MountAssetFolder(pack.path());
  // Mounting a folder twice keeps one entry: two roots in all, assets and pack, and a single
  // unmount takes it out.
  Paths::MountAssetFolder(pack.path());
  EXPECT_EQ(Paths::assetRoots().size(), 2u);
  EXPECT_EQ(Resources::Resolve("maps/extra"), pack / "maps/extra.json");
  EXPECT_EQ(Resources::LoadText("Level/tutorial"), "{\"bpm\":120}");
  EXPECT_EQ(Resources::Resolve("../outside"), "");
  Paths::UnmountAssetFolder(pack.path());
  EXPECT_EQ(Resources::Resolve("maps/extra"), "");
}

TEST_F(ResourcesTest, LoadsTextAndBytesAndLogsMissingOnce) {
  EXPECT_EQ(Resources::LoadText("Level/tutorial"), "{\"bpm\":120}");
  EXPECT_EQ(Resources::LoadBytes("Audio/confirmMenu"), (std::vector<std::uint8_t>{'I', 'D', '3'}));
  EXPECT_FALSE(Resources::LoadText("maps/missing").has_value());
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text, "Resource not found: maps/missing");
  Log::ClearCaptured();
  EXPECT_FALSE(Resources::LoadBytes("../../etc/passwd").has_value());
  EXPECT_EQ(Log::Captured().size(), 1u);
}

TEST_F(ResourcesTest, AsyncLoadFinishesOnALaterFrame) {
  auto found = Resources::LoadTextAsync("Level/tutorial");
  auto missing = Resources::LoadTextAsync("Level/none");
  int completions = 0;
  // The load stays open until Step, so a callback added after the call still catches its
  // completion.
  found->completed.Add([&](AsyncOperation&) { ++completions; });
  EXPECT_FALSE(found->isDone());
  EXPECT_EQ(found->progress(), 0);
  Step();
  ASSERT_TRUE(found->isDone());
  EXPECT_EQ(found->progress(), 1);
  EXPECT_EQ(found->text, "{\"bpm\":120}");
  EXPECT_EQ(completions, 1);
  // A miss also finishes the operation; callers tell it by the text having no value.
  ASSERT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->text.has_value());
  EXPECT_TRUE(Log::Contains("Resource not found: Level/none"));
}

}  // namespace
}  // namespace nf
