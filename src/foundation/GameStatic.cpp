/*
 * Keeps the player's saved state, nearly all of it as Prefs entries whose keys are often a fixed
 * prefix plus a song id or number, and decides from it which songs are open. Awake publishes the
 * instance and runs a versioned pass that opens songs from stars, advert counts and the song
 * before; it needs playingOrder to be set by then, or the pass is left for a later start.
 * Unlocking writes in a batch and then refreshes the song list. PlaySong runs a task that waits
 * for a song's chart and audio before calling back. The server's song id lists go to binary files
 * instead.
 */
#include "foundation/GameStatic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/services/Application.h"
#include "engine/store/Prefs.h"
#include "foundation/BinaryFileStore.h"
#include "foundation/BuiltInSongIds.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"

namespace nf {

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// An empty text gives an empty list, not one empty item. Empty parts between commas are kept:
// "a,,b" gives three items and "a," gives two.
std::vector<std::string> SplitComma(const std::string& joined) {
  std::vector<std::string> out;
  if (joined.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t comma = joined.find(',', start);
    out.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

template <class List>
bool ContainsIgnoreCase(const List& list, std::string_view text) {
  std::string want = Lower(text);
  for (const auto& item : list)
    if (Lower(item) == want) return true;
  return false;
}

// The first row whose bound is above n wins, so rows must be in rising order of bound. With the
// star table {1, 1}, {99999, 3}, n = 0 gives 1 and n = 1 gives 3. The fallback is for n at or past
// the last bound.
int Lookup(const auto& table, int n, int fallback) {
  for (const auto& row : table)
    if (row.bound > n) return row.value;
  return fallback;
}

// Only a strictly higher value is stored and answers true. A missing key counts as 0, so a first
// result of 0 or less is not saved.
bool SaveBest(const std::string& key, int value) {
  if (Prefs::GetInt(key, 0) >= value) return false;
  Prefs::SetInt(key, value);
  return true;
}

const std::vector<SongPtr> kNoSongs;

constexpr const char* kBuyLogKey = "log_buy_coin_data";

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

void GameStatic::Awake() {
  ins = this;
  SetUpSongStatuses();
}

void GameStatic::Start() {
  isFirstTime = true;
  PlayCounter::AddGamePlay();
}

void GameStatic::OnDestroy() {
  // Another instance may have taken over ins by now; clearing it without the test would wipe that
  // one.
  if (ins == this) ins = nullptr;
}

const std::vector<SongPtr>& GameStatic::Songs() const {
  if (!playingOrder) {
    Log::Error("GameStatic: no level controller, so no song list");
    return kNoSongs;
  }
  return *playingOrder;
}

void GameStatic::ReloadList() {
  if (SongListView* list = listSongController.get()) list->reload();
}

void GameStatic::SetUpSongStatuses() {
  // The stored version is compared with the wanted one, so raising SongStatusSetupVersion makes
  // the pass run again on existing saves.
  if (isSetupStatusListSong(GameConst::SongStatusSetupVersion)) return;
  // The version mark and every status it sets reach the file together.
  Prefs::Batch pass;
  // Without the level controller there is no list to walk; keep the pass for
  // a later start instead of marking it done.
  if (!playingOrder) {
    Log::Error("GameStatic: song statuses not set up, no level controller yet");
    return;
  }
  setupStatusListSong(GameConst::SongStatusSetupVersion);
  if (!songData) {
    Log::Error("Song Data is null");
    return;
  }
  const auto songs = Songs();  // copy: unlocking never reshapes it, but be safe
  // The first loop counts open songs here; the second uses the count to pick its thresholds, so
  // the loops can't be merged.
  int c = 0;
  const int clearStars = GameConst::StarsToUnlockSong;
  // Opens the default songs, songs with enough stars and the song after one with enough stars.
  // With clearStars 3 and songs A, B, C, none open yet and only A at 3 stars, A and B open and c
  // becomes 2.
  for (const auto& s : songs) {
    if (ContainsIgnoreCase(BuiltInSongIds::listSongIdsDefaultUnlock, s->id) || getHighScoreStar(s->id) >= clearStars) {
      setSongStatus(s->id, 1);
      ++c;
    } else if (isSongUnlock(s->id)) {
      ++c;
    } else if (SongPtr prev = getPreviousSong(s->id); prev && getHighScoreStar(prev->id) >= clearStars) {
      setSongStatus(s->id, 1);
      ++c;
    }
  }
  for (const auto& s : songs) {
    // The advert threshold grows with c: with the start tables one advert is enough while c is 0,
    // then three are needed.
    if (!isSongUnlock(s->id) && getNumberAdsOfSong(s->id) >= getNumberAdsNeedToUnLock(c)) {
      setSongStatus(s->id, 1);
      ++c;
    } else if (getHighScoreStar(s->id) >= getNumberStarNeedToUnLock(c)) {
      setSongStatus(s->id, 1);
      ++c;
    }
  }
}

// ---------------------------------------------------------------------------
// Song status and unlocking

void GameStatic::setSongStatus(const std::string& songId, int status) {
  Prefs::SetInt("unlock_song_" + songId, status);
}
bool GameStatic::isSongUnlock(const std::string& songId) const { return Prefs::GetInt("unlock_song_" + songId, 0) > 0; }

// The second argument is unused. The lock state is read before the status is written, since
// afterwards the song would look open.
void GameStatic::UnlockSong(const std::string& songId, int) {
  // Only a real lock -> unlock change counts; unlocking twice must not
  // inflate the total or push the id into the recent list again.
  bool wasLocked = !isSongUnlock(songId);
  {
    // The block closes the batch before ReloadList runs, so status, recent list and total are
    // handed over together before the list is refreshed.
    Prefs::Batch unlock;
    setSongStatus(songId, 1);
    if (wasLocked) {
      setLastSongsUnlock(songId);
      countTotalNumberSongUnlock();
    }
  }
  ReloadList();
}

void GameStatic::unlockRandomSong(int) {
  auto locked = getListSongLocked();
  if (locked.empty()) return;
  // Every locked song can be drawn, the last one too.
  const auto& song = locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))];
  {
    Prefs::Batch unlock;
    setSongStatus(song->id, 1);
    setLastSongsUnlock(song->id);
    countTotalNumberSongUnlock();
  }
  ReloadList();
}

