/*
 * Builds the JSON bodies for the backend, sends them through the shared GSRestAPI client and
 * judges each reply before anything is stored. The three request methods share one shape: stop if
 * backend calls are off, obtain the client, then pass it a success and a fail lambda. The success
 * lambda runs for any HTTP answer, error statuses included, so it tests the status before it uses
 * the text. Promotion lists go straight to the caller, charts become files through
 * ImageDownloader, and song records go to GameStatic.
 */
#include "services/GSHelper.h"

#include "engine/core/Log.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "services/GSRestAPI.h"
#include "services/ImageDownloader.h"

namespace nf {
namespace {

bool BackendOff() { return GameConst::BackendCallsOn < 1; }

// Parses without exceptions: malformed text gives a discarded value, which fails is_object(), so
// callers need just that one test.
nlohmann::json ParseQuiet(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace

nlohmann::ordered_json GSHelper::GetRequestBaseData() { return nlohmann::ordered_json::object(); }

std::string GSHelper::AdsBody(const std::string& gameId, const std::string& adsId) {
  auto j = GetRequestBaseData();
  j["get_banner_ads"] = true;
  j["gameId"] = gameId;
  j["adsId"] = adsId;
  // The replace handler writes U+FFFD for invalid UTF-8. The default strict handler would throw
  // from dump() if an id held such bytes.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string GSHelper::SongDataBody(const std::string& songID) {
  auto j = GetRequestBaseData();
  j["get_song_data"] = true;
  j["song_id"] = songID;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string GSHelper::AllSongDataBody(int version, int id) {
  auto j = GetRequestBaseData();
  j["get_all_song_data"] = true;
  j["version"] = version;
  j["id"] = id;
  // Holds just fixed keys, a bool and integers, so the default handler has nothing to reject.
  // Version 3 and id 7 give {"get_all_song_data":true,"version":3,"id":7}.
  return j.dump();
}

bool GSHelper::IsNoData(std::string_view reply) {
  return reply.empty() || reply.find("No have function") != std::string_view::npos;
}

std::optional<BannerDataList> GSHelper::ParseAdsReply(std::string_view reply) {
  if (IsNoData(reply) || reply == "{}") return std::nullopt;
  return BannerDataList::Parse(reply);
}

// Looks at the outer shape alone: {"g1":[]} passes and {"track_1":{}} does not. A "track_1" that
// is present but no array is not rescued by a valid "g1".
bool GSHelper::IsChartShaped(std::string_view text) {
  auto j = ParseQuiet(text);
  if (!j.is_object()) return false;
  auto track = j.find("track_1");
  if (track == j.end()) track = j.find("g1");  // the short-key form
  return track != j.end() && track->is_array();
}

bool GSHelper::IsSafeSongId(std::string_view id) {
  // The ".." test stands apart from the character loop because single dots are allowed there:
  // "a.b" passes, "a..b" and "a/b" fail.
  if (id.empty() || id.size() > 128 || id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The count includes skipped elements: three entries, one with a bad song_id, store two records
// and return 3. A missing "list_songs" returns 0, which is still a result and not a failure.
std::optional<int> GSHelper::ApplySongList(std::string_view reply) {
  auto j = ParseQuiet(reply);
  if (!j.is_object()) return std::nullopt;
  // Returns a copy, or an empty array when the key is missing or holds another type, so the loop
  // needs no check of its own.
  auto arrayOf = [&j](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : nlohmann::json::array();
  };
  long long version = 0;
  if (auto it = j.find("new_version"); it != j.end() && it->is_number_integer()) version = it->get<long long>();
  nlohmann::json songs = arrayOf("list_songs");
  Log::Info("ALL SONG DATA DOWNLOAD new song count  : " + std::to_string(songs.size()) + " new version " +
            std::to_string(version));
  for (const auto& song : songs) {
    if (!song.is_object()) continue;
    auto id = song.find("song_id");
    if (id == song.end() || !id->is_string() || !IsSafeSongId(id->get<std::string>())) {
      Log::Warning("ALL SONG DATA DOWNLOAD skipped a song without a usable song_id");
      continue;
    }
    GameStatic::setSongInfo(id->get<std::string>(),
                            song.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  // "list_ids" is read by the backend's own tools; the game applies none of it.
  return static_cast<int>(songs.size());
}

GSRestAPI& GSHelper::Client() {
  if (GSRestAPI::Instance) return *GSRestAPI::Instance;
  SceneObject* holder = SceneObject::Create("GSRestAPI");
  return *holder->AddComponent<GSRestAPI>();  // registers itself as Instance
}

void GSHelper::RQGetAdsData(const std::string& gameId, const std::string& adsId, AdsCallback callback) {
  if (BackendOff()) return;
  GSRestAPI& client = Client();
  // Written to the shared client before each promotion request. Song requests leave it alone: they
  // pass an empty backup object, which makes BuildRequest post to the callback address whatever
  // this flag says.
  client.isUseBackupServer = GameConst::UseBackupServer > 0;
  std::string label = "Banner + " + gameId + " - " + adsId + " : ";
  client.GetRequest(
      AdsBody(gameId, adsId),
      [label, callback](const std::string& text, long status) {
        Log::Info(label + text);
        // Stays empty on a non-2xx status, so the caller sees an error status, a failed connection
        // and a reply without a list the same way.
        std::optional<BannerDataList> result;
        if (status >= 200 && status < 300) result = ParseAdsReply(text);
        if (callback) callback(std::move(result));
      },
      [callback] {
        if (callback) callback(std::nullopt);
      },
      kAdsBackupObject);
}

void GSHelper::RQGetSongData(const std::string& songID, DoneCallback callback) {
  if (BackendOff()) return;
  // Checked before sending because the id becomes a file name in the success lambda. This refusal
  // calls back within the call itself, while the other outcomes arrive later.
  if (!IsSafeSongId(songID)) {
    Log::Error("Song data refused for an unsafe song id");
    if (callback) callback(false);
    return;
  }
  Client().GetRequest(
      SongDataBody(songID),
      [songID, callback](const std::string& text, long status) {
        // writeText replaces the stored chart, so a text must pass all three tests to reach it:
        // status, then data present, then shape. The no-data answer alone is passed over without a
        // log line.
        bool ok = false;
        if (status < 200 || status >= 300)
          Log::Warning("Song data for " + songID + " not saved: status " + std::to_string(status));
        else if (IsNoData(text))
          ok = false;
        else if (!IsChartShaped(text))
          Log::Warning("Song data for " + songID + " not saved: not a chart");
        else
          ok = ImageDownloader::writeText("/" + songID + ".json", text);
        if (callback) callback(ok);
      },
      [callback] {
        if (callback) callback(false);
      },
      "");
}

void GSHelper::RQGetAllSongData(int version, int id, DoneCallback callback) {
  if (BackendOff()) return;
  std::string body = AllSongDataBody(version, id);
  Client().GetRequest(
      body,
      [body, callback](const std::string& text, long status) {
        Log::Info("ALL SONG DATA DOWNLOAD parrams : " + body);
        Log::Info("ALL SONG DATA DOWNLOAD respons : " + text);
        // The short circuit keeps ApplySongList, which writes to GameStatic, from running on an
        // error status. has_value() is tested and not the count, so an empty song list is a
        // success.
        bool ok = status >= 200 && status < 300 && !IsNoData(text) && ApplySongList(text).has_value();
        if (callback) callback(ok);
      },
      [callback] {
        if (callback) callback(false);
      },
      "");
}

}  // namespace nf
