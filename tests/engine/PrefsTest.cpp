/*
 * Exercises the preference store through its static calls, backed by an SQLite file in a temporary
 * folder. Most tests write values, close and reopen the store, and then check what came back from
 * disk rather than from memory. The store is one process-wide state, so the fixture opens it
 * before a test body and closes it after. A second, direct SQLite connection serves as the outside
 * observer: it reads what has been committed, or holds an exclusive transaction so that writes
 * fail while the game still reads its own values. Other tests kill a writing process, plant
 * damaged files, or let the engine choose the folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/store/Prefs.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The captured log outlives a single test, so it is emptied here; otherwise a message left by
    // an earlier test could satisfy or spoil a Log::Contains check.
    Log::ClearCaptured();
    // This limits the console but not the capture: the corrupt-file test still finds its Warning
    // in the captured log.
    Log::SetConsoleLevel(LogLevel::Error);
    file = dir / "prefs.sqlite3";
    ASSERT_TRUE(Prefs::Open(file));
  }
  // TearDown runs before the fixture's members are destroyed, so the store is closed while dir
  // still exists.
  void TearDown() override { Prefs::Close(); }
  // Makes the reads that follow depend on the file. Closing also flushes changes that an earlier
  // failed write left pending. A failed ASSERT here leaves just this helper; the calling test
  // carries on.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
  }
  // Bare file names, in whatever order the directory iterator yields them.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    return names;
  }

  TempDir dir;
  std::string file;
};

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveReopening) {
  // The explicit length keeps all 7 characters (3 + the null + 3). Without it the string would end
  // at the null and become "nul", the key that is expected to be absent below.
  const std::string nulKey("nul\0key", 7);
  // Larger than the biggest page SQLite allows (65536 bytes), so the value has to spill over
  // several pages.
  const std::string bigText(100000, 'x');
  Prefs::SetInt("min", INT_MIN);
  Prefs::SetInt("max", INT_MAX);
  Prefs::SetFloat("pi", 3.14159274f);
  Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
  // SQLite turns a NaN bound as a double into NULL, so NaN takes a path ordinary floats do not and
  // needs its own check.
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetString("vi", "Tiếng Việt");
  Prefs::SetString("empty", "");
  Prefs::SetString("big", bigText);
  Prefs::SetString(nulKey, std::string("a\0b", 3));
  // Keys are data, never SQL.
  Prefs::SetInt("x'); DROP TABLE prefs; --", 7);
  Reopen();

  EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(Prefs::GetFloat("pi"), 3.14159274f);
  EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
  EXPECT_EQ(Prefs::GetString("vi"), "Tiếng Việt");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "def"), "");
  EXPECT_EQ(Prefs::GetString("big"), bigText);
  EXPECT_EQ(Prefs::GetString(nulKey), std::string("a\0b", 3));
  EXPECT_FALSE(Prefs::HasKey("nul"));
  EXPECT_EQ(Prefs::GetInt("x'); DROP TABLE prefs; --"), 7);
}

TEST_F(PrefsTest, MissingOrOtherTypedKeysGiveTheDefault) {
  Prefs::SetInt("n", 5);
  Prefs::SetString("s", "text");
  EXPECT_EQ(Prefs::GetInt("absent", 42), 42);
  // Types are not converted: the key holds the int 5, yet a float read gives the default 1.5, not
  // 5.0.
  EXPECT_EQ(Prefs::GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("n", "def"), "def");
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  // Setting another type replaces the key's type.
  Prefs::SetFloat("n", 2.5f);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("n"), 2.5f);
}

TEST_F(PrefsTest, DeletesArePersisted) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  Prefs::DeleteKey("a");
  // Deleting a key that does not exist must neither fail nor disturb the others.
  Prefs::DeleteKey("never-set");
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  // Set after the clear, so the order of the two must hold on disk as well: a clear applied late
  // would wipe this key.
  Prefs::SetInt("after", 4);
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("after"), 4);
}

// Every write waits for the disk, so one that changes nothing is skipped; a
// new key is always written, whatever its value.
TEST_F(PrefsTest, AValueAlreadyStoredIsNotWrittenAgain) {
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("name", "Linh");
  Prefs::SetInt("zero", 0);
  Prefs::SetString("blank", "");
  // With a rollback journal, a commit also changes a counter in SQLite's file header, so even
  // rewriting an equal value would show up in a comparison of the raw bytes.
  auto before = Files::ReadBytes(file);
  ASSERT_TRUE(before);
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("name", "Linh");
  Prefs::SetInt("zero", 0);
  Prefs::SetString("blank", "");
  EXPECT_EQ(Files::ReadBytes(file), before) << "the file was written for values it already held";
  Prefs::SetInt("volume", 0);  // same key, another type: a change
  EXPECT_NE(Files::ReadBytes(file), before);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("volume", 9), 0);
  // Values like 0 are easily mistaken for "unchanged" on a key's first write; HasKey after
  // reopening shows that the row was really created.
  EXPECT_TRUE(Prefs::HasKey("zero"));
  EXPECT_TRUE(Prefs::HasKey("blank"));
}

// A batch's changes are seen by the game at once and by the file only when
// the outermost batch ends, all together; one that cannot be written is
// caught up like a single failed write.
TEST_F(PrefsTest, ABatchReachesTheFileWholeWhenItEnds) {
  Prefs::SetInt("gone", 1);
  Prefs::SetInt("kept", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Reads through the second connection, so it sees committed data and nothing of the store's
  // memory. -1 stands for "no such row", which works because no key checked here holds -1.
  // Finalizing the statement ends the read and releases its lock, so the store's next write is not
  // held up.
  auto onDisk = [&](const char* key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(other, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
  };
  {
    // A batch lasts as long as its object: the closing brace ends it. The inner one below ends
    // first and must not write, which the onDisk checks before the outer brace confirm.
    Prefs::Batch outer;
    Prefs::SetInt("a", 1);
    {
      Prefs::Batch inner;
      Prefs::SetInt("b", 2);
      Prefs::DeleteKey("gone");
    }
    // Second value for the same key within the batch; the file must end up with 3, and the 1 is
    // never seen there.
    Prefs::SetInt("a", 3);
    EXPECT_EQ(Prefs::GetInt("a"), 3);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(onDisk("a"), -1);
    EXPECT_EQ(onDisk("b"), -1) << "an inner batch joins the outer one";
    EXPECT_EQ(onDisk("gone"), 1);
  }
  EXPECT_EQ(onDisk("a"), 3);
  EXPECT_EQ(onDisk("b"), 2);
  EXPECT_EQ(onDisk("gone"), -1);
  EXPECT_EQ(onDisk("kept"), 1);

  {
    // DeleteAll followed by a set inside one batch must keep that order: the old rows go, and
    // "fresh" stays.
    Prefs::Batch clear;
    Prefs::DeleteAll();
    Prefs::SetInt("fresh", 5);
  }
  EXPECT_EQ(onDisk("a"), -1);
  EXPECT_EQ(onDisk("fresh"), 5);

  // EXCLUSIVE takes the lock at once instead of at the first write, so the batch below is certain
  // to meet a locked file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::ClearCaptured();
  {
    Prefs::Batch locked;
    Prefs::SetInt("x", 1);
    Prefs::SetInt("y", 2);
  }
  EXPECT_TRUE(Log::Contains("Cannot save preferences (2 changes): database is locked", LogLevel::Error));
  EXPECT_EQ(Prefs::GetInt("y"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The lock has to be released before this call, since it is the retry that carries x and y to
  // the file.
  Prefs::Save();
  Reopen();
  EXPECT_EQ(Prefs::GetInt("x"), 1);
  EXPECT_EQ(Prefs::GetInt("y"), 2);
  EXPECT_EQ(Prefs::GetInt("fresh"), 5);
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNoFile) {
  Prefs::Close();
  // SetUp already created this file, so it is removed, with the store closed, before the folder is
  // expected to stay empty.
  fs::remove(file);
  Prefs::UseMemoryOnly();
  Prefs::SetInt("k", 9);
  EXPECT_EQ(Prefs::GetInt("k"), 9);
  EXPECT_EQ(Prefs::file(), "");
  EXPECT_TRUE(FilesInDir().empty());
}

// The child writes a counter as fast as it can and reports each value once
// Set returned; the parent kills it mid-stream. Every reported value must be
// on disk, and the file must open cleanly.
TEST_F(PrefsTest, WritesSurviveSigkillRightAfterTheyReturn) {
  // An SQLite connection must not be carried across fork, so the store is closed first and the
  // child opens its own.
  Prefs::Close();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    // _exit skips the exit handlers and test reporting that the child inherited from the parent. A
    // child ending this way also fails the WIFSIGNALED check below.
    if (!Prefs::Open(file)) ::_exit(3);
    Prefs::SetString("name", "before the kill");
    for (int i = 1;; ++i) {
      Prefs::SetInt("counter", i);
      if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(4);
    }
  }
  ::close(pipeFds[1]);
  int last = 0;
  // Twenty reports show that the child is well into its loop. The parent has closed its own write
  // end, so a child that dies early causes a short read here instead of a hang.
  for (int received = 0; received < 20; ++received)
    ASSERT_EQ(::read(pipeFds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reports still in the pipe count too: the child kept writing while we read.
  for (int more = 0; ::read(pipeFds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);) last = more;
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  // The kill may have left a half-finished transaction; SQLite rolls it back from its journal when
  // the file is next used, and that must not be taken for corruption.
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_FALSE(Log::Contains("corrupt"));
  EXPECT_EQ(Prefs::GetString("name"), "before the kill");
  // The child may have committed one more write before the signal landed.
  EXPECT_GE(Prefs::GetInt("counter"), last);
  // The child stores a value before reporting it, so the disk can be one ahead: killed between
  // storing 58 and reporting it, last is 57 and the counter 58.
  EXPECT_LE(Prefs::GetInt("counter"), last + 1);
}

struct CorruptCase {
  const char* name;
  std::string content;
};

// Builds a perfectly valid SQLite file whose prefs table has the wrong columns, so the fault shows
// up in the schema and not in the file format. The database is closed before its bytes are read.
std::string ForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (something_else TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return *Files::ReadText(path);
}

// Fills a real store through Prefs itself, so the caller must have closed the shared store
// beforehand; it is closed again on return. The 200 values of 100 characters come to 20,000 bytes,
// enough to reach well past the first 4096.
std::string DamagedDatabase(const std::string& path) {
  Prefs::Open(path);
  for (int i = 0; i < 200; ++i) Prefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
  Prefs::Close();
  std::string bytes = *Files::ReadText(path);
  // Keep the header page, scribble over the rest.
  if (bytes.size() <= 4096) return bytes;
  // SQLite's first page also holds the schema, so the file still looks like a proper store and the
  // damage lies in the pages behind it.
  std::string tail(bytes.size() - 4096, '\0');
  for (size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>((i + 4096) * 7);
  return bytes.substr(0, 4096) + tail;
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  Prefs::Close();
  TempDir scratch;
  const std::vector<CorruptCase> cases = {
      {"garbage", "this is not a database at all, just text"},
      {"header only", std::string("SQLite format 3\0", 16) + std::string(2000, '\x55')},
      {"foreign table", ForeignDatabase(scratch / "foreign.db")},
      {"damaged pages", DamagedDatabase(scratch / "damaged.db")},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::Close();
    // Also removes the file set aside by the previous case, which the search below could otherwise
    // pick up.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    ASSERT_TRUE(Files::WriteText(file, c.content));
    Log::ClearCaptured();

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(Log::Contains("is corrupt", LogLevel::Warning));
    Prefs::SetInt("fresh", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);

    std::string aside;
    for (const std::string& n : FilesInDir())
      if (n.starts_with("prefs.sqlite3.corrupt-") && !n.ends_with("-journal")) aside = n;
    ASSERT_FALSE(aside.empty());
    // The old file must be kept byte for byte, so the failed attempt to open it may not have
    // altered it.
    EXPECT_EQ(*Files::ReadText(dir / aside), c.content);
  }
}

// Another connection holds the write lock, so the write fails (after the
// busy wait). The game keeps reading what it wrote, and the value reaches
// the file by whichever comes next: a Save, another write, or closing.
TEST_F(PrefsTest, FailedWriteIsLoggedAndCaughtUpLater) {
  struct Case {
    const char* name;
    void (*catchUp)();
  };
  const Case cases[] = {
      {"save", [] { Prefs::Save(); }},
      {"next write", [] { Prefs::SetInt("next", 3); }},
      {"close", [] { Prefs::Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    // Clears what the previous case left. Otherwise "late" would already hold 2, the write would
    // be skipped as unchanged, and no error would be logged.
    Prefs::DeleteAll();
    Prefs::SetInt("kept", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::ClearCaptured();

    Prefs::SetInt("late", 2);
    Prefs::DeleteKey("kept");
    EXPECT_TRUE(Log::Contains("Cannot save preferences", LogLevel::Error));
    EXPECT_EQ(Prefs::GetInt("late"), 2);
    EXPECT_FALSE(Prefs::HasKey("kept"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // For the "close" case the store is already closed when Reopen closes it again, so Close has
    // to accept being called twice.
    c.catchUp();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("kept"));
    EXPECT_EQ(Prefs::GetInt("late"), 2);
  }
}

// Every failed write names SQLite's own reason, the catch-up writes after the
// first failure included (not the rollback's "not an error").
TEST_F(PrefsTest, EveryFailedWriteReportsTheRealCause) {
  Reopen();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::ClearCaptured();
  Prefs::SetInt("a", 1);  // the plain write fails
  Prefs::SetInt("b", 2);  // then the catch-up rewrite
  Prefs::DeleteKey("a");
  Prefs::Save();
  int failures = 0;
  for (const auto& line : Log::Captured()) {
    if (line.text.find("Cannot save preferences") == std::string::npos) continue;
    ++failures;
    EXPECT_NE(line.text.find("database is locked"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("not an error"), std::string::npos) << line.text;
    // SQLite gives this message when asked to roll back with no transaction open; it would hide
    // the real cause.
    EXPECT_EQ(line.text.find("cannot rollback"), std::string::npos) << line.text;
  }
  // One line per attempt: setting a, setting b, deleting a, and Save.
  EXPECT_EQ(failures, 4);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("b"), 2);
}

class PrefsInEngineTest : public test::EngineTest {};

TEST_F(PrefsInEngineTest, OpensPrefsFileInDataFolderOnFirstUse) {
  // No Open call comes first: this write is what opens the store.
  Prefs::SetInt("k", 3);
  EXPECT_EQ(Prefs::file(), dataDir->path() + "/prefs.sqlite3");
  EXPECT_TRUE(Files::Exists(dataDir->path() + "/prefs.sqlite3"));

  // A new data folder is a new store.
  TempDir other;
  // The next call notices the new folder and switches stores; setting the old folder again brings
  // back its file with k still 3.
  Paths::SetDataDir(other.path());
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_EQ(Prefs::file(), other.path() + "/prefs.sqlite3");
  Paths::SetDataDir(dataDir->path());
  EXPECT_EQ(Prefs::GetInt("k"), 3);
  Prefs::Close();
}

}  // namespace
}  // namespace nf
