// Lifetime play counters in the saved preferences; they gate the adverts.
// Every write is durable when the call returns (the store commits each set);
// a count stops at the largest int instead of wrapping.
#pragma once

namespace nf {

class PlayCounter {
 public:
  /// Matches set up or replayed: "number_time_play_song".
  static int GetSongPlayCount();
  static void SetSongPlayCount(int count);
  static void AddSongPlay();
  /// Game openings and returns to the home screen: "number_time_play_game".
  static int GetGamePlayCount();
  static void SetGamePlayCount(int count);
  static void AddGamePlay();
  /// The same count under the name the match code uses.
  static int GetSongPlays() { return GetSongPlayCount(); }
};

}  // namespace nf