int GameStatic::getTotalNumberSongUnlock() const { return Prefs::GetInt("total_number_song_unlock", 0); }
void GameStatic::setTotalNumberSongUnlock(int count) { Prefs::SetInt("total_number_song_unlock", count); }
void GameStatic::countTotalNumberSongUnlock() { setTotalNumberSongUnlock(SaturatedAdd(getTotalNumberSongUnlock(), 1)); }

std::vector<std::string> GameStatic::getListLastSongsUnlock() const {
  return SplitComma(Prefs::GetString("last_songs_unlock", ""));
}
void GameStatic::setListLastSongsUnlock(const std::string& joined) { Prefs::SetString("last_songs_unlock", joined); }

// Appends the id as the newest entry and drops the oldest ones. With two kept, "a,b" plus c
// becomes "b,c". An id containing a comma would read back as two.
void GameStatic::setLastSongsUnlock(const std::string& songId) {
  auto list = getListLastSongsUnlock();
  // At least 1, because keep - 1 on an unsigned 0 would wrap round.
  const size_t keep = static_cast<size_t>(std::max(1, GameConst::LastUnlockedSongsKept));
  // Keep the newest keep-1 ids (a longer stored list shrinks to size here).
  if (list.size() >= keep) list.erase(list.begin(), list.end() - static_cast<long>(keep - 1));
  std::string joined;
  for (const auto& id : list) joined += id + ",";
  joined += songId;
  setListLastSongsUnlock(joined);
}

std::string GameStatic::getLastSongID() const { return Prefs::GetString("last_song_id", GameConst::DefaultLastSongId); }
void GameStatic::setLastSongID(const std::string& songId) { Prefs::SetString("last_song_id", songId); }

int GameStatic::getNumberAdsNeedToUnLock(int n) const {
  return Lookup(GameConst::AdsToUnlockTable, n, GameConst::AdsToUnlockSong);
}
int GameStatic::getNumberStarNeedToUnLock(int n) const {
  return Lookup(GameConst::StarsToUnlockTable, n, GameConst::StarsToUnlockSong);
}

int GameStatic::getNumberAdsOfSong(const std::string& songId) const { return Prefs::GetInt("ads_song_" + songId, 0); }
void GameStatic::setNumberAdsOfSong(const std::string& songId, int count) {
  Prefs::SetInt("ads_song_" + songId, count);
}

