#include "gameplay/AllModLoader.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Texture.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/templates/StageTemplates.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
// The fading overlay comes up over the match (made when none is up) for the
// pool's first load and for each swap.
void StartOverlay() {
  if (AlphaLoading* o = AlphaLoading::Instance()) o->StartLoading(0.1f);
}
void EndOverlay() {
  if (AlphaLoading* o = AlphaLoading::Current()) o->EndLoading(0.1f);
}
void ShowMapProgress(const std::string& mapId, float progress) {
  if (AlphaLoading* o = AlphaLoading::Current())
    o->ShowCustomLoadingText("Loading map " + mapId + " - progress " +
                             std::to_string(static_cast<int>(std::clamp(progress, 0.f, 1.f) * 100)));
}
}  // namespace

namespace {
// Moves `o` out of the outgoing map onto the stage, where it stood.
void Rescue(Component* c, SceneObject& outgoing, MapData& stage) {
  if (c && c->transform().IsChildOf(&outgoing.transform())) c->transform().SetParent(&stage.transform(), true);
}
}  // namespace

void AllModLoader::KeepWhatStays(MapData& stage, SceneObject& outgoing, const Handle<Character> (&before)[3]) {
  // What the new map has none of would go with the old map: it stays on.
  Rescue(stage.myPlayer.get(), outgoing, stage);
  Rescue(stage.opPlayer.get(), outgoing, stage);
  Rescue(stage.partnerPlayer.get(), outgoing, stage);
  Rescue(stage.textScoreBonusEffect.get(), outgoing, stage);
  // A replaced singer that is not the old map's own (one the player chose)
  // would otherwise stand beside the new map's.
  for (const Handle<Character>& h : before) {
    Character* c = h.get();
    if (!c || c == stage.myPlayer.get() || c == stage.opPlayer.get() || c == stage.partnerPlayer.get()) continue;
    if (!c->transform().IsChildOf(&outgoing.transform())) c->gameObject().SetActive(false);
  }
}

void AllModLoader::Awake() {
  if (MapData* md = GetComponent<MapData>()) md->allModLoader = this;
}

void AllModLoader::OnDestroy() {
  if (MapData* md = GetComponent<MapData>(); md && md->allModLoader == this) md->allModLoader = nullptr;
}

void AllModLoader::Start() {
  if (!loadOnStart) return;
  StartOverlay();
  StartCoroutine(LoadMapPoolTask(true));
}

TimingMap* AllModLoader::GetCurrentMap() {
  if (currentMapIndex < 0 || currentMapIndex >= static_cast<int>(listMapId.size())) return nullptr;
  return &listMapId[currentMapIndex];
}

TimingMap* AllModLoader::GetNextMap() {
  int next = currentMapIndex + 1;
  if (next >= static_cast<int>(listMapId.size())) return nullptr;
  return &listMapId[next];
}

bool AllModLoader::SwapDue(float t) const {
  int next = currentMapIndex + 1;
  if (isChangingMap || next >= static_cast<int>(listMapId.size())) return false;
  return t > listMapId[next].time;
}

void AllModLoader::Update() {
  GameController* gc = GameController::THIS;
  if (!gc || !gc->musicController) return;
  if (SwapDue(gc->musicController->GetCurrentTimePlay())) StartCoroutine(ChangeMapTask());
}

Task AllModLoader::LoadMapPoolTask(bool showProgress) {
  isLoadMapDoneFlag = false;
  ++poolLoads_;
  int count = static_cast<int>(listMapId.size());
  int n = std::min(count - currentMapIndex, mapPoolSize);
  for (int i = 0; i < n; ++i) {
    int index = currentMapIndex + i;
    if (index < 0 || index >= count) break;
    TimingMap& entry = listMapId[index];
    // Entries another pool load is building, or has built, are left to it.
    if (entry.map || entry.loading || entry.loaded) continue;
    entry.loading = true;
    std::string path = "maps/" + entry.mapId;
    std::string mapId = entry.mapId;
    if (showProgress) ShowMapProgress(mapId, 0);
    co_await NextFrame();
    // Its pictures decode on workers and upload a few a frame: every map
    // after the first loads during the match, where a stall would show.
    // They are held until the map is built, which then shares them. The
    // pictures are most of a map's load: they make its progress, to 90.
    std::shared_ptr<PictureRequest> pictures = Texture::LoadAsync(StageTemplates::PicturesOf(path));
    std::function<void(float)> progress;
    if (showProgress) progress = [mapId](float p) { ShowMapProgress(mapId, 0.9f * p); };
    co_await PreparePictures(pictures, GameConst::LoadFrameBudgetMs, progress);
    co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
    // The plan may have been cleared meanwhile.
    if (index >= static_cast<int>(listMapId.size())) break;
    TimingMap& e = listMapId[index];
    SceneObject* map = Templates::Exists(path) ? Templates::Instantiate(path, nullptr, false) : nullptr;
    if (map) {
      // A map that swaps maps of its own is only shown here, never run.
      if (AllModLoader* nested = map->GetComponent<AllModLoader>()) {
        nested->loadOnStart = false;
        nested->listMapId.resize(std::min<size_t>(nested->listMapId.size(), 1));
      }
      map->transform().SetParent(&transform(), false);
      e.map = map;
    } else {
      Log::Warning("All mod load: no stage " + path);
    }
    e.loading = false;
    e.loaded = true;
    if (showProgress) ShowMapProgress(e.mapId, 1);
  }
  // What the maps behind the current one used, and nothing shows now, goes.
  Resources::UnloadUnusedAssets();
  // Only the last pool load still running says the pool is ready.
  if (--poolLoads_ == 0) isLoadMapDoneFlag = true;
  if (showProgress) EndOverlay();
}

