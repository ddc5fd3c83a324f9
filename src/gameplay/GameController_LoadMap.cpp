// Builds the stage of the song: the stage object, the tap area and its lane
// receptors, the music clock, the health bar and the play field. This is the
// plain road (the song's own stage, default singers and notes); choices of
// stage, singers and note theme are layered on by the stage side.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "foundation/GameConst.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/TestMap.h"
#include "songs/LevelController.h"
#include "songs/Song.h"

namespace nf {

namespace {
std::string DifficultySuffix() {
  if (!LevelController::ins) return "";
  switch (LevelController::ins->gameDifficultMode) {
    case LevelController::DifficultMode::easy: return "-easy";
    case LevelController::DifficultMode::hard: return "-hard";
    default: return "";
  }
}
}  // namespace

Task GameController::LoadMapData(Song* song) {
  std::string id = song->id;
  if (TestMap* test = TestMap::Current(); test && !test->mapData.empty()) id = test->mapData;
  std::string path = "maps/" + id + DifficultySuffix();
  if (!Templates::Exists(path)) path = "maps/" + id;
  SceneObject* stage = Templates::Exists(path) ? Templates::Instantiate(path, background) : nullptr;
  MapData* md = stage ? stage->GetComponent<MapData>() : nullptr;
  if (!md) {
    loadError = "no stage " + path;
    Log::Error("Map is not found " + path);
    if (stage) Object::Destroy(stage);
    co_return;
  }
  stage->SetActive(true);
  mapData = md;
  if (!md->shortNote.empty()) boxSquarePrefab = md->shortNote;
  if (!md->longNote.empty()) boxSquareLongPrefab = md->longNote;

  // Tap area: the stage's, else the default, else four bare receptors.
  std::string tapPath = !md->tapArea.empty() ? md->tapArea : gDefaultTapArea;
  SceneObject* tap = !tapPath.empty() && Templates::Exists(tapPath) ? Templates::Instantiate(tapPath, &gameObject())
                                                                     : nullptr;
  if (!tap) {
    tap = SceneObject::Create("TapArea", &gameObject());
    for (size_t i = 0; i < defaulBoxPos.size(); ++i) {
      SceneObject* r = SceneObject::Create("Receptor" + std::to_string(i), tap);
      r->transform().localPosition = {defaulBoxPos[i]->localPosition.x, 0, 0};
    }
  }
  tTapArea = &tap->transform();
  listTouchEffect.clear();
  for (SceneObject* r : tap->children()) listTouchEffect.emplace_back(r);

  if (musicController) {
    musicController->Init(song, this);
    if (!musicController->levelData.ok()) {
      loadError = "chart of " + song->id + ": " + musicController->levelData.error;
      Log::Error("Chart could not be loaded: " + loadError);
      co_return;
    }
    musicController->listTick.emplace_back(tap);
    AddTick(md);
    float bpm = static_cast<float>(musicController->bpm);
    if (bpm > 0) focusChangeInterval = static_cast<float>(GameConst::FocusChangeBeats) * 60.f / bpm;
    Log::Info(" time change focus num " + std::to_string(GameConst::FocusChangeBeats) + " + bpm " +
              std::to_string(musicController->bpm) + " ");
  }

  if (healthBar) {
    healthBar->onDie.Add([this] { PreGameOver(); }, this);
    healthBar->Reset(md);
  }

  // Play field fitted to the screen width.
  Camera* cam = mainCamera ? mainCamera : Camera::main();
  float s0 = cam ? cam->orthographicSize : 5.f;
  float aspect = cam ? cam->aspect() : 0.5625f;
  float s1 = 3.2f / std::min(aspect > 0 ? aspect : 0.5625f, GameConst::MaxCameraAspect);
  float k = s0 > 0 ? s1 / s0 : 1.f;
  if (cam) cam->orthographicSize = s1;
  if (bottom1Transform) bottom1Transform->localPosition = bottom1Transform->localPosition * k;
  if (topTransform) topTransform->localPosition = topTransform->localPosition * k;
  tTapArea->localPosition = Vec3{0, GameConst::TapLineY, 0} * k;
  if (background) background->transform().localScale = background->transform().localScale * k;
  if (!defaulBoxPos.empty()) distanceMoving = defaulBoxPos[0]->position().y - tTapArea->position().y;
  Log::Info("distanceMoving :: " + std::to_string(distanceMoving));
  _Replay();

  // The opening sequence and the audio load run side by side; whichever ends
  // last starts the match.
  if (musicController) musicController->LoadMusic(song);
  if (md->listStartAnimation.empty()) {
    OnStartAnimationDone();
  } else {
    isAnimationDone = false;
    animationTask = StartCoroutine(PlayStartAnimation());
  }
}

}  // namespace nf