// Gives the index just before the first locked song, so a first lock at index 4 gives 3. The
// answer is 0 when the first song is locked, when none is, or when the list is empty.
int GameStatic::getFirstSongLock() const {
  const auto& songs = Songs();
  for (size_t i = 0; i < songs.size(); ++i)
    if (!isSongUnlock(songs[i]->id)) return i == 0 ? 0 : static_cast<int>(i) - 1;
  return 0;
}

SongPtr GameStatic::getSongByID(const std::string& songId) const {
  for (const auto& s : Songs())
    if (s->id == songId) return s;
  return nullptr;
}

// Null for the last song and for an unknown id. Testing i + 1 < size rather than i < size - 1
// keeps an empty list from wrapping the unsigned size.
SongPtr GameStatic::getNextSong(const std::string& songId) const {
  const auto& songs = Songs();
  for (size_t i = 0; i + 1 < songs.size(); ++i)
    if (songs[i]->id == songId) return songs[i + 1];
  return nullptr;
}

// Starts at 1 because the first song has none before it; the first song and an unknown id both
// give null.
SongPtr GameStatic::getPreviousSong(const std::string& songId) const {
  const auto& songs = Songs();
  for (size_t i = 1; i < songs.size(); ++i)
    if (songs[i]->id == songId) return songs[i - 1];
  return nullptr;
}

std::vector<SongPtr> GameStatic::getListSongLocked() const {
  std::vector<SongPtr> out;
  for (const auto& s : Songs())
    if (!isSongUnlock(s->id)) out.push_back(s);
  return out;
}

std::vector<SongPtr> GameStatic::getListSongUnLocked() const {
  std::vector<SongPtr> out;
  for (const auto& s : Songs())
    if (isSongUnlock(s->id)) out.push_back(s);
  return out;
}

