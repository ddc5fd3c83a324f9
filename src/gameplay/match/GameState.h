// The states of a match (see GameController for how it moves between them).
#pragma once

namespace nf {

enum class GameState : int {
  PREPARING = 0,
  PLAYING = 1,
  PAUSE = 2,
  GAME_OVER = 3,
  PRE_GAME_OVER = 4,
  PAUSE_TUTORIAL = 5
};

}  // namespace nf
