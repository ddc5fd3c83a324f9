#include "gameplay/harness/EndScreenShot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "gameplay/ZELGameResult.h"

namespace nf {

void EndScreenShot::Update() {
  if (!taken.empty()) return;
  GameController* gc = GameController::THIS;
  GameUI* ui = gc ? gc->gameUI.get() : nullptr;
  if (!ui) return;
  // The result screen counts once its lines have all been revealed; the
  // game-over screen has no such mark, so it gets a fixed entrance time.
  std::string screen;
  float settle = 0;
  if (ui->gGameResult && ui->gGameResult->activeInHierarchy()) {
    ZELGameResult* r = ui->gGameResult->GetComponent<ZELGameResult>();
    if (!r || r->isShown) screen = "result";
    settle = resultSettle;
  } else if (ui->gGameOver && ui->gGameOver->activeInHierarchy()) {
    screen = "gameover";
    settle = gameOverSettle;
  }
  if (screen.empty()) {
    readySince_ = -1;
    return;
  }
  if (screen != pending_ || readySince_ < 0) {
    pending_ = screen;
    readySince_ = Time::unscaledTime();
  }
  if (Time::unscaledTime() - readySince_ < settle) return;
  taken = screen;
  ok = Renderer::Screenshot(path);
  if (ok)
    Log::Info("End screen (" + screen + ") written to " + path);
  else
    Log::Error("End screen could not be written to " + path);
  Engine::Quit();
}

}  // namespace nf
