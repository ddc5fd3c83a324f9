#include "ImportJob.h"

#include <iostream>

#include "MatchAdsBridge.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "gameplay/GameController.h"
#include "gameplay/harness/TestMap.h"
#include "level/LevelController.h"
#include "menus/RhythmDataConverter.h"

namespace nf {
namespace {
Handle<ImportJob> running;
}

ImportJob* ImportJob::Begin(const std::string& path, const MatchOptions& match, bool pickCharacter,
                            std::string& error) {
  if (!MatchJob::EnsureLevelController(error)) return nullptr;
  SceneObject* o = SceneObject::Create("ImportJob");
  Object::DontDestroyOnLoad(o);
  auto* job = o->AddComponent<ImportJob>();
  job->options = match;
  job->options.reportSong = "custom";
  running = job;
  Handle<ImportJob> self(job);
  // With no one to pick, the character selection goes on by itself.
  RhythmDataConverter::hooks.openCharacterSelect = nullptr;
  if (!pickCharacter)
    RhythmDataConverter::hooks.openCharacterSelect = [self](std::function<void()> next) {
      if (self) self->goneOnAt_ = Time::unscaledTime();
      next();
    };
  RhythmDataConverter::hooks.beforeGameScene = [self] {
    if (!self) return;
    MatchOptions m = self->options;
    if (LevelController* lc = LevelController::ins)
      if (auto song = lc->GetCurrentSong()) m.song = song->id;
    std::string why;
    ConnectMatchAds();
    self->match = MatchJob::Begin(m, why);
    // The importer loads the game scene itself, showing its progress.
    if (self->match)
      if (auto* test = self->match->gameObject().GetComponent<TestMap>()) test->loadsScene = false;
    if (!self->match) {
      std::cerr << "notefall: " << why << "\n";
      self->exitCode = 1;
      Engine::Quit();
    }
  };
  // The importer lives in the scene it was started from and goes with it.
  auto* converter = SceneObject::Create("RhythmDataConverter")->AddComponent<RhythmDataConverter>();
  converter->onFailed = [self](const std::string& why) {
    std::cerr << "notefall: " << why << "\n";
    if (!self) return;
    self->exitCode = 1;
    if (self->options.quitWhenDone) Engine::Quit();
  };
  converter->OnFileSelected(path);
  return job;
}

void ImportJob::Update() {
  // Nobody answers an unattended run whose match never comes (its rewarded
  // advert skipped or failed leaves the character selection waiting).
  if (goneOnAt_ < 0 || match || exitCode >= 0) return;
  if (Time::unscaledTime() - goneOnAt_ < kMatchWaitSeconds) return;
  std::cerr << "notefall: the imported song's match did not start within " << static_cast<int>(kMatchWaitSeconds)
            << " s of game time, waiting for the rewarded advert before it\n";
  exitCode = 1;
  Engine::Quit();
}

void ImportJob::ImportDroppedFiles(const MatchOptions& match) {
  Input::fileDropped().Add([match](const std::string& path) {
    if (GameController::THIS || (running && running->exitCode < 0 && !running->match)) return;
    std::string error;
    if (!Begin(path, match, true, error)) std::cerr << "notefall: " << error << "\n";
  });
}

}  // namespace nf
