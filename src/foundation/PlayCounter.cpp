/*
 * Keeps two running totals directly in Prefs with no copy in memory: each Add method reads the
 * stored number, adds one with saturation and writes it back, so a missing key counts as 0 and the
 * first Add stores 1.
 */
#include "foundation/PlayCounter.h"

#include "engine/core/Math.h"
#include "engine/store/Prefs.h"

namespace nf {
namespace {
constexpr const char* kSongPlays = "number_time_play_song";
constexpr const char* kGamePlays = "number_time_play_game";
}  // namespace

int PlayCounter::GetSongPlayCount() { return Prefs::GetInt(kSongPlays, 0); }
void PlayCounter::SetSongPlayCount(int count) { Prefs::SetInt(kSongPlays, count); }
void PlayCounter::AddSongPlay() { SetSongPlayCount(SaturatedAdd(GetSongPlayCount(), 1)); }

int PlayCounter::GetGamePlayCount() { return Prefs::GetInt(kGamePlays, 0); }
void PlayCounter::SetGamePlayCount(int count) { Prefs::SetInt(kGamePlays, count); }
void PlayCounter::AddGamePlay() { SetGamePlayCount(SaturatedAdd(GetGamePlayCount(), 1)); }

}  // namespace nf
