// The application as the platform sees it: opening links and quitting.
// Links are checked and recorded here; only a checked link reaches the
// window platform's opener (never a shell), and headless opens nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class Application {
 public:
  /// Accepts only http://host..., https://host... and market:// links without
  /// spaces or control characters; others are refused and logged. True when accepted.
  static bool OpenURL(std::string_view url);
  /// Asks the frame loop to stop after this frame.
  static void Quit();

  static bool IsOpenableURL(std::string_view url);
  static int openUrlCount();  // accepted links
  static int refusedUrlCount();
  static const std::vector<std::string>& openedUrls();  // accepted, oldest first
  static int quitCount();
  static void ResetCounters();
};

}  // namespace nf
