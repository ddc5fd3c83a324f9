#include "gameplay/GameController.h"

namespace nf {

GameController* GameController::THIS = nullptr;

}  // namespace nf
