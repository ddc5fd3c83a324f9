// The requests the game sends to the backend: promotion data for a banner
// slot, one song's chart, and the song list. Each builds a compact JSON body,
// posts it through GSRestAPI and turns the reply into the caller's result.
//
// Nothing is sent, and no callback runs, while remote configuration keeps
// backend calls off ("ISCLLAPI" below 1). A reply that is empty or holds
// "No have function" means the backend has no data.
//
// What is taken from a reply is checked before it is kept: a chart must come
// with a 2xx status and look like a chart (it is preferred to the built-in one
// afterwards), and song ids from the server must be plain names, since they
// become file names and preference keys.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/Singleton.h"
#include "services/BannerDataList.h"

namespace nf {

class GSRestAPI;

class GSHelper : public Singleton<GSHelper> {
 public:
  using AdsCallback = std::function<void(std::optional<BannerDataList>)>;
  using DoneCallback = std::function<void(bool)>;

  static constexpr const char* kAdsBackupObject = "ads_master.json";

  /// A new empty body; members keep the order they are added in.
  static nlohmann::ordered_json GetRequestBaseData();

  void RQGetAdsData(const std::string& gameId, const std::string& adsId, AdsCallback callback);
  void RQGetSongData(const std::string& songID, DoneCallback callback);
  void RQGetAllSongData(int version, int id, DoneCallback callback);

  // The pieces, for tests and for the force-update check.
  static std::string AdsBody(const std::string& gameId, const std::string& adsId);
  static std::string SongDataBody(const std::string& songID);
  static std::string AllSongDataBody(int version, int id);
  /// Empty or "No have function" anywhere.
  static bool IsNoData(std::string_view reply);
  /// The promotion list in a reply, or nothing for no data, "{}" or a reply
  /// that is no such list.
  static std::optional<BannerDataList> ParseAdsReply(std::string_view reply);
  /// A chart file as the chart reader takes it: an object with its notes track.
  static bool IsChartShaped(std::string_view text);
  /// Letters, digits, "_", "-" and "." (no ".."): safe as a file name and key.
  static bool IsSafeSongId(std::string_view id);
  /// Stores every song record of a song-list reply; the number of elements of
  /// "list_songs" (counted as the log shows it), or nothing when the reply is
  /// not a JSON object.
  static std::optional<int> ApplySongList(std::string_view reply);

 private:
  /// The live client, or one made now on its own object.
  static GSRestAPI& Client();
};

}  // namespace nf
