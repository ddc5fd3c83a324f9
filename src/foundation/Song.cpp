/*
 * Builds a song with its folded names, picks its speed factor and tracks whether its swap
 * character is unlocked. That unlock lives in the preferences under the song's id, not in the
 * object, so Song objects with the same id share it.
 */
#include "foundation/Song.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/BuiltInSongIds.h"
#include "foundation/StringUtils.h"

namespace nf {

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

Song::Song(std::string id_, std::string fileId_, std::string songName_, std::string singer_, bool unlock_,
           bool isOnline, bool hasSongData_, bool hasVocal_)
    : songName(std::move(songName_)),
      singer(std::move(singer_)),
      id(std::move(id_)),
      fileId(std::move(fileId_)),
      hasVocal(hasVocal_),
      unlock(unlock_),
      IsOnline(isOnline),
      hasSongData(hasSongData_) {
  // Must follow the initialisers, since it reads the members they fill and not the parameters,
  // which have been moved from.
  RefreshUnicodeNames();
}

float Song::GetSpeedMultiple(int difficulty) const {
  if (difficulty == 2) return speedMultipleHard;
  if (difficulty == 0) return speedMultipleEasy;
  return speedMultiple;
}

// Call this again after changing singer or songName; the folded copies don't follow by themselves.
void Song::RefreshUnicodeNames() {
  singerUnicode = StringUtils::ConvertStringToUnUnicode(singer);
  songNameUnicode = StringUtils::ConvertStringToUnUnicode(songName);
}

bool Song::IsSwapCharacterUnlocked() const {
  if (Prefs::GetInt("IsUnlockChar2" + id, 0) > 0) return true;
  // Songs in the built-in list count as unlocked with nothing stored.
  const auto& ids = BuiltInSongIds::swapCharacterDefaultUnlock;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Song::UnlockSwapCharacter() const { Prefs::SetInt("IsUnlockChar2" + id, 1); }

void Song::LogInfo() const {
  Log::Info("id :: " + id + " - fileID :: " + fileId + " - songName :: " + songName + " - singer :: " + singer +
            " - unlock :: " + Flag(unlock) + " - isOnline :: " + Flag(IsOnline) +
            " - hasSongData :: " + Flag(hasSongData));
}

}  // namespace nf
