/*
 * Converts promotion records to and from JSON, tolerating malformed input. BannerDataList::Parse
 * checks the outer shape and passes each object in the list to FromJson, which reads its fields
 * through Text.
 */
#include "services/BannerData.h"

#include "services/BannerDataList.h"

namespace nf {
namespace {

// The type is tested first because get<std::string>() throws on a number or null; a week of 7
// therefore reads as "".
std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BannerData BannerData::FromJson(const nlohmann::json& j) {
  BannerData d;
  if (!j.is_object()) return d;
  d.gameId = Text(j, "gameId");
  d.adsId = Text(j, "adsId");
  d.url = Text(j, "url");
  d.imageUrl = Text(j, "imageUrl");
  d.bgUrl = Text(j, "bgUrl");
  d.text = Text(j, "text");
  d.week = Text(j, "week");
  return d;
}

// The ordered type keeps the fields in the order they are added here.
nlohmann::ordered_json BannerData::ToJson() const {
  nlohmann::ordered_json j;
  j["gameId"] = gameId;
  j["adsId"] = adsId;
  j["url"] = url;
  j["imageUrl"] = imageUrl;
  j["bgUrl"] = bgUrl;
  j["text"] = text;
  j["week"] = week;
  return j;
}

std::optional<BannerDataList> BannerDataList::Parse(std::string_view text) {
  // With exceptions off, bad text yields a discarded value, which fails the is_object test below.
  // {"list": []} succeeds with an empty list, which callers can tell from nothing.
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto it = j.find("list");
  if (it == j.end() || !it->is_array()) return std::nullopt;
  BannerDataList out;
  for (const auto& e : *it)
    if (e.is_object()) out.list.push_back(BannerData::FromJson(e));
  return out;
}

}  // namespace nf
