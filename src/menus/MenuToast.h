// The short messages the menus show the player (unlock results, advert
// failures). Every message is also written to the log.
#pragma once
#include <functional>
#include <string>

namespace nf {

class MenuToast {
 public:
  /// Draws the message; set by whoever owns the toast layer.
  static inline std::function<void(const std::string&)> show;
  static void Show(const std::string& text);
};

}  // namespace nf
