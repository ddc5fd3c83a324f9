// The game's two folders and plain file access.
//
//   <data>    saves, logs, downloads: --data-dir, else $<APP>_DATA_DIR,
//             else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>
//   <assets>  packaged, read-only: $<APP>_ASSETS, else <exe dir>/assets
// where <app> is the application's name in lower case and <APP> in upper case
// (Engine::Init sets it from EngineConfig::appName).
//
// Every path built from an id or a downloaded name goes through
// Paths::SafeJoin, so such a name can never leave its folder.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class Paths {
 public:
  /// The name the default folders and their variables are derived from.
  static const std::string& appName();
  /// Takes effect for folders not resolved yet.
  static void SetAppName(std::string name);
  static const std::string& dataDir();
  static void SetDataDir(std::string dir);
  static const std::string& assetsDir();
  static void SetAssetsDir(std::string dir);
  /// Folders searched after the assets folder for packaged paths (a loaded
  /// download that carries content the build does not). Mounting twice or
  /// unmounting an unknown folder does nothing.
  static void MountAssetFolder(const std::string& dir);
  static void UnmountAssetFolder(const std::string& dir);
  /// The assets folder first, then the mounted folders in mount order.
  static std::vector<std::string> assetRoots();

  /// Creates <data> and <data>/logs. False (one log line) when the folder
  /// cannot be written; saves then stay in memory for the session.
  static bool PrepareDataDir();
  /// False after PrepareDataDir failed for the current data folder.
  static bool dataDirUsable();
  /// Claims <data> for this process until it exits, with a lock on
  /// <data>/.lock (which also holds the process id). A second process on
  /// the same folder gets InUse and, in `holder`, the id of the one that has
  /// it; Unavailable when no lock can be made there (an unwritable folder).
  enum class Claim { Held, InUse, Unavailable };
  static Claim ClaimDataDir(long* holder = nullptr);
  /// Changes whenever the data folder does (lets caches of opened files notice).
  static int dataDirGeneration();

  /// base + "/" + relative, or nothing (logged) when relative is unsafe.
  static std::optional<std::string> SafeJoin(const std::string& base, std::string_view relative);
  /// Not empty, not absolute, no "..", no NUL, no backslash.
  static bool IsSafeRelative(std::string_view relative);
};

class Files {
 public:
  static bool Exists(const std::string& path);
  /// Nothing when the file is missing or unreadable (callers decide what to log).
  static std::optional<std::string> ReadText(const std::string& path);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
  /// Replaces the file atomically: a reader sees the old or the new content,
  /// never a part, even if the process dies midway. Makes parent folders, or
  /// with MustExist fails when the folder is missing. A path naming no
  /// regular file (a device, a pipe) is written in place instead. A failure
  /// (a full disk included) is logged and leaves the old file untouched.
  enum class Folders { Make, MustExist };
  static bool WriteText(const std::string& path, std::string_view text, Folders folders = Folders::Make);
  static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, Folders folders = Folders::Make);
  static bool MakeDirs(const std::string& path);
  /// True when the path no longer exists afterwards (also when it never did).
  static bool Remove(const std::string& path);
};

}  // namespace nf