// Takes locked songs in playing order, skipping excludedId, and may return fewer than count when
// not enough are locked.
std::vector<std::string> GameStatic::getListSongIDToUnlock(const std::string& excludedId, int count) const {
  std::vector<std::string> out;
  // Asking for none gives none (the count is tested before anything is added).
  for (const auto& s : Songs()) {
    if (count <= 0) break;
    if (s->id == excludedId) continue;
    if (!isSongUnlock(s->id)) {
      out.push_back(s->id);
      --count;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Scores

int GameStatic::getHighScore(const std::string& key) { return Prefs::GetInt("high_score_" + key, 0); }
bool GameStatic::saveHighScore(const std::string& key, int score) { return SaveBest("high_score_" + key, score); }
int GameStatic::getHighScoreStar(const std::string& key) { return Prefs::GetInt("high_score_star_" + key, 0); }
bool GameStatic::saveHighScoreStar(const std::string& key, int stars) {
  return SaveBest("high_score_star_" + key, std::min(stars, 3));
}
int GameStatic::getHighNumber() { return Prefs::GetInt("high_number", 0); }
bool GameStatic::saveHighNumber(int value) { return SaveBest("high_number", value); }

// ---------------------------------------------------------------------------
// Adverts, favourites, currency and settings

bool GameStatic::isRemoveAds() { return Prefs::GetInt("remove_ads", 0) > 0; }
void GameStatic::setRemoveAdsFlag(int value) { Prefs::SetInt("remove_ads", value); }
bool GameStatic::isClickAdsID(int id) { return Prefs::GetInt("click_ads_" + std::to_string(id), 0) != 0; }
void GameStatic::setClickAdsID(int id, int value) { Prefs::SetInt("click_ads_" + std::to_string(id), value); }
bool GameStatic::isFavoriteSong(const std::string& songId) const {
  return Prefs::GetInt("favorite_song_" + songId, 0) > 0;
}
void GameStatic::setFavoriteSong(const std::string& songId, int value) {
  Prefs::SetInt("favorite_song_" + songId, value);
}
int GameStatic::getPlayerCoin() const { return Prefs::GetInt("player_coin", 0); }
void GameStatic::setPlayerCoin(int coins) { Prefs::SetInt("player_coin", coins); }
void GameStatic::addPlayerCoin(int coins) { setPlayerCoin(SaturatedAdd(getPlayerCoin(), coins)); }
// A mark of its own, so a balance of 0 can be told from one that was never set up.
bool GameStatic::isInitPlayerCoin() const { return Prefs::GetInt("init_player_coin_status", 0) > 0; }
void GameStatic::setInitPlayerCoinStatus(int value) { Prefs::SetInt("init_player_coin_status", value); }
int GameStatic::getNumDiamond() { return Prefs::GetInt("num_diamond", 0); }
int GameStatic::addDiamond(int diamonds) {
  int total = SaturatedAdd(getNumDiamond(), diamonds);
  Prefs::SetInt("num_diamond", total);
  return total;
}
int GameStatic::getBallSelected() { return Prefs::GetInt("ball_id", 0); }
void GameStatic::saveBallSelected(int id) { Prefs::SetInt("ball_id", id); }
bool GameStatic::isUnlockBall(int id) { return Prefs::GetInt("unlock_ball_" + std::to_string(id), 0) == 1; }
void GameStatic::unLockBall(int id) { Prefs::SetInt("unlock_ball_" + std::to_string(id), 1); }
// Defaults to 1, so sound is on until a setting is saved. Only exactly 1 reads as on; the music
// setting below works the same way.
bool GameStatic::isSoundEnale() { return Prefs::GetInt("sound", 1) == 1; }
void GameStatic::saveSoundSetting(int value) { Prefs::SetInt("sound", value); }
bool GameStatic::isMusicEnale() { return Prefs::GetInt("music", 1) == 1; }
void GameStatic::saveMusicSetting(int value) { Prefs::SetInt("music", value); }
bool GameStatic::isTutorial() { return Prefs::GetInt("tutorial", 0) == 1; }
void GameStatic::setTutorial(int value) { Prefs::SetInt("tutorial", value); }
bool GameStatic::isBanned() const { return Prefs::GetInt("is_banned", 0) == 1; }
void GameStatic::setBannedStatus(int value) { Prefs::SetInt("is_banned", value); }
std::string GameStatic::getSongName(const std::string& songId) const {
  return Prefs::GetString("song_name_" + songId, "");
}
void GameStatic::setSongName(const std::string& songId, const std::string& name) {
  Prefs::SetString("song_name_" + songId, name);
}
std::string GameStatic::getSingerName(const std::string& songId) const {
  return Prefs::GetString("singer_name_" + songId, "");
}
void GameStatic::setSingerName(const std::string& songId, const std::string& name) {
  Prefs::SetString("singer_name_" + songId, name);
}
std::string GameStatic::getOneSignalPlayerID() { return Prefs::GetString("one_signal_player_id", ""); }
void GameStatic::setOneSignalPlayerID(const std::string& id) { Prefs::SetString("one_signal_player_id", id); }
bool GameStatic::isSetupStatusListSong(int version) const {
  return Prefs::GetInt("setup_song_data_version", 0) >= version;
}
void GameStatic::setupStatusListSong(int version) { Prefs::SetInt("setup_song_data_version", version); }

// ---------------------------------------------------------------------------
// Game data and configuration

std::string GameStatic::getGameData() { return Prefs::GetString("game_data", ""); }
void GameStatic::saveGameData(const std::string& data) { Prefs::SetString("game_data", data); }
bool GameStatic::canContinue() { return !getGameData().empty(); }
std::string GameStatic::getGameConfig() { return Prefs::GetString("game_config", ""); }
void GameStatic::setGameConfig(const std::string& config) { SetGameConfig(config); }
void GameStatic::SetGameConfig(const std::string& config) { Prefs::SetString("game_config", config); }

// ---------------------------------------------------------------------------
// Purchase log

Json GameStatic::getLogBuyCoinData() {
  // The answer is always a JSON array: the stored one, or an empty one when nothing is stored or
  // the text can't be used, so logBuyCoin can append without checking.
  std::string text = Prefs::GetString(kBuyLogKey, "");
  if (text.empty()) return Json::array();
  JsonResult parsed = ParseJson(text);
  if (parsed && parsed.value->is_array()) return *parsed.value;
  // Keep the unreadable records aside before anything can overwrite them.
  const std::string aside = std::string(kBuyLogKey) + "_corrupt";
  // The bad text stays under the main key until the next write, so each read comes through here
  // again; searching for it in the copy keeps it from being added twice. Different bad texts are
  // joined with line breaks.
  std::string kept = Prefs::GetString(aside, "");
  if (kept.find(text) == std::string::npos) Prefs::SetString(aside, kept.empty() ? text : kept + "\n" + text);
  Log::Error(std::string("GameStatic: purchase log is not a JSON array; kept under ") + aside);
  return Json::array();
}

// Reads the whole log, appends one record and writes it all back. After an unreadable log this
// replaces the bad text, which getLogBuyCoinData has by then set aside. The last argument is
// unused.
void GameStatic::logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId,
                            int) {
  Json record = Json::object();
  record["pack_id"] = packId;
  record["coin_add"] = coinAdd;
  record["player_coin"] = playerCoin;
  record["transaction_id"] = transactionId;
  Json log = getLogBuyCoinData();
  log.push_back(std::move(record));
  Prefs::SetString(kBuyLogKey, log.dump());
}

void GameStatic::clearLogBuyCoinData() {
  Prefs::DeleteKey(kBuyLogKey);
  Prefs::Save();
}

// ---------------------------------------------------------------------------
// Platform services

void GameStatic::openStore() {
  Log::Info("Open store page " + GameConst::StorePageUrl);
  Application::OpenURL(GameConst::StorePageUrl);
}

void GameStatic::ConnectToGooglePlayService() {
  if (IsConnectedGooglePlayService) return;
  // No game service on this platform: the sign-in answers false.
  bool result = false;
  Log::Info(std::string("Connected to google play service :: ") + Flag(result));
  IsConnectedGooglePlayService = result;
}

// ---------------------------------------------------------------------------
// Song files and server song lists

bool GameStatic::hasSongData(const std::string& songId) const {
  // Built-in ids pass without a look at the disk, whatever their letter case. Other ids need a
  // .json file named after them in the data folder; a name SafeJoin refuses counts as missing.
  if (ContainsIgnoreCase(BuiltInSongIds::listSongIds, songId)) return true;
  auto path = Paths::SafeJoin(Paths::dataDir(), songId + ".json");
  return path && Files::Exists(*path);
}

// Audio is looked up by GetFileId(), not by the id used for the chart, and only in the data
// folder; LoadSongFiles checks the packaged copy.
bool GameStatic::HasSongAudioFile(const Song& song) const {
  auto path = Paths::SafeJoin(Paths::dataDir(), "MusicData/" + song.GetFileId() + ".mp3");
  return path && Files::Exists(*path);
}

// cb runs only when the files are ready; a null song or a timeout ends without calling it.
void GameStatic::PlaySong(SongPtr song, std::function<void()> cb) {
  if (!song) {
    Log::Error("GameStatic: PlaySong without a song");
    return;
  }
  StartCoroutine(LoadSongFiles(std::move(song), std::move(cb)));
}

// Takes song and cb by value: the task outlives the call that started it, and references could
// dangle after the first wait.
Task GameStatic::LoadSongFiles(SongPtr song, std::function<void()> cb) {
  // A song without hasSongData has no chart to wait for, and an online song needs no local audio,
  // so each counts as ready from the start.
  bool isSongDataReady = !song->hasSongData ? true : hasSongData(song->id);
  bool isSongAudioReady = song->IsOnline ? true : HasSongAudioFile(*song);
  Log::Info(std::string("isSongDataReady :: ") + Flag(isSongDataReady) +
            " -- isSongAudioReady :: " + Flag(isSongAudioReady));
  bool hasError = false;
  if (loading.show) loading.show(0.5f);

  if (!isSongAudioReady) {
    // The packaged audio is read in place; no URL round trip on the desktop.
    auto packaged = Paths::SafeJoin(Paths::assetsDir(), "MusicData/" + song->GetFileId() + ".mp3");
    co_await NextFrame();
    if (packaged && Files::Exists(*packaged))
      isSongAudioReady = true;
    else
      Log::Error("www :: error :: " + (packaged ? "no packaged file " + *packaged : std::string("unsafe file id")));
  }

  double waited = 0;
  // Each round tests for ready first, then for the error, then for the timeout, so a chart that
  // turns up during the last wait still counts. With a timeout of 10, twenty waits of 0.5 pass
  // before giving up.
  for (;;) {
    if (isSongDataReady && isSongAudioReady) {
      // Hidden before cb runs, so a loading display that cb itself starts is not hidden again
      // here.
      if (loading.hide) loading.hide(0.5f);
      if (cb) cb();
      co_return;
    }
    if (hasError) {
      if (loading.hide) loading.hide(0.5f);
      co_return;
    }
    // Nothing downloads the missing file here, so don't wait forever.
    if (waited >= songFilesTimeout) {
      Log::Error("GameStatic: files of song " + song->id + " still missing after " +
                 std::to_string(static_cast<int>(songFilesTimeout)) + " s; giving up");
      // Setting the flag and going round again sends the failure through the one exit that hides
      // the loading display and skips cb.
      hasError = true;
      continue;
    }
    co_await WaitForSeconds(0.5);
    waited += 0.5;
    // Only the chart is looked up again; the audio answer was settled before the loop.
    if (!isSongDataReady) isSongDataReady = hasSongData(song->id);
  }
}

void GameStatic::setSongInfo(const std::string& songId, const std::string& json) {
  Prefs::SetString("song_info_" + songId, json);
}

// Nothing stored, broken JSON and JSON that isn't an object all give nothing; only the last two
// are logged.
std::optional<Json> GameStatic::getSongInfo(const std::string& songId) {
  std::string text = Prefs::GetString("song_info_" + songId, "");
  if (text.empty()) return std::nullopt;
  JsonResult parsed = ParseJson(text);
  if (!parsed || !parsed.value->is_object()) {
    Log::Warning("GameStatic: song info of " + songId + " is not a JSON object");
    return std::nullopt;
  }
  return parsed.value;
}

std::vector<std::string> GameStatic::getListNewSongs() const {
  return SplitComma(Prefs::GetString("list_new_song_id", ""));
}
void GameStatic::setListNewSong(const std::string& joined) { Prefs::SetString("list_new_song_id", joined); }
std::vector<std::string> GameStatic::getListSongsExtra() const {
  return SplitComma(Prefs::GetString("list_song_extra_id", ""));
}
void GameStatic::setListSongsExtra(const std::string& joined) { Prefs::SetString("list_song_extra_id", joined); }

// Joins with a comma only when something is stored, as a leading comma would read back as an empty
// id. An id added twice is listed twice.
void GameStatic::addSongExtra(const std::string& songId) {
  std::string stored = Prefs::GetString("list_song_extra_id", "");
  setListSongsExtra(stored.empty() ? songId : stored + "," + songId);
  Prefs::SetInt("recent_add_new_songs", 1);
}

void GameStatic::SetRecentAddNewSongsFlag(int value) { Prefs::SetInt("recent_add_new_songs", value); }
int GameStatic::getListSongVersion() const {
  return Prefs::GetInt("list_song_version", GameConst::DefaultSongListVersion);
}
void GameStatic::setListSongVersion(int version) { Prefs::SetInt("list_song_version", version); }
int GameStatic::GetSongDataVersion() const {
  return Prefs::GetInt("song_data_version", GameConst::DefaultSongListVersion);
}
void GameStatic::SetSongDataVersion(int version) { Prefs::SetInt("song_data_version", version); }
int GameStatic::getNumberSongClient() const {
  return Prefs::GetInt("number_song_client", GameConst::DefaultClientSongCount);
}
void GameStatic::setNumberSongClient(int count) { Prefs::SetInt("number_song_client", count); }

// Replaces the whole list in its own file rather than in Prefs. Save's answer is dropped, so a
// failed write shows only in the log.
void GameStatic::SetListAllSongsFromServer(const std::vector<std::string>& ids) {
  BinaryFileStore::shared.Save(ids, "list_all_songs_from_server");
}
// Nothing means no usable file, so callers must test the result before using the list.
std::optional<std::vector<std::string>> GameStatic::GetListAllSongsFromServer() {
  return BinaryFileStore::shared.Load("list_all_songs_from_server");
}
void GameStatic::SetListNewSongsFromServer(const std::vector<std::string>& ids) {
  BinaryFileStore::shared.Save(ids, "list_new_songs_from_server");
}
std::optional<std::vector<std::string>> GameStatic::GetListNewSongsFromServer() {
  return BinaryFileStore::shared.Load("list_new_songs_from_server");
}

}  // namespace nf
