// The promotion list as the backend and the banner configuration send it:
// {"list": [BannerData, ...]}.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "services/BannerData.h"

namespace nf {

struct BannerDataList {
  std::vector<BannerData> list;

  /// Nothing when the text is no JSON object or has no "list" array; elements
  /// that are not objects are skipped.
  static std::optional<BannerDataList> Parse(std::string_view text);
};

}  // namespace nf
