// The player's saved progress: unlocked songs, best scores and stars, adverts
// watched per song, favourites, coins, settings and a few backend records,
// all in the preferences under the keys below (each write durable on return).
// Also the scene hub: each scene that needs it holds one, and the most
// recently created one is `ins`.
//
// Song operations walk the playing order (LevelController::ins->listSong, which
// the level controller lends as `playingOrder`); without one they log and act
// on an empty list.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/SongData.h"
#include "foundation/SongListView.h"

namespace nf {

class GameStatic : public Component {
 public:
  enum class ScreenKind { MAIN_MENU_SCREEN = 0, GAME_SCREEN = 1 };

  static inline GameStatic* ins = nullptr;
  static inline bool IsConnectedGooglePlayService = false;
  /// The level controller's song list while it lives (set and cleared by it).
  static inline const std::vector<SongPtr>* playingOrder = nullptr;

  /// The fade over the screen while a song's files are checked; the overlay
  /// sits in a higher layer, so app/ fills these in. Unset: no fade.
  struct LoadingHooks {
    std::function<void(float duration)> show;
    std::function<void(float duration)> hide;
  };
  static inline LoadingHooks loading;

  ScreenKind currentScreen = ScreenKind::MAIN_MENU_SCREEN;
  Handle<SongListView> listSongController;
  Handle<SceneObject> boxScoreArea;
  /// The running match's controller (set and cleared by it); held here as a
  /// component, since the match sits above the saved state.
  Handle<Component> gameController;
  bool isFirstTime = false;
  bool isShowCustomAds = false;
  int numberRevival = 0;
  SongDataPtr songData;
  Handle<Component> ratePopup;
  Handle<SceneObject> toastPool;

  // --- Song status and unlocking
  void setSongStatus(const std::string& songId, int status);
  bool isSongUnlock(const std::string& songId) const;
  void UnlockSong(const std::string& songId, int unused = 0);
  void unlockRandomSong(int unused = 0);
  int getTotalNumberSongUnlock() const;
  void setTotalNumberSongUnlock(int count);
  void countTotalNumberSongUnlock();
  std::vector<std::string> getListLastSongsUnlock() const;
  void setListLastSongsUnlock(const std::string& joined);
  void setLastSongsUnlock(const std::string& songId);
  std::string getLastSongID() const;
  void setLastSongID(const std::string& songId);
  int getNumberAdsNeedToUnLock(int n) const;
  int getNumberStarNeedToUnLock(int n) const;
  int getNumberAdsOfSong(const std::string& songId) const;
  void setNumberAdsOfSong(const std::string& songId, int count);
  int getFirstSongLock() const;
  SongPtr getSongByID(const std::string& songId) const;
  SongPtr getNextSong(const std::string& songId) const;
  SongPtr getPreviousSong(const std::string& songId) const;
  std::vector<SongPtr> getListSongLocked() const;
  std::vector<SongPtr> getListSongUnLocked() const;
  std::vector<std::string> getListSongIDToUnlock(const std::string& excludedId, int count) const;

  // --- Scores (best only)
  static int getHighScore(const std::string& key);
  static bool saveHighScore(const std::string& key, int score);
  static int getHighScoreStar(const std::string& key);
  static bool saveHighScoreStar(const std::string& key, int stars);
  static int getHighNumber();
  static bool saveHighNumber(int value);

  // --- Adverts, favourites, currency and settings
  static bool isRemoveAds();
  void setRemoveAdsFlag(int value);
  static bool isClickAdsID(int id);
  static void setClickAdsID(int id, int value);
  bool isFavoriteSong(const std::string& songId) const;
  void setFavoriteSong(const std::string& songId, int value);
  int getPlayerCoin() const;
  void setPlayerCoin(int coins);
  /// Saturates at the integer range instead of wrapping.
  void addPlayerCoin(int coins);
  bool isInitPlayerCoin() const;
  void setInitPlayerCoinStatus(int value);
  static int getNumDiamond();
  static int addDiamond(int diamonds);
  static int getBallSelected();
  static void saveBallSelected(int id);
  static bool isUnlockBall(int id);
  static void unLockBall(int id);
  static bool isSoundEnale();
  static void saveSoundSetting(int value);
  static bool isMusicEnale();
  static void saveMusicSetting(int value);
  static bool isTutorial();
  static void setTutorial(int value);
  bool isBanned() const;
  void setBannedStatus(int value);
  std::string getSongName(const std::string& songId) const;
  void setSongName(const std::string& songId, const std::string& name);
  std::string getSingerName(const std::string& songId) const;
  void setSingerName(const std::string& songId, const std::string& name);
  static std::string getOneSignalPlayerID();
  static void setOneSignalPlayerID(const std::string& id);
  bool isSetupStatusListSong(int version) const;
  void setupStatusListSong(int version);

  // --- Game data and configuration
  static std::string getGameData();
  static void saveGameData(const std::string& data);
  static bool canContinue();
  static std::string getGameConfig();
  void setGameConfig(const std::string& config);
  static void SetGameConfig(const std::string& config);

  // --- Purchase log
  /// The stored records; a stored text that is no JSON array is logged,
  /// copied to "log_buy_coin_data_corrupt" and read as an empty array.
  static Json getLogBuyCoinData();
  static void logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId,
                         int unused = 0);
  static void clearLogBuyCoinData();

  // --- Platform services
  static void openStore();
  static void ConnectToGooglePlayService();
  static void postScore(int, int) {}
  void saveGameData() {}

  // --- Song files and server song lists
  bool hasSongData(const std::string& songId) const;
  bool HasSongAudioFile(const Song& song) const;
  /// Makes sure the song's chart and audio are there, then calls cb. Gives up
  /// (overlay hidden, cb not called, logged) after songFilesTimeout seconds.
  void PlaySong(SongPtr song, std::function<void()> cb);
  static void setSongInfo(const std::string& songId, const std::string& json);
  /// The stored object, or nothing when absent, empty or not a JSON object.
  static std::optional<Json> getSongInfo(const std::string& songId);
  std::vector<std::string> getListNewSongs() const;
  void setListNewSong(const std::string& joined);
  std::vector<std::string> getListSongsExtra() const;
  void setListSongsExtra(const std::string& joined);
  void addSongExtra(const std::string& songId);
  static void SetRecentAddNewSongsFlag(int value);
  void addListSongExtends(const std::string&) {}
  int getListSongVersion() const;
  void setListSongVersion(int version);
  int GetSongDataVersion() const;
  void SetSongDataVersion(int version);
  int getNumberSongClient() const;
  void setNumberSongClient(int count);
  static void SetListAllSongsFromServer(const std::vector<std::string>& ids);
  static std::optional<std::vector<std::string>> GetListAllSongsFromServer();
  static void SetListNewSongsFromServer(const std::vector<std::string>& ids);
  static std::optional<std::vector<std::string>> GetListNewSongsFromServer();

  static inline float songFilesTimeout = 10;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUpSongStatuses();
  Task LoadSongFiles(SongPtr song, std::function<void()> cb);
  const std::vector<SongPtr>& Songs() const;
  void ReloadList();
};

}  // namespace nf
