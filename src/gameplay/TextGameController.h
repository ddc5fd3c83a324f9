// The word mini-game that some stages open over the match. The screen that
// owns it sets `ins` while it exists; stage animations start it through the
// animation tool.
#pragma once

namespace nf {

class TextGameController {
 public:
  static inline TextGameController* ins = nullptr;
  virtual ~TextGameController() = default;
  /// Starts a round with a count-down of `maxTime` seconds.
  virtual void Play(int maxTime) = 0;
};

}  // namespace nf
