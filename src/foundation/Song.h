// One catalogue entry: display names, the ids behind its files, per-difficulty
// speed factors, singer icons and where its data lives.
#pragma once
#include <memory>
#include <string>

namespace nf {

struct Sprite;

class Song {
 public:
  std::string songName;
  std::string singer;
  std::string id;
  std::string fileId;
  float speedMultipleEasy = 1;
  float speedMultiple = 1;
  float speedMultipleHard = 1;
  bool hasVocal = true;
  int week = 1;
  std::string weekId;
  std::shared_ptr<Sprite> myCharacterIcon;
  std::shared_ptr<Sprite> opCharacterIcon;
  bool isDataSwap = false;
  bool isSelectBackground = true;
  bool isIncludeInBuild = true;
  bool isMappingNote = false;
  bool unlock = false;
  bool IsOnline = false;
  bool hasSongData = true;
  int costAds = 0;
  std::string songNameUnicode;
  std::string singerUnicode;

  /// The week as authored in the catalogue. The level controller renumbers
  /// `week` when it builds its order and orders by this, so rebuilding gives
  /// the same list every time.
  int authoredWeek = 1;

  Song() = default;
  Song(std::string id, std::string fileId, std::string songName, std::string singer, bool unlock, bool isOnline,
       bool hasSongData, bool hasVocal);

  /// Base name of the chart and audio files: fileId, or id when it is empty.
  const std::string& GetFileId() const { return fileId.empty() ? id : fileId; }
  std::string GetInstAudioName() const { return hasVocal ? GetFileId() + "_Inst" : GetFileId(); }
  std::string GetVoicesAudioName() const { return hasVocal ? GetFileId() + "_Voices" : GetFileId(); }
  /// 0 easy, 2 hard, anything else normal.
  float GetSpeedMultiple(int difficulty) const;
  void RefreshUnicodeNames();
  bool IsSwapCharacterUnlocked() const;
  void UnlockSwapCharacter() const;
  void LogInfo() const;
};

using SongPtr = std::shared_ptr<Song>;

}  // namespace nf
