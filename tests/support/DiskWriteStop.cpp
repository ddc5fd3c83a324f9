/*
 * Checks that a change to the preferences leaves the old state or the new one when its process
 * ends at a disk write. CheckStoppedAtEveryWrite records both states, then calls RunStopped with a
 * rising n. Each call resets the file, closes it and forks a child, which registers a SQLite VFS
 * wrapping the default one, opens the file through it and sets writesLeft for CountWrite to count
 * down. The child's exit code says whether it was stopped. When RunStopped returns a value, the
 * preferences are open for the caller to read and close.
 */
#include "support/DiskWriteStop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/store/Prefs.h"

namespace nf::test {
namespace {

constexpr int kStoppedCode = 86;

// Disk writes left before the stop; 0 means not armed.
int writesLeft = 0;

void CountWrite() {
  // Runs before the real operation: with writesLeft at 3, two go through and the third ends the
  // process undone. _exit skips destructors and exit handlers, so SQLite cannot roll back or tidy
  // up. Data already written stays with the operating system, as after a kill but not a power cut.
  if (writesLeft > 0 && --writesLeft == 0) ::_exit(kStoppedCode);
}

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;

// Our file wraps the real one, which lives right after it in memory.
struct ShimFile {
  sqlite3_file base;
  // Valid only because Install enlarges szOsFile, so SQLite allocates room for both structures.
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* Of(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Inner(sqlite3_file* f) { return Of(f)->inner(); }

// The wrappers pass Inner(f) because the real methods expect their own file structure. Those that
// do not call CountWrite leave n unaffected.
int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Inner(f)->pMethods->xRead(Inner(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  CountWrite();
  return Inner(f)->pMethods->xWrite(Inner(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  CountWrite();
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  CountWrite();
  return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), at, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), at, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_file* inner = Of(f)->inner();
  // Zeroed so that pMethods reads as null if xOpen fails before setting it.
  std::memset(inner, 0, static_cast<size_t>(real->szOsFile));
  int rc = real->xOpen(real, name, inner, flags, outFlags);
  if (!inner->pMethods) {
    // SQLite calls xClose after a failed open only when pMethods is set, so null keeps Close away
    // from an inner file without methods.
    f->pMethods = nullptr;
    return rc;
  }
  // SQLite checks iVersion before using the shared-memory (2) and fetch (3) methods, so the
  // wrapper must not claim more than the inner file offers.
  methods.iVersion = inner->pMethods->iVersion;
  f->pMethods = &methods;
  return rc;
}

// Deleting the journal is the commit of a rollback-journal transaction.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // A stop here leaves the journal on disk, and the next open rolls the change back from it.
  CountWrite();
  return real->xDelete(real, name, syncDir);
}

void Install() {
  // Looked up before registering; afterwards the default is the shim, and its calls would come
  // back to itself.
  real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "stop-at-write";
  shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
  shim.xOpen = Open;
  shim.xDelete = Delete;
  shim.pNext = nullptr;
  methods = {};
  methods.xClose = Close;
  methods.xRead = Read;
  methods.xWrite = Write;
  methods.xTruncate = Truncate;
  methods.xSync = Sync;
  methods.xFileSize = FileSize;
  methods.xLock = Lock;
  methods.xUnlock = Unlock;
  methods.xCheckReservedLock = CheckReservedLock;
  methods.xFileControl = FileControl;
  methods.xSectorSize = SectorSize;
  methods.xDeviceCharacteristics = DeviceCharacteristics;
  methods.xShmMap = ShmMap;
  methods.xShmLock = ShmLock;
  methods.xShmBarrier = ShmBarrier;
  methods.xShmUnmap = ShmUnmap;
  methods.xFetch = Fetch;
  methods.xUnfetch = Unfetch;
  // The 1 makes the shim the default VFS, so this must run before the child opens the preferences.
  sqlite3_vfs_register(&shim, 1);
}

// The child's exit code, or -1 when it had to be killed.
int Wait(pid_t child, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    // A child ended by a signal gives -1 too.
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs the change in a child stopped before its n-th disk write (0: never);
// true when the change got through.
std::optional<bool> RunStopped(const std::string& file, const StoppedChange& c, int n) {
  if (!Prefs::Open(file)) {
    ADD_FAILURE() << "cannot open " << file;
    return std::nullopt;
  }
  c.reset();
  // A SQLite connection must not be carried across a fork, so the child opens its own.
  Prefs::Close();
  pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return std::nullopt;
  }
  if (child == 0) {
    Install();
    if (!Prefs::Open(file)) ::_exit(3);
    // Set after the open, so writes made by opening are not counted; those made by Close below
    // are.
    writesLeft = n;
    c.change();
    Prefs::Close();
    ::_exit(0);
  }
  int code = Wait(child, 30);
  // A crash, a timeout or the 3 of a failed open is an error, not a stop.
  if (code != 0 && code != kStoppedCode) {
    ADD_FAILURE() << "the change stopped at write " << n << " ended with " << code;
    return std::nullopt;
  }
  if (!Prefs::Open(file)) {
    ADD_FAILURE() << "the file did not open after a stop at write " << n;
    return std::nullopt;
  }
  return code == 0;
}

std::string Join(const SavedState& s) {
  std::string out;
  // The values 3 and an empty text become [3][], so empty ones stay visible in a message.
  for (const auto& v : s) out += "[" + v + "]";
  return out;
}

}  // namespace

int CheckStoppedAtEveryWrite(const std::string& file, const StoppedChange& c) {
  if (!Prefs::Open(file)) {
    ADD_FAILURE() << "cannot open " << file;
    return -1;
  }
  c.reset();
  SavedState before = c.read();
  Prefs::Close();
  if (RunStopped(file, c, 0) != true) return -1;
  SavedState after = c.read();
  Prefs::Close();
  EXPECT_NE(before, after) << "the change changes nothing";
  for (int n = 1; n < 100000; ++n) {
    std::optional<bool> finished = RunStopped(file, c, n);
    if (!finished) return -1;
    SavedState found = c.read();
    if (*finished) {
      EXPECT_EQ(found, after);
      Prefs::Close();
      // For a change of five writes, n = 1 to 5 are stopped and n = 6 gets through with one count
      // left, giving 5.
      return n - 1;
    }
    EXPECT_TRUE(found == before || found == after) << "stopped before write " << n << ": " << Join(found) << "; before "
                                                   << Join(before) << ", after " << Join(after);
    // Runs in the parent on the reopened file; the next round's reset undoes it.
    if (found == before && c.again) {
      c.again();
      EXPECT_EQ(c.read(), after) << "done again after a stop before write " << n;
    }
    Prefs::Close();
  }
  return -1;
}

}  // namespace nf::test
