// The store's review prompt. A desktop has none, so requests are logged and
// counted for tests.
#pragma once

namespace nf {

class ReviewPrompt {
 public:
  static void Request();
  static int requestCount();
  static void ResetCounters();
};

}  // namespace nf
