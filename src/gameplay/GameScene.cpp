#include "gameplay/GameScene.h"

#include <cmath>

#include "audio/MusicPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/GameStatic.h"
#include "foundation/PlayerSettings.h"
#include "gameplay/DebugList.h"
#include "gameplay/FieldAboveBanner.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScreensUI.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MatchAnimationToolHost.h"
#include "gameplay/MusicController.h"
#include "gameplay/templates/StageTemplates.h"
#include "ui/InGameDebugAddToScreen.h"

namespace nf {

void GameScene::ReloadRunningMatch() {
  if (GameController::THIS) GameController::THIS->ReloadScene();
}

void GameScene::Register() {
  MatchAnimationToolHost::Install();  // stage animations reach the match through it
  SceneManager::Register(SCENE_GAME, [] {
    // Each match plays with the player's settings as they stand when it opens.
    GameController::isDisplayOpNote = PlayerSettings::displayOpNote();
    GameController::timeNoteDelay = static_cast<int>(std::lround(PlayerSettings::noteDelayMs()));
    if (GameStatic::ins) GameStatic::ins->currentScreen = GameStatic::ScreenKind::GAME_SCREEN;
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.08f, 0.06f, 0.14f, 1};
    camObj->AddComponent<FieldAboveBanner>();

    SceneObject* background = SceneObject::Create("background");
    SceneObject* ui = SceneObject::Create("GameUI");
    GameUI* gameUI = ui->AddComponent<GameUI>();
    SceneObject* health = SceneObject::Create("HealthBar", ui);
    HealthBar* bar = health->AddComponent<HealthBar>();
    GameScreensUI::Build(*gameUI, health);
    GameScreensUI::RegisterTemplates();

    SceneObject* music = SceneObject::Create("MusicController");
    MusicPlayer* player = music->AddComponent<MusicPlayer>();
    MusicController* clock = music->AddComponent<MusicController>();
    clock->musicPlayer = player;

    // The controller stands at the origin: its line children's local y are world y.
    SceneObject* root = SceneObject::Create("GameController");
    SceneObject* container = SceneObject::Create("boxsContainer", root);
    SceneObject* top = SceneObject::Create("topTransform", root);
    top->transform().localPosition = {0, kTopY, 0};
    SceneObject* bottom = SceneObject::Create("bottom1Transform", root);
    bottom->transform().localPosition = {0, kMissY, 0};
    GameController* gc = root->AddComponent<GameController>();
    for (int i = 0; i < 4; ++i) {
      SceneObject* lane = SceneObject::Create("defaulBoxPos" + std::to_string(i), root);
      lane->transform().localPosition = {kLaneX[i], kSpawnY, 0};
      gc->defaulBoxPos.push_back(&lane->transform());
    }
    gc->boxsContainer = container;
    gc->topTransform = &top->transform();
    gc->bottom1Transform = &bottom->transform();
    gc->background = background;
    gc->mainCamera = cam;
    gc->musicController = clock;
    gc->healthBar = bar;
    gc->gameUI = gameUI;
    gc->gDefaultTapArea = "notes/default-taparea";
    gc->touchEffectPrefab = "effects/touch";
    clock->gameController = gc;
    // Reading every stage description takes a few milliseconds: here, not
    // in the first frame of the match, which also lays out the whole HUD.
    StageTemplates::EnsureRegistered();
    // Developer mode: the console's commands for the match ("kc", "sc").
    if (Engine* engine = Engine::Instance(); engine && engine->config().dev) {
      SceneObject* debug = SceneObject::Create("DebugList");
      debug->AddComponent<DebugList>();
      debug->AddComponent<InGameDebugAddToScreen>();
    }
  });
}

}  // namespace nf
