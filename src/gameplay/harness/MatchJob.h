// A match started straight from the command line: sets up the level control,
// the direct start, autoplay and the lane keys, and when the match ends
// prints one JSON line with the result and asks the engine to quit.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace nf {

class GameController;
class LevelController;

struct MatchOptions {
  std::string song;
  std::string difficulty = "normal";  // easy, normal or hard
  bool swap = false;
  bool autoplay = false;
  float autoplayOffsetMs = 0;
  bool quitWhenDone = true;
  /// Nobody at the controls (headless or autoplay, without a script):
  /// dialogue advances by itself, every revival offer is taken, the advert
  /// deciding, and a match that stops progressing ends the run. Autoplay
  /// alone also lets dialogue advance.
  bool unattended = true;
  /// The song named in the result line; "" names `song`.
  std::string reportSong;
};

class MatchJob : public Component {
 public:
  MatchOptions options;
  /// 0 once the match ended normally; non-zero on a load failure or when an
  /// unattended match stopped progressing (the watchdog, in game time).
  int exitCode = -1;
  std::string resultLine;

  /// Prepares everything and queues the game scene. False (with `error`) when
  /// the catalogue, the song or the difficulty is unknown.
  static MatchJob* Begin(const MatchOptions& options, std::string& error);
  /// For matches started from the menus: the level control, the game scene,
  /// autoplay and the lane keys, and one result line for every match, naming
  /// the song and difficulty the level control played. Null (with `error`)
  /// without a catalogue.
  static MatchJob* Watch(const MatchOptions& options, std::string& error);
  /// The level controller over the packaged catalogue, made on first use;
  /// null (with `error`) when the catalogue cannot be read.
  static LevelController* EnsureLevelController(std::string& error);
  /// The result of a finished match as one JSON object.
  static Json Result(const GameController& gc, const std::string& song, const std::string& difficulty);

 protected:
  void Update() override;

 private:
  void Done(int code, const std::string& line, bool toError);
  /// Another job names its matches itself (an import's).
  bool AnotherJobNames() const;
  // A handle, not a pointer: the next match's controller may be made where
  // the last one was, and must still read as a new match.
  Handle<GameController> watched_;
  bool menus_ = false;
  int matches_ = 0;  // result lines printed
  double waitingSince_ = -1;
  double chartLength_ = 0;
};

/// Catalogue and stage checks of the command line; the failures found.
int CheckSongs();
int CheckMaps();

}  // namespace nf
