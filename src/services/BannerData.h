// One promotion record from the backend or the banner configuration: which
// game build and banner slot it fills, its link, pictures and text, and the
// week it stands for. Every field is text; a missing value is "".
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace nf {

struct BannerData {
  std::string gameId;
  std::string adsId;
  std::string url;
  std::string imageUrl;
  std::string bgUrl;
  std::string text;
  std::string week;

  /// Reads the seven fields by name; a missing or non-text value reads as "".
  static BannerData FromJson(const nlohmann::json& j);
  nlohmann::ordered_json ToJson() const;
  bool operator==(const BannerData&) const = default;
};

}  // namespace nf