void AllModLoader::SetCurrentMap() {
  TimingMap* entry = GetCurrentMap();
  GameController* gc = GameController::THIS;
  if (!entry || !gc || !entry->map) return;
  Log::Info("All mod load map " + entry->mapId);
  SceneObject* map = entry->map.get();
  map->SetActive(true);
  MapData* from = map->GetComponent<MapData>();
  MapData* into = gc->mapData;
  if (from && into && from != into) {
    if (from->myPlayer) into->myPlayer = from->myPlayer.get();
    if (from->opPlayer) into->opPlayer = from->opPlayer.get();
    into->partnerPlayer = from->partnerPlayer.get();
    if (from->textScoreBonusEffect) into->textScoreBonusEffect = from->textScoreBonusEffect.get();
    into->tapEffect = from->tapEffect;
    into->animCustomGameOver = from->animCustomGameOver;
  }
  if (gc->background) {
    Vec3 scale = map->transform().localScale;
    Vec3 pos = map->transform().localPosition;
    map->transform().SetParent(&gc->background->transform(), false);
    map->transform().localScale = scale;
    map->transform().localPosition = pos;
  }
}

Task AllModLoader::ChangeMapTask() {
  isChangingMap = true;
  StartOverlay();
  // The song plays on under a swap: its notes still take the player's touches.
  if (AlphaLoading* o = AlphaLoading::Current(); o && o->bg) o->bg->blocksRaycasts = false;
  int next = currentMapIndex + 1;
  // The overlay names the map coming in; the pool has usually built it already.
  // Asked again after each wait: the plan may have changed meanwhile.
  auto known = [this, next] { return next < static_cast<int>(listMapId.size()); };
  if (known()) ShowMapProgress(listMapId[next].mapId, listMapId[next].loaded ? 1.f : 0.f);
  co_await WaitForSeconds(0.1);
  // The next map must be built before the current one goes: the match keeps
  // using the current one's singers and effects until the new ones are in.
  auto ready = [this, next, known] { return !known() || !listMapId[next].loading; };
  if (known() && !listMapId[next].loaded && !listMapId[next].loading) StartCoroutine(LoadMapPoolTask(false));
  co_await WaitUntil(ready);
  GameController* gc = GameController::THIS;
  if (known()) {
    ShowMapProgress(listMapId[next].mapId, 1);
    MapData* stage = gc ? gc->mapData : nullptr;
    if (gc && stage) gc->RemoveTick(stage);
    Handle<SceneObject> old = listMapId[currentMapIndex].map;
    Handle<Character> before[] = {stage ? stage->myPlayer : Handle<Character>(),
                                  stage ? stage->opPlayer : Handle<Character>(),
                                  stage ? stage->partnerPlayer : Handle<Character>()};
    currentMapIndex = next;
    SetCurrentMap();
    // A missing next stage keeps the current map on screen.
    if (listMapId[currentMapIndex].map) {
      if (stage && old) KeepWhatStays(*stage, *old, before);
      if (old) Object::Destroy(old.get());
      listMapId[next - 1].map = nullptr;
    } else {
      listMapId[currentMapIndex].map = old;
      listMapId[next - 1].map = nullptr;
    }
    if (gc && stage) gc->AddTick(stage);
  }
  StartCoroutine(LoadMapPoolTask(false));
  EndOverlay();
  isChangingMap = false;
}

}  // namespace nf
