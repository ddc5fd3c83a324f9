// The promotion banner, as far as the level control needs it: the week
// banners received from the backend add weeks beyond the built-in ones.
#pragma once
#include <string>
#include <vector>

namespace nf {

class BannerAds {
 public:
  /// Ids of the week banners from the backend; empty at start.
  static inline std::vector<std::string> listWeekBanner;
};

}  // namespace nf
