/*
 * Works out where the program keeps its data and assets, and reads and writes files. The folders
 * are held in one static state: each is derived from the environment on first use and kept until a
 * setter changes it. The defaults depend on the app name, so SetAppName has to come before the
 * first call that asks for a folder. File errors come back as return values, and a regular file is
 * replaced by renaming a finished temporary file over it.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"

namespace nf {
namespace fs = std::filesystem;
namespace {

// While dataSet or assetsSet is false, the next read works out the default. dataUsable is assumed
// true until PrepareDataDir has tried the folder. generation rises with each SetDataDir, so a
// change can be noticed by comparing numbers.
struct PathState {
  std::string dataDir;
  bool dataSet = false;
  bool dataUsable = true;
  int generation = 0;
  std::string assetsDir;
  bool assetsSet = false;
  std::string appName = "app";
};

PathState& State() {
  static PathState s;
  return s;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Cased(std::string s, int (*f)(int)) {
  // The character functions are undefined for negative values, which a plain char above 0x7f can
  // have.
  for (char& c : s) c = static_cast<char>(f(static_cast<unsigned char>(c)));
  return s;
}

std::string DefaultDataDir() {
  // For an app named Demo the order is DEMO_DATA_DIR taken as it is, then demo under
  // XDG_DATA_HOME, then demo under .local/share in HOME, and last demo-data in the working
  // directory.
  const std::string folder = Cased(Paths::appName(), ::tolower);
  if (std::string d = Env((Cased(Paths::appName(), ::toupper) + "_DATA_DIR").c_str()); !d.empty()) return d;
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string x = Env("XDG_DATA_HOME"); !x.empty() && x[0] == '/') return x + "/" + folder;
  if (std::string h = Env("HOME"); !h.empty()) return h + "/.local/share/" + folder;
  return folder + "-data";
}

std::string DefaultAssetsDir() {
  if (std::string a = Env((Cased(Paths::appName(), ::toupper) + "_ASSETS").c_str()); !a.empty()) return a;
  std::error_code ec;
  // The link names the running program, so assets are found beside it whatever the working
  // directory is. If it cannot be read, the working directory has to do.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path() / "assets").string();
}

// Names in log lines: control bytes (NUL above all) shown as \xNN.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    // A newline becomes \x0a and cannot split a log line. Bytes from 0x80 up pass unchanged, which
    // keeps UTF-8 names readable.
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool WriteAll(int fd, const std::uint8_t* data, size_t size) {
  while (size > 0) {
    // One call may take fewer bytes than asked, so the loop goes on from where it stopped. On
    // failure errno is left for the caller to report.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SyncDir(const fs::path& dir) {
  // A rename is sure to outlast a power cut only once its folder is synced too. Failure is
  // ignored, as the file is already in place by then.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

const std::string& Paths::appName() { return State().appName; }

void Paths::SetAppName(std::string name) {
  if (!name.empty()) State().appName = std::move(name);
}

const std::string& Paths::dataDir() {
  PathState& s = State();
  if (!s.dataSet) {
    s.dataDir = DefaultDataDir();
    s.dataSet = true;
  }
  return s.dataDir;
}

void Paths::SetDataDir(std::string dir) {
  PathState& s = State();
  // An empty name returns to the default, which the next dataDir() works out anew.
  s.dataSet = !dir.empty();
  s.dataDir = std::move(dir);
  // The verdict on the old folder says nothing about the new one.
  s.dataUsable = true;
  ++s.generation;
}

const std::string& Paths::assetsDir() {
  PathState& s = State();
  if (!s.assetsSet) {
    s.assetsDir = DefaultAssetsDir();
    s.assetsSet = true;
  }
  return s.assetsDir;
}

namespace {
std::vector<std::string>& Mounted() {
  static std::vector<std::string> mounted;
  return mounted;
}
}  // namespace

void Paths::MountAssetFolder(const std::string& dir) {
  auto& m = Mounted();
  // A folder is listed once however often it is mounted, so a single unmount removes it.
  if (!dir.empty() && std::find(m.begin(), m.end(), dir) == m.end()) m.push_back(dir);
}

void Paths::UnmountAssetFolder(const std::string& dir) {
  auto& m = Mounted();
  m.erase(std::remove(m.begin(), m.end(), dir), m.end());
}

std::vector<std::string> Paths::assetRoots() {
  // The main folder comes first, then the mounted ones in the order they were added.
  std::vector<std::string> roots{assetsDir()};
  roots.insert(roots.end(), Mounted().begin(), Mounted().end());
  return roots;
}

void Paths::SetAssetsDir(std::string dir) {
  PathState& s = State();
  s.assetsSet = !dir.empty();
  s.assetsDir = std::move(dir);
}

bool Paths::PrepareDataDir() {
  const std::string& dir = dataDir();
  PathState& s = State();
  // Creating the folder is not enough: a read-only mount or foreign owner
  // shows only when a file is made in it.
  bool ok = Files::MakeDirs(dir + "/logs");
  if (ok) {
    std::string probe = dir + "/.write-test";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok = fd >= 0;
    if (ok) {
      ::close(fd);
      ::unlink(probe.c_str());
    }
  }
  s.dataUsable = ok;
  if (!ok) Log::Warning("Data folder " + dir + " is not writable; saves and logs stay in memory this session");
  return ok;
}

bool Paths::dataDirUsable() { return State().dataUsable; }

Paths::Claim Paths::ClaimDataDir(long* holder) {
  // The lock lives as long as this descriptor: the kernel drops it when the
  // process ends, however it ends, so no stale lock outlives a crash.
  static int held = -1;
  const std::string dir = dataDir();
  const std::string path = dir + "/.lock";
  if (!Files::MakeDirs(dir)) return Claim::Unavailable;
  // A second claim in the same process would collide with its own lock, since flock treats each
  // opened descriptor separately. So the held file is compared by device and inode with the one
  // now at the path. If the data folder changed or the lock file was replaced, they differ and a
  // new lock is taken.
  if (held >= 0) {
    struct stat a {
    }, b{};
    if (::fstat(held, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
      return Claim::Held;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Claim::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, as pread and close may overwrite errno.
    int err = errno;
    // Zero-filled and read one byte short, so strtol finds an end.
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    // Only EWOULDBLOCK means that another holder has the lock; other errors mean that locking
    // failed.
    if (err != EWOULDBLOCK) return Claim::Unavailable;
    if (holder) *holder = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    return Claim::InUse;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  // The lock holds all the same; only a second copy's message lacks the id.
  if (!noted) Log::Warning("Cannot write this process's id into " + path);
  // The old lock is let go only once the new one is held, so a failed claim leaves it in force.
  if (held >= 0) ::close(held);
  held = fd;
  return Claim::Held;
}

int Paths::dataDirGeneration() { return State().generation; }

bool Paths::IsSafeRelative(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // Whole parts are compared: "a/../b" splits into "a", ".." and "b" and is refused, while "a..b"
  // passes. The <= also lets the empty part after a trailing slash be looked at, and start then
  // passes the size and ends the loop.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    if (rel.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Paths::SafeJoin(const std::string& base, std::string_view rel) {
  if (!IsSafeRelative(rel)) {
    Log::Warning("Refused unsafe path '" + Printable(rel) + "'");
    return std::nullopt;
  }
  if (base.empty()) return std::string(rel);
  std::string out = base;
  // "data" and "data/" both join with "a.txt" to "data/a.txt".
  if (out.back() != '/') out += '/';
  out += rel;
  return out;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
  std::error_code ec;
  // Folders and pipes are turned away before opening; opening a pipe could block.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  // An empty file sets the fail bit on buf, not on in, so it gives an empty string rather than
  // nothing.
  if (in.bad()) return std::nullopt;
  return std::move(buf).str();
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path) {
  auto text = ReadText(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Files::WriteText(const std::string& path, std::string_view text, Folders folders) {
  return WriteBytes(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), folders);
}

bool Files::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, Folders folders) {
  // Together with the process id this gives each write its own temporary name, also between
  // threads.
  static std::atomic<unsigned> counter{0};
  fs::path target(path);
  fs::path dir = target.parent_path();
  std::error_code ec;
  if (folders == Folders::MustExist && !dir.empty() && !fs::is_directory(dir, ec)) {
    Log::Error("Cannot write " + path + ": the folder " + dir.string() + " does not exist");
    return false;
  }
  if (!dir.empty() && !MakeDirs(dir.string())) {
    Log::Error("Cannot write " + path + ": cannot create its folder");
    return false;
  }
  // A device or a pipe cannot be replaced by a rename, and must not be.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    int err = errno;
    // A failed close counts only if the writing went well, so the first error is the one reported.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) Log::Error("Cannot write " + path + ": " + std::strerror(err));
    return ok;
  }
  // The temporary file sits beside the target so the rename stays on one file system.
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // The rename swaps the file in one step: a reader opens either the old content or the new, and a
  // failure before it leaves the old file untouched.
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::Error("Cannot write " + path + ": " + std::strerror(err));
    return false;
  }
  SyncDir(dir);
  return true;
}

bool Files::MakeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The folder's presence decides, not the outcome of creating it, so one that already existed is
  // a success and a plain file in its place is not.
  return fs::is_directory(path, ec);
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // Success means that nothing is left at the path, so a missing file counts too. The link itself
  // is looked at, as a dangling one would otherwise seem gone.
  return !fs::exists(fs::symlink_status(path, ec));
}

}  // namespace nf
