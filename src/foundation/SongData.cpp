/*
 * Turns catalogue JSON into a SongData. LoadResource fetches the text, FromJson parses it and
 * FromJsonValue builds the songs, then the optional event data. Missing text, invalid JSON or a
 * root that is not an object gives null, while a bad entry inside the catalogue costs only that
 * entry.
 */
#include "foundation/SongData.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace nf {

// The argument order differs from Song's constructor, which takes both ids first. Songs added here
// start locked, offline, with song data and with vocals, so their audio names get the "_Inst" and
// "_Voices" endings.
void SongData::AddSong(const std::string& songName, const std::string& fileId, const std::string& singer,
                       const std::string& id) {
  listSong.push_back(std::make_shared<Song>(id, fileId, songName, singer, false, false, true, true));
}

// The id must be non-empty, hold no comma or slash and pass the relative path check, because it
// can become the base name of the song's files. "a,b" and "a/b" both fail.
bool SongData::IsUsableId(std::string_view id) {
  return !id.empty() && id.find(',') == std::string_view::npos && id.find('/') == std::string_view::npos &&
         Paths::IsSafeRelative(id);
}

namespace {

float Number(const Json& o, std::string_view key, float def) { return static_cast<float>(JsonNumber(o, key, def)); }

// The defaults for absent keys match the member initialisers in Song, so a sparse record equals a
// default-built song; change both together.
SongPtr ReadSong(const Json& o) {
  auto s = std::make_shared<Song>();
  s->songName = JsonString(o, "songName");
  s->singer = JsonString(o, "singer");
  s->id = JsonString(o, "id");
  s->fileId = JsonString(o, "fileId");
  s->speedMultipleEasy = Number(o, "speedMultipleEasy", 1);
  s->speedMultiple = Number(o, "speedMultiple", 1);
  s->speedMultipleHard = Number(o, "speedMultipleHard", 1);
  s->hasVocal = JsonBool(o, "hasVocal", true);
  s->week = JsonInt(o, "week", 1);
  s->authoredWeek = s->week;
  s->weekId = JsonString(o, "weekId");
  s->isDataSwap = JsonBool(o, "isDataSwap", false);
  s->isSelectBackground = JsonBool(o, "isSelectBackground", true);
  s->isIncludeInBuild = JsonBool(o, "isIncludeInBuild", true);
  s->isMappingNote = JsonBool(o, "isMappingNote", false);
  s->unlock = JsonBool(o, "unlock", false);
  s->IsOnline = JsonBool(o, "IsOnline", false);
  s->hasSongData = JsonBool(o, "hasSongData", true);
  s->costAds = JsonInt(o, "costAds", 0);
  // Authored records carry folded names only once RefreshUnicodeNames runs.
  s->songNameUnicode = JsonString(o, "songNameUnicode");
  s->singerUnicode = JsonString(o, "singerUnicode");
  return s;
}

}  // namespace

std::shared_ptr<SongData> SongData::FromJsonValue(const Json& root) {
  if (!root.is_object()) {
    Log::Error("SongData: catalogue is not a JSON object");
    return nullptr;
  }
  auto data = std::make_shared<SongData>();
  for (const Json& entry : JsonArray(root, "listSong")) {
    if (!entry.is_object()) {
      Log::Warning("SongData: skipped a song entry that is not an object");
      continue;
    }
    SongPtr song = ReadSong(entry);
    // A song without a usable id is dropped, since there is nothing to fall back on.
    if (!IsUsableId(song->id)) {
      Log::Warning("SongData: skipped song with unusable id \"" + song->id + "\"");
      continue;
    }
    if (!song->fileId.empty() && !IsUsableId(song->fileId)) {
      Log::Warning("SongData: song " + song->id + " has unusable fileId \"" + song->fileId + "\"; using its id");
      // Clearing it makes GetFileId return the id, which has just passed the same check. With id
      // "abc" and fileId "x/y", the base name becomes "abc".
      song->fileId.clear();
    }
    // Catalogue order is kept, and repeated ids are not merged.
    data->listSong.push_back(std::move(song));
  }
  // Without an event object, eventData keeps its default state and the songs still load.
  if (const Json* ev = JsonFind(root, "eventData"); ev && ev->is_object()) {
    data->eventData.eventId = JsonString(*ev, "eventId");
    data->eventData.eventName = JsonString(*ev, "eventName");
    for (const Json& r : JsonArray(*ev, "listEventReward")) {
      if (!r.is_object()) continue;
      EventReward reward;
      reward.weekIndex = JsonInt(r, "weekIndex", 0);
      reward.rewardType = static_cast<RewardType>(JsonInt(r, "rewardType", 0));
      reward.rewardId = JsonString(r, "rewardId");
      reward.rewardName = JsonString(r, "rewardName");
      reward.rewardIconPath = JsonString(r, "rewardIcon");
      reward.number = JsonInt(r, "number", 1);
      data->eventData.listEventReward.push_back(std::move(reward));
    }
    for (const Json& w : JsonArray(*ev, "listWeekSetting")) {
      if (!w.is_object()) continue;
      EventWeekSetting setting;
      setting.index = JsonInt(w, "index", 0);
      setting.weekName = JsonString(w, "weekName");
      // An unknown difficulty plays as normal.
      int mode = JsonInt(w, "hardMode", 1);
      // Keeps the mode within 0 to 2, the range Song::GetSpeedMultiple distinguishes: 2 stays 2,
      // while 3 or -1 becomes 1.
      setting.hardMode = mode >= 0 && mode <= 2 ? mode : 1;
      data->eventData.listWeekSetting.push_back(std::move(setting));
    }
  }
  return data;
}

std::shared_ptr<SongData> SongData::FromJson(std::string_view text) {
  JsonResult parsed = ParseJson(text);
  if (!parsed) {
    Log::Error("SongData: catalogue is not valid JSON: " + parsed.error);
    return nullptr;
  }
  return FromJsonValue(*parsed.value);
}

std::shared_ptr<SongData> SongData::LoadResource(std::string_view path) {
  auto text = Resources::LoadText(path);
  if (!text) return nullptr;  // Resources logged it
  return FromJson(std::string_view(*text));
}

}  // namespace nf
