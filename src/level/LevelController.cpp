/*
 * Keeps the ordered song list and the player's position in it, and answers from these which song a
 * match plays, what follows it and where scores and unlocks are saved. UpdateListSong fills the
 * list from the catalogue or the event, StartGame picks an index into it, and the song-stepping
 * methods and static level jumps move that index. The index is a bare position: replacing the list
 * leaves it as it was, so it may then name another song. List entries point at the catalogue's own
 * songs, so week numbers written here show there too.
 */
#include "level/LevelController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/StringUtils.h"
#include "services/AssetDeliveryDownload.h"
#include "services/BannerAds.h"
#include "services/RemoteConfig.h"

namespace nf {

void LevelController::Awake() {
  // A second instance hands its event songs to the first and destroys itself. The flag keeps its
  // Update from subscribing to the configuration in the meantime.
  if (ins && ins != this) {
    if (eventSongData) ins->eventSongData = eventSongData;
    duplicate_ = true;
    Object::Destroy(&gameObject());
    return;
  }
  ins = this;
  // Points at the member itself, so later rebuilds that assign to listSong show through it.
  // OnDestroy has to clear it, or it would dangle.
  GameStatic::playingOrder = &listSong;
  Object::DontDestroyOnLoad(&gameObject());
  UpdateListSong();
  ResetDifficulty();
  SubscribeRemoteConfig();
}

// Returns true only when it has just attached to a configuration, which is how Update knows to
// catch up exactly then. With none present, or the same one as before, it adds no second pair of
// handlers.
bool LevelController::SubscribeRemoteConfig() {
  RemoteConfig* rc = RemoteConfig::ins;
  if (!rc || remoteConfig_.get() == rc) return false;
  remoteConfig_.Reset(rc);
  rc->onRemoteConfigLoad.Add([this] { UpdateListSong(); }, this);
  rc->onRemoteConfigLoad.Add([this] { ResetDifficulty(); }, this);
  return true;
}

void LevelController::Update() {
  // A configuration that started after us already applied its saved values
  // and raised its first load: catch up once.
  if (!duplicate_ && SubscribeRemoteConfig()) OnRemoteConfigLoaded();
}

void LevelController::OnDestroy() {
  // The handlers capture this, so they must be gone before the object is.
  if (auto* rc = static_cast<RemoteConfig*>(remoteConfig_.get())) rc->onRemoteConfigLoad.RemoveAll(this);
  if (ins == this) ins = nullptr;
  if (GameStatic::playingOrder == &listSong) GameStatic::playingOrder = nullptr;
}

int LevelController::IndexOfId(const std::string& id) const {
  for (size_t i = 0; i < listSong.size(); ++i)
    if (listSong[i]->id == id) return static_cast<int>(i);
  return -1;
}

// In event mode the event's songs are taken as they stand, week numbers included. Otherwise the
// catalogue is reordered and its songs' week fields are renumbered from 0.
void LevelController::UpdateListSong() {
  if (gameMode == GameMode::EventMode) {
    if (eventSongData)
      listSong = eventSongData->listSong;
    else {
      Log::Error("LevelController: event mode without event songs");
      listSong.clear();
    }
    return;
  }
  std::vector<SongPtr> list;
  if (!songData) {
    Log::Error("LevelController: no song catalogue");
    listSong.clear();
    return;
  }
  const auto& catalogue = songData->listSong;
  // Order by the authored weeks so a rebuild never reads its own renumbering;
  // a week named twice is placed once.
  std::vector<int> placed;
  // Each digit is a one-based week: an order of 213 places authored weeks 1, 0 and 2. One digit
  // per week means authored weeks above 8 can't be named here and are appended below.
  for (char ch : std::to_string(GameConst::WeekOrder)) {
    if (ch < '0' || ch > '9') continue;
    int week = ch - '0' - 1;
    if (std::find(placed.begin(), placed.end(), week) != placed.end()) continue;
    placed.push_back(week);
    for (const auto& s : catalogue)
      if (s->authoredWeek == week) list.push_back(s);
  }
  // Weeks the order doesn't name go last, in catalogue order, so they stay in the list.
  for (const auto& s : catalogue)
    if (std::find(placed.begin(), placed.end(), s->authoredWeek) == placed.end()) list.push_back(s);

  if (list.empty()) {
    Log::Error("LevelController: the song list is empty");
    listSong.clear();
    return;
  }
  // The number goes up wherever the authored week changes between neighbours: authored weeks 1, 1,
  // 0, 2 become 0, 0, 1, 2. An unnamed week keeps a single number only if its songs stand together
  // in the catalogue.
  int counter = 0;
  int previous = list.front()->authoredWeek;
  for (const auto& s : list) {
    if (s->authoredWeek != previous) ++counter;
    previous = s->authoredWeek;
    s->week = counter;
  }
  listSong = std::move(list);
}

// Replaces one week pack's songs, or the whole list for "all", with the ids given after the colon,
// in that order. "w2:a,b:x" means pack "w2" with songs a and b; a second colon and what follows
// are dropped. Ids not in the catalogue are skipped, and week numbers are not recomputed.
void LevelController::ChangeListSongWeek(const std::string& weekList) {
  auto colon = weekList.find(':');
  if (colon == std::string::npos) {
    Log::Error("LevelController: week list \"" + weekList + "\" has no ':'; list unchanged");
    return;
  }
  std::string pack = weekList.substr(0, colon);
  std::string rest = weekList.substr(colon + 1);
  if (auto more = rest.find(':'); more != std::string::npos) rest.resize(more);
  std::vector<SongPtr> found;
  size_t start = 0;
  // Equality is allowed because a trailing comma leaves start at the very end, where substr still
  // legally yields an empty id.
  while (start <= rest.size()) {
    size_t comma = rest.find(',', start);
    std::string id = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (songData)
      for (const auto& s : songData->listSong)
        if (s->id == id) {
          found.push_back(s);
          break;
        }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (pack == "all") {
    listSong = std::move(found);
    return;
  }
  auto first = std::find_if(listSong.begin(), listSong.end(), [&](const SongPtr& s) { return s->weekId == pack; });
  if (first == listSong.end()) {
    Log::Error("LevelController: no song of week pack \"" + pack + "\" in the list; list unchanged");
    return;
  }
  // Kept as an offset because erasing invalidates the iterator. Nothing before the pack's first
  // song is erased, so the offset still fits: x, p1, y, p2 with new songs p2, p1 becomes x, y and
  // then x, p2, p1, y.
  auto at = first - listSong.begin();
  std::erase_if(listSong, [&](const SongPtr& s) { return s->weekId == pack; });
  listSong.insert(listSong.begin() + at, found.begin(), found.end());
}

// In story and event mode the first song of currentWeek is played and levelId serves only when
// that week is empty, so currentWeek must be set beforehand. Free play goes the other way and
// takes currentWeek from the song found.
void LevelController::StartGame(GameMode mode, const std::string& levelId, bool tryWeek) {
  gameMode = mode;
  isTryWeek = tryWeek;
  numRevival = 0;
  std::string id = levelId;
  if (mode == GameMode::StoryMode || mode == GameMode::EventMode) {
    auto week = GetWeekSong(currentWeek);
    // A week past the last one (the unlock runs ahead of the list) has no
    // songs: fall through to the not-found path below.
    id = week.empty() ? levelId : week.front()->id;
    isSwapCharacter = false;
  }
  currentSongId = -1;
  for (size_t i = 0; i < listSong.size(); ++i) {
    const auto& s = listSong[i];
    if (s->id != id) continue;
    // An event may list the same id in several weeks; only the entry of the current week counts.
    if (mode == GameMode::EventMode && s->week != currentWeek) continue;
    currentSongId = static_cast<int>(i);
    break;
  }
  if (currentSongId < 0) {
    currentSongId = 0;
    Log::Error("Can not find level id " + id);
  }
  if (mode == GameMode::FreePlay)
    if (auto song = GetCurrentSong()) currentWeek = song->week;
  levelJumped = false;
  currentScore = 0;
  weekScore = 0;
  // Matches no numbered week, so the first AddScore starts a new week total.
  weekScoreWeek = -1;
}

SongPtr LevelController::GetCurrentSong() const {
  if (currentSongId < 0 || currentSongId >= static_cast<int>(listSong.size())) return nullptr;
  return listSong[static_cast<size_t>(currentSongId)];
}

MatchChoice LevelController::CurrentChoice() const {
  MatchChoice c;
  c.song = GetCurrentSong();
  c.songIndex = currentSongId;
  c.mode = gameMode;
  c.tryWeek = isTryWeek;
  c.difficulty = gameDifficultMode;
  c.swap = isSwapCharacter;
  c.boostHealth = isBoostHealth;
  c.boostSpeedDown = isBoostSpeedDown;
  c.boostSpeedUp = isBoostSpeedUp;
  c.customSongData = customSongData;
  c.customAudioClip = customAudioClip;
  return c;
}

SongPtr LevelController::GetSong(const std::string& levelId) const {
  int i = IndexOfId(levelId);
  return i < 0 ? nullptr : listSong[static_cast<size_t>(i)];
}

std::vector<SongPtr> LevelController::GetWeekSong(int week) const {
  std::vector<SongPtr> out;
  for (const auto& s : listSong)
    if (s->week == week) out.push_back(s);
  return out;
}

// Moves to the following song and returns it if it may be played now. The index and the saved
// unlock change before the checks below, so a null result can still have advanced both. A custom
// song is merely dropped, leaving the index alone.
SongPtr LevelController::NextSong() {
  if (customSongData) {
    ResetCustomSong();
    return nullptr;
  }
  SongPtr next;
  if (currentSongId < static_cast<int>(listSong.size()) - 1) {
    ++currentSongId;
    next = GetCurrentSong();
  }
  numRevival = 0;
  const std::string key = WeekUnlockKey(eventId);
  int unlocked = Prefs::GetInt(key, 0);
  // With 0 unlocked, a next song in week 1 saves 1, while one still in week 0 saves nothing. After
  // the last song there is no next, so the unlock rises as well and can pass the last week. Free
  // play and tried weeks save nothing.
  if (!isTryWeek && (!next || next->week > unlocked)) {
    if (gameMode == GameMode::StoryMode)
      Prefs::SetInt(WeekUnlockKey(""), SaturatedAdd(unlocked, 1));
    else if (gameMode == GameMode::EventMode)
      Prefs::SetInt(key, SaturatedAdd(unlocked, 1));
  }
  if (!next) return nullptr;
  // Events and tried story weeks stop at the end of the current week; ordinary story play runs on
  // into the next.
  bool weekOver = gameMode == GameMode::EventMode || (gameMode == GameMode::StoryMode && isTryWeek);
  if (weekOver && next->week > currentWeek) return nullptr;
  if (next->week > GameConst::MaxWeek) return nullptr;
  if (next->isIncludeInBuild) return next;
  // A song outside the build is playable only while its week is the one the delivery currently
  // holds.
  AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
  if (packs && next->weekId == packs->weekId) return next;
  return nullptr;
}

SongPtr LevelController::PreviousSong() {
  numRevival = 0;
  if (currentSongId <= 0) return nullptr;
  // Pulls an index left beyond a shortened list back first: with 5 songs, 9 becomes 5 and then 4,
  // the last song.
  if (currentSongId > static_cast<int>(listSong.size())) currentSongId = static_cast<int>(listSong.size());
  --currentSongId;
  return GetCurrentSong();
}

// Clears the running totals, then repeats the same song in free play or returns to the first song
// of its week in the other modes.
SongPtr LevelController::ReplaySong() {
  currentScore = 0;
  weekScore = 0;
  weekScoreWeek = -1;
  numRevival = 0;
  SongPtr current = GetCurrentSong();
  if (!current) return nullptr;
  if (gameMode == GameMode::FreePlay) return current;
  auto week = GetWeekSong(current->week);
  if (week.empty()) return current;
  currentSongId = IndexOfId(week.front()->id);
  return GetCurrentSong();
}

// Only returns a pick; the current index stays where it is.
SongPtr LevelController::SetRandomSong() const {
  if (listSong.empty()) {
    Log::Error("LevelController: no song to pick from");
    return nullptr;
  }
  return listSong[static_cast<size_t>(Random::Range(0, static_cast<int>(listSong.size())))];
}

int LevelController::GetMaxWeekLocal() const {
  if (listSong.empty()) return 0;
  // Takes the last entry's week as the highest, which relies on the list being in week order.
  return std::min(listSong.back()->week, GameConst::MaxWeek);
}

int LevelController::GetMaxWeek() const {
  return GetMaxWeekLocal() + static_cast<int>(BannerAds::listWeekBanner.size());
}

std::vector<std::string> LevelController::GetListWeekName() const {
  std::vector<std::string> names;
  int weeks = GetMaxWeekLocal();
  for (int w = 0; w < weeks; ++w) {
    auto songs = GetWeekSong(w);
    if (!songs.empty()) names.push_back(songs.front()->singer);
  }
  return names;
}

// currentScore runs on across weeks, while weekScore restarts when the song's week changes: 100
// and 200 in week 0, then 50 in week 1, give 350 and 50. Custom songs count towards neither and
// save nothing.
void LevelController::AddScore(int score) {
  SongPtr song = GetCurrentSong();
  if (!song) {
    Log::Error("LevelController: score without a current song");
    return;
  }
  if (IsCustomSong()) return;
  currentScore += score;
  if (song->week == weekScoreWeek) {
    weekScore += score;
  } else {
    weekScoreWeek = song->week;
    weekScore = score;
  }
  // The song's, the series' and the week's best are one save.
  Prefs::Batch save;
  // The event id prefixes the keys, so an event's bests stay apart from those saved with an empty
  // id, such as "week-2".
  GameStatic::saveHighScore(eventId + song->id, score);
  GameStatic::saveHighScore(eventId + "mode-story", currentScore);
  GameStatic::saveHighScore(eventId + "week-" + std::to_string(weekScoreWeek), weekScore);
}

// The mode must be set before UpdateListSong, which branches on it, and eventId before the unlock
// key is built from it.
void LevelController::EnterEventMode() {
  gameMode = GameMode::EventMode;
  UpdateListSong();
  eventId = eventSongData ? eventSongData->eventData.eventId : "";
  currentWeek = Prefs::GetInt(WeekUnlockKey(eventId), 0);
}

void LevelController::QuitEventMode() {
  gameMode = GameMode::StoryMode;
  eventId.clear();
  UpdateListSong();
  currentWeek = 0;
}

namespace {
// A tag as one line of text: control characters dropped, spaces trimmed, cut
// at 60 characters.
std::string OneLine(const std::string& tag) {
  constexpr size_t kMaxCharacters = 60;
  std::string out;
  size_t kept = 0;
  for (size_t i = 0; i < tag.size() && kept < kMaxCharacters;) {
    size_t n = StringUtils::CharacterBytes(tag, i);
    auto c = static_cast<unsigned char>(tag[i]);
    // A multi-byte character is copied whole, so the cut at the limit doesn't split it. Dropped
    // characters don't count towards the limit, but leading spaces do, since trimming comes last.
    if (n > 1 || (c >= 0x20 && c != 0x7f)) {
      out.append(tag, i, n);
      ++kept;
    }
    i += n;
  }
  size_t b = out.find_first_not_of(' '), e = out.find_last_not_of(' ');
  return b == std::string::npos ? "" : out.substr(b, e - b + 1);
}
}  // namespace

// A custom clip shows its cleaned tags, with the clip's name standing in when the title cleans to
// nothing. Without a current song both texts are empty.
LevelController::ShownSong LevelController::CurrentSongShown() const {
  if (IsCustomSong()) {
    std::string title = OneLine(customAudioClip->title);
    return {OneLine(customAudioClip->artist), title.empty() ? OneLine(customAudioClip->name) : title};
  }
  SongPtr song = GetCurrentSong();
  return song ? ShownSong{song->singer, song->songName} : ShownSong{};
}

void LevelController::ResetCustomSong() {
  if (!customSongData) return;
  customSongData.reset();
  customAudioClip.reset();
}

void LevelController::ResetDifficulty() {
  // Clamping keeps the cast within the three lowest values; a configured 5 gives 2. This also runs
  // on each configuration load, replacing the difficulty set by then.
  gameDifficultMode = static_cast<DifficultMode>(std::clamp(GameConst::DefaultDifficulty, 0, 2));
}

void LevelController::LoadMapData() {
  auto week = GetWeekSong(currentWeek);
  if (week.empty()) {
    Log::Error("LevelController: week " + std::to_string(currentWeek) + " has no songs to preload");
    return;
  }
  // Stopping the earlier task keeps it from publishing its stage after a newer request, and
  // clearing the results leaves them empty until the new one succeeds.
  if (mapPreloadTask) {
    mapPreloadTask->Stop();
    mapPreloadTask.reset();
  }
  mapPreload.clear();
  mapPreloadId.clear();
  mapPreloadTask = StartCoroutine(PreloadMap(week.front()));
}

// The song is taken by value so the coroutine holds its own pointer across the waits, after the
// caller's week list is gone.
Task LevelController::PreloadMap(SongPtr song) {
  co_await WaitForSeconds(1);
  if (!song->isIncludeInBuild) co_return;
  // The id becomes part of a path, so it is checked before the path is built.
  if (!SongData::IsUsableId(song->id)) {
    Log::Error("LevelController: refused stage of unusable song id \"" + song->id + "\"");
    co_return;
  }
  std::string path = "maps/" + song->id;
  co_await NextFrame();  // stages are built in place; keep the load off the calling frame
  if (!Templates::Exists(path)) co_return;
  mapPreload = path;
  mapPreloadId = song->id;
  if (playPreloadedStageMusic) playPreloadedStageMusic(path);
}

// Writes the value outright, so it can also lower the saved unlock.
void LevelController::UnlockWeek(int week) { Prefs::SetInt(WeekUnlockKey(ins ? ins->eventId : ""), week); }

// Does nothing unless a match controller exists and a reload hook is set; a level jump elsewhere
// just moves the index.
void LevelController::ReloadMatch() {
  if (GameStatic::ins && GameStatic::ins->gameController && reloadMatchScene) reloadMatchScene();
}

void LevelController::NextLevel() {
  if (ins) ChangeLevel(ins->currentSongId + 1);
}

void LevelController::ChangeLevel(int index) {
  if (!ins) return;
  // Past either end of the list the reloaded match would have no song, and
  // would neither start nor leave.
  if (index < 0 || index >= static_cast<int>(ins->listSong.size())) {
    ins->currentSongId = 0;
    Log::Error("Can not find level index " + std::to_string(index));
    return;
  }
  ins->currentSongId = index;
  // Set before the reload so that the reloading scene can already see it; StartGame clears it.
  ins->levelJumped = true;
  ReloadMatch();
}

void LevelController::ChangeLevelId(const std::string& id) {
  if (!ins) return;
  int i = ins->IndexOfId(id);
  if (i < 0) {
    ins->currentSongId = 0;
    Log::Error("Can not find level id " + id);
    return;
  }
  ChangeLevel(i);
}

// Resolves the week to its first song's id, that id to an index, and lets ChangeLevel do the jump.
// A failed lookup resets the index to 0 without reloading.
void LevelController::ChangeWeek(int week) {
  if (!ins) return;
  auto songs = ins->GetWeekSong(week);
  if (songs.empty()) {
    ins->currentSongId = 0;
    Log::Error("Can not find level id week " + std::to_string(week));
    return;
  }
  ChangeLevelId(songs.front()->id);
}

}  // namespace nf
