// The second health gauge some stages show beside the main bar. The screen
// that owns it sets `ins` while it is up; stage animations reach it through
// the animation tool.
#pragma once

namespace nf {

class PlayerHealth2 {
 public:
  static inline PlayerHealth2* ins = nullptr;
  virtual ~PlayerHealth2() = default;
  virtual void Change(int amount) = 0;
  virtual void SetHP(int value) = 0;
};

}  // namespace nf
