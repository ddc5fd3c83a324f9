// Stops a change to the saved preferences at each of its disk writes, as a
// kill at that moment would: the change runs in a forked copy of the test
// whose SQLite file layer ends the process just before its n-th write,
// truncation, sync or file deletion. The parent then opens the file again,
// as the next start of the game would, and finds the saved state from
// before the change or from after it, never a part of it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace nf::test {

/// The saved values a change touches, as text.
using SavedState = std::vector<std::string>;

struct StoppedChange {
  std::function<void()> reset;  // the state before the change, on open preferences
  std::function<void()> change;
  std::function<SavedState()> read;
  /// The change done again after a start that found it undone, as the game
  /// offers it then (an unclaimed reward, a locked song); it must lead to
  /// the state after. Unset: not offered again.
  std::function<void()> again;
};

/// Runs the change whole (in a child) to learn the state after it, then
/// stopped before each of its disk writes n = 1, 2, … until one gets through;
/// the parent's own objects never run it. Failures are reported to gtest.
/// Returns the number of disk writes of the change, or -1.
int CheckStoppedAtEveryWrite(const std::string& file, const StoppedChange& c);

}  // namespace nf::test
