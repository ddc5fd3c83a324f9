// One serialised list of texts per file under the data folder, in the .NET
// binary format (MS-NRBF) the backend lists were always kept in.
//
// Files are replaced atomically (temp file + rename), so a shorter list never
// leaves a stale tail and a crash mid-write keeps the old list. The reader is
// strict: it accepts exactly a list of strings and checks every length and
// count against the data; anything else reads as nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nf {

class BinaryFileStore {
 public:
  static BinaryFileStore shared;

  /// Writes to <data>/<name>.dat ("gamedata.dat" without a name). False
  /// (logged) when the name is unsafe or the file cannot be written.
  bool Save(const std::vector<std::string>& list, const std::optional<std::string>& name = std::nullopt);
  /// Nothing when the file is missing, unreadable or holds anything else.
  std::optional<std::vector<std::string>> Load(const std::optional<std::string>& name = std::nullopt);

  static std::vector<std::uint8_t> Encode(const std::vector<std::string>& list);
  static std::optional<std::vector<std::string>> Decode(std::span<const std::uint8_t> bytes);

  static std::optional<std::string> PathFor(const std::optional<std::string>& name);
};

}  // namespace nf
