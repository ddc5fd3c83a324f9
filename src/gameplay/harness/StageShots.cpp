/*
 * Draws each selected stage as a posed scene and saves it as a picture. Run registers the
 * templates and one scene builder, then for each stage sets the id, seeds the random numbers,
 * loads the scene, steps the engine and takes the screenshot. BuildShot reads the id from gStage,
 * so the id must be set before the load. It puts the camera, stage, notes and health bar together
 * by hand, without a running match.
 */
#include "gameplay/harness/StageShots.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/templates/StageTemplates.h"

namespace nf {
namespace {

std::string gStage;

void Note(SceneObject* container, const std::string& path, int lane, float y, float length) {
  // Lane centres lie 1.6 apart around x = 0; `lane` must be 0 to 3.
  static const float laneX[4] = {-2.4f, -0.8f, 0.8f, 2.4f};
  SceneObject* o = Templates::Instantiate(path, container);
  if (!o) return;
  BoxBase* b = o->GetComponent<BoxBase>();
  b->initBox(0, 1, 1, length, {laneX[lane], y, 0}, lane, lane, false, true, "");
  b->setScaleBox(length, 1);
}

void BuildShot() {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  Camera* cam = camObj->AddComponent<Camera>();
  // Half the view is 3.2 units wide while the aspect is under the cap: at 0.5625 the size is 3.2 /
  // 0.5625, about 5.69, and k about 1.14. k scales the stage from a half-height of 5 to this one.
  // An aspect of 0 or less counts as 0.5625.
  float s1 = 3.2f / std::min(cam->aspect() > 0 ? cam->aspect() : 0.5625f, GameConst::MaxCameraAspect);
  float k = s1 / 5.f;
  cam->orthographicSize = s1;

  SceneObject* background = SceneObject::Create("background");
  background->transform().localScale = {k, k, 1};
  SceneObject* stage = Templates::Instantiate("maps/" + gStage, background);
  MapData* map = stage ? stage->GetComponent<MapData>() : nullptr;

  SceneObject* field = SceneObject::Create("GameController");
  SceneObject* tap = Templates::Instantiate("notes/default-taparea", field);
  if (tap) tap->transform().localPosition = {0, GameConst::TapLineY * k, 0};
  SceneObject* notes = SceneObject::Create("boxsContainer", field);
  Note(notes, "notes/default-short", 0, 0.2f, 1.6f);
  Note(notes, "notes/default-short", 1, 1.4f, 1.6f);
  Note(notes, "notes/default-long", 2, -1.2f, 4.0f);
  Note(notes, "notes/default-short", 3, 2.6f, 1.6f);
  Note(notes, "notes/default-short", 0, 3.8f, 1.6f);

  SceneObject* ui = SceneObject::Create("GameUI");
  HealthBar* bar = SceneObject::Create("HealthBar", ui)->AddComponent<HealthBar>();
  bar->Reset(map);
  // Without a stage map the picture is still taken, with no poses or judgement text.
  if (map) {
    // Sing takes a direction: 2 is up, 0 is left.
    if (Character* c = map->myPlayer) c->Sing(2);
    if (Character* c = map->opPlayer) c->Sing(0);
    if (TextScoreBonusEffect* fx = map->textScoreBonusEffect) fx->PlayEffectByState(JudgeType::PERFECT, " x12");
  }
}

}  // namespace

int StageShots::Run(Engine& engine, const std::string& dir, const std::vector<std::string>& only) {
  StageTemplates::RegisterAll();
  Files::MakeDirs(dir);
  SceneManager::Register("StageShot", BuildShot);
  int failed = 0;
  for (const auto& id : StageTemplates::stageIds()) {
    if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end()) continue;
    gStage = id;
    // Stages that place things by chance (a sweeping light) show them the same way each time.
    Random::Seed(1);
    SceneManager::LoadScene("StageShot");
    engine.Step(12);
    std::string path = dir + "/" + id + ".png";
    if (!Renderer::Screenshot(path))
      ++failed;
    else
      Log::Info("Stage picture " + path);
  }
  return failed;
}

}  // namespace nf
