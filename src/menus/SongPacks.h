// How a song row fetches the week asset pack of a song that does not ship
// with the game. The download service fills the hooks in; with nothing
// filled in every such fetch fails (the player stays on the list, told so).
#pragma once
#include <functional>
#include <string>

namespace nf {

class Song;

struct SongPacks {
  struct Hooks {
    std::function<void(const Song&)> loadPack;
    std::function<bool()> isDone;
    std::function<std::string()> statusText;
    /// The pack arrived (checked once isDone holds).
    std::function<bool()> hasAsset;
  };
  static inline Hooks hooks;

  static void LoadPack(const Song& song) {
    if (hooks.loadPack) hooks.loadPack(song);
  }
  static bool isDone() { return !hooks.isDone || hooks.isDone(); }
  static std::string statusText() { return hooks.statusText ? hooks.statusText() : std::string(); }
  static bool hasAsset() { return hooks.hasAsset && hooks.hasAsset(); }
};

}  // namespace nf
