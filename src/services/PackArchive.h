// Checking and unpacking a downloaded week pack.
//
// The manifest (packs/manifest.json, written by the pack builder) lists, per
// week id, the archive's name, size and SHA-256, and every file inside with
// its size and SHA-256:
//   {"packs": {"week6": {"archive": "week6.tar.gz", "size": N, "sha256": "...",
//                         "files": [{"path": "maps/x.json", "size": N, "sha256": "..."}]}}}
//
// Unpacking refuses anything that could write outside the target folder or
// fill the disk: paths with "..", absolute paths, links and other non-files,
// files past the size cap, and every file the manifest does not list exactly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/AssetPackService.h"

namespace nf {

struct PackFileEntry {
  std::string path;
  std::uint64_t size = 0;
  std::string sha256;
};

struct PackManifestEntry {
  std::string weekId;
  std::string archive;
  std::uint64_t size = 0;
  std::string sha256;
  std::vector<PackFileEntry> files;
};

class PackArchive {
 public:
  /// Largest archive accepted, and largest total of its unpacked files.
  static inline std::uint64_t maxArchiveBytes = 256ull << 20;
  static inline std::uint64_t maxUnpackedBytes = 512ull << 20;

  /// The entry for `weekId`, or nothing (with the reason) when the manifest is
  /// no manifest or lacks the week.
  static std::optional<PackManifestEntry> FindInManifest(std::string_view manifest, const std::string& weekId,
                                                         AssetPackError& error);
  /// Lower-case hex SHA-256.
  static std::string Sha256(std::span<const std::uint8_t> bytes);
  /// Letters, digits, "_" and "-": a week id that is safe as a folder name.
  static bool IsSafeWeekId(std::string_view weekId);

  /// Checks the archive against the entry and unpacks it into `target`, a
  /// folder that must not exist yet. On failure nothing is left of `target`.
  static AssetPackError Unpack(std::span<const std::uint8_t> archive, const PackManifestEntry& entry,
                               const std::string& target, std::string& detail);
};

}  // namespace nf
