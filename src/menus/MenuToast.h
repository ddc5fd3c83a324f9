// The short messages the menus show the player (unlock results, advert
// failures), through the toast manager; tests listen in through `show`.
#pragma once
#include <functional>
#include <string>

namespace nf {

class MenuToast {
 public:
  /// Takes the place of the toast manager while set.
  static inline std::function<void(const std::string&)> show;
  static void Show(const std::string& text);
};

}  // namespace nf
