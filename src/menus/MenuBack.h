// The back key (Escape, Android back) of a menu screen: closes what the
// screen shows on top first, else leaves the screen.
#pragma once
#include <functional>

#include "engine/core/Object.h"

namespace nf {

class MenuBack : public Component {
 public:
  /// Closes an open panel and says so; false when nothing was open.
  std::function<bool()> closeTop;
  std::function<void()> back;

 protected:
  void Update() override;
};

}  // namespace nf
