// A custom song from the command line (--import FILE) or dropped on the
// window: runs the importer, then the generated match through the command
// line's match job, whose result line names the song "custom".
#pragma once
#include <string>

#include "gameplay/harness/MatchJob.h"

namespace nf {

class ImportJob : public Component {
 public:
  /// Starts importing `path`; the match that follows uses `match`'s options.
  /// `pickCharacter` false skips the character selection (no one to pick).
  /// Null (with `error`) when the catalogue cannot be read.
  static ImportJob* Begin(const std::string& path, const MatchOptions& match, bool pickCharacter, std::string& error);

  MatchOptions options;
  /// The match job once the import has handed over; null before.
  MatchJob* match = nullptr;
  /// 1 once the import failed; -1 while it runs or after the hand-over.
  int exitCode = -1;

  /// Imports every file dropped on the window while no match or import runs.
  static void ImportDroppedFiles(const MatchOptions& match);

  void Update() override;

 private:
  static constexpr double kMatchWaitSeconds = 60;
  /// Game time at which an unattended run went on past the character selection; -1 before.
  double goneOnAt_ = -1;
};

}  // namespace nf
