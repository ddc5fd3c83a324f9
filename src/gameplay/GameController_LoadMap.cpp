// Builds the stage of the song: the stage (the song's own, a harness stage or
// one the player picked, with the song's own kept hidden as the donor of
// music and singers), the chosen singers and note theme, the tap area and its
// lane receptors, the music clock, the health bar and the play field.
//
// Templates are C++ builders, so every load here is immediate: the task never
// waits for a singer or a theme, and it ends by opening the start gate itself
// (startGame), so play cannot begin on a half-built stage.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/harness/TestMap.h"
#include "gameplay/templates/StageTemplates.h"
#include "songs/LevelController.h"
#include "songs/DataEventHandler.h"
#include "songs/EventHandler.h"
#include "songs/NoteThemeData.h"
#include "foundation/Song.h"
#include "ui/SceneLoading.h"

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

/// "maps/<id><suffix>", or "maps/<id>" when the stage has no such variant.
std::string StagePath(const std::string& id, const std::string& suffix) {
  std::string path = "maps/" + id + suffix;
  return Templates::Exists(path) ? path : "maps/" + id;
}

bool IsChosen(const std::string& value, const char* defaultValue) { return !value.empty() && value != defaultValue; }

/// Puts the chosen singer (or the donor's) in `slot`, destroying the one it
/// replaces. The old singer is also dropped from the side lists, so nothing
/// keeps ticking a destroyed singer.
void ReplaceSinger(MapData& map, Handle<Character>& slot, Character* incoming) {
  Character* old = slot;
  if (!incoming || !old || incoming == old) return;
  MapData::SwapCharacter(incoming, old, true);
  for (auto* list : {&map.myPlayers, &map.opPlayers})
    for (auto& h : *list)
      if (h.get() == old) h = Handle<Character>(incoming);
  // The third singer may be the opponent itself: both names follow the swap.
  for (Handle<Character>* s : {&map.myPlayer, &map.opPlayer, &map.partnerPlayer})
    if (s->get() == old) *s = Handle<Character>(incoming);
  Object::Destroy(&old->gameObject());
}

/// The singer template chosen under `key`, or null (logged) when missing.
Character* LoadChosenSinger(const std::string& id, SceneObject* parent) {
  std::string path = "chars/" + id;
  if (!Templates::Exists(path)) {
    Log::Error(
        "Character selection khong ton tai trong Resources/chars. Kiem tra lai id cua nhan vat trong "
        "CharacterSelectCell->characterModel");
    return nullptr;
  }
  SceneObject* o = Templates::Instantiate(path, parent);
  Character* c = o ? o->GetComponent<Character>() : nullptr;
  if (!c && o) Object::Destroy(o);
  return c;
}

/// Takes the donor's singer out of the donor so it survives the donor's end.
Character* TakeFromDonor(MapData* donor, Handle<Character>& slot) {
  if (!donor) return nullptr;
  Character* c = slot;
  slot = Handle<Character>();
  return c;
}

}  // namespace

Task GameController::LoadMapData(Song* song) {
  if (!song) co_return;
  StageTemplates::EnsureRegistered();
  const std::string chosenMap = Prefs::GetString("MAP-InUseCharacter", "default-map");
  const std::string chosenNote = Prefs::GetString("NOTE-InUseCharacter", "default-note");
  const std::string chosenPlayer = Prefs::GetString("InUseCharacter", "default-pl");
  const std::string chosenOp = Prefs::GetString("OP-InUseCharacter", "default-op");
  const std::string chosenPartner = Prefs::GetString("PT-InUseCharacter", "default-pt");
  const std::string suffix = DifficultySuffix();

  // --- the stage ---------------------------------------------------------------------
  if (!background) background = SceneObject::Create("background");
  std::string path;
  SceneObject* donorObject = nullptr;
  // The harness pins the stage of the song it started; the songs after it
  // (a skipped tutorial, the next song of the week) bring their own.
  if (TestMap* test = TestMap::Current(); test && !test->mapData.empty() && test->mapData == song->id) {
    path = StagePath(test->mapData, suffix);
  } else if (!IsChosen(chosenMap, "default-map")) {
    path = StagePath(song->id, suffix);
  } else {
    path = StagePath(chosenMap, suffix);
    std::string own = "maps/" + song->id;
    if (Templates::Exists(own)) {
      donorObject = Templates::Instantiate(own, background, false);
    } else {
      Log::Error("Map is not found from downloaded asset " + song->weekId);
    }
    Prefs::DeleteKey("MAP-InUseCharacter");
  }
  SceneObject* stage = Templates::Exists(path) ? Templates::Instantiate(path, background, false) : nullptr;
  MapData* md = stage ? stage->GetComponent<MapData>() : nullptr;
  if (!md) {
    std::string problem = StageTemplates::StageProblem(path.substr(5));  // past "maps/"
    loadError = problem.empty() ? "no stage " + path : "the stage " + path + " cannot be read: " + problem;
    Log::Error(problem.empty() ? "Map is not found " + path : "Map " + path + " cannot be read: " + problem);
    if (stage) Object::Destroy(stage);
    if (donorObject) Object::Destroy(donorObject);
    co_return;
  }
  // The donor wakes (hidden under the stage's parent) so its singers can move.
  MapData* donor = nullptr;
  if (donorObject) {
    donorObject->SetActive(true);
    donor = donorObject->GetComponent<MapData>();
    for (Character* c : {donor ? donor->myPlayer.get() : nullptr, donor ? donor->opPlayer.get() : nullptr,
                         donor ? donor->partnerPlayer.get() : nullptr})
      if (c) c->gameObject().SetActive(false);
    if (donor) {
      md->musicInst = donor->musicInst;
      md->musicVoice = donor->musicVoice;
    }
  }
  stage->SetActive(true);
  mapData = md;
  for (Character* c : {md->myPlayer.get(), md->opPlayer.get(), md->partnerPlayer.get()})
    if (c) c->gameObject().SetActive(false);

  if (md->allModLoader) {
    while (!md->allModLoader->isLoadMapDone()) co_await NextFrame();
    md->allModLoader->SetCurrentMap();
  }

  // Nothing runs yet; the opening sequence (if any) starts once the audio load does.
  isAnimationDone = true;

  if (musicController) {
    musicController->Init(song, this);
    if (!musicController->levelData.ok()) {
      loadError = "chart of " + song->id + ": " + musicController->levelData.error;
      Log::Error("Chart could not be loaded: " + loadError);
      if (donorObject) Object::Destroy(donorObject);
      co_return;
    }
    float bpm = static_cast<float>(musicController->bpm);
    // A chart without a tempo has no beats to alternate the focus on.
    if (bpm > 0) focusChangeInterval = static_cast<float>(GameConst::FocusChangeBeats) * 60.f / bpm;
    Log::Info(" time change focus num " + std::to_string(GameConst::FocusChangeBeats) + " + bpm " +
              std::to_string(musicController->bpm) + " ");
  }
  _Replay();

  // --- singers -------------------------------------------------------------------------
  SceneObject* stageRoot = &md->gameObject();
  auto place = [&](Handle<Character>& slot, const std::string& chosen, const char* def, Handle<Character>* donorSlot,
                   bool deleteFirst, const char* key) {
    Character* incoming = nullptr;
    if (IsChosen(chosen, def) && md->isAllowChangeCharacter) {
      if (deleteFirst) Prefs::DeleteKey(key);
      if (Character* old = slot) old->gameObject().SetActive(false);
      incoming = LoadChosenSinger(chosen, stageRoot);
    } else if (donor && donorSlot) {
      incoming = TakeFromDonor(donor, *donorSlot);
    }
    if (incoming) ReplaceSinger(*md, slot, incoming);
    if (Character* c = slot) c->gameObject().SetActive(true);
  };
  place(md->myPlayer, chosenPlayer, "default-pl", donor ? &donor->myPlayer : nullptr, false, "InUseCharacter");
  // The third singer may be the opponent too; it is then placed as the opponent.
  if (md->partnerPlayer && md->partnerPlayer != md->opPlayer) {
    bool donorHasOne = donor && donor->partnerPlayer && donor->partnerPlayer != donor->opPlayer;
    place(md->partnerPlayer, chosenPartner, "default-pt", donorHasOne ? &donor->partnerPlayer : nullptr, false,
          "PT-InUseCharacter");
  }
  if (IsChosen(chosenOp, "default-op")) Prefs::DeleteKey("OP-InUseCharacter");
  place(md->opPlayer, chosenOp, "default-op", donor ? &donor->opPlayer : nullptr, false, "OP-InUseCharacter");
  if (donorObject) Object::Destroy(donorObject);

  if (LevelController* lc = LevelController::ins; lc && lc->isSwapCharacter) {
    if (song->IsSwapCharacterUnlocked()) md->SwapCharacter();
    else lc->isSwapCharacter = false;
  }

  // --- note theme and tap area -------------------------------------------------------
  std::string tapPath;
  bool themed = false;
  if (IsChosen(chosenNote, "default-note")) {
    std::string theme = "notes/" + chosenNote;
    SceneObject* t = Templates::Exists(theme) ? Templates::Instantiate(theme, &gameObject(), false) : nullptr;
    NoteThemeData* data = t ? t->GetComponent<NoteThemeData>() : nullptr;
    if (data) {
      themed = true;
      md->tapArea = tapPath = data->tapArea;
      if (!data->shortNote.empty()) boxSquarePrefab = data->shortNote;
      if (!data->longNote.empty()) boxSquareLongPrefab = data->longNote;
    } else {
      Log::Error(
          "Character selection khong ton tai trong Resources/notes. Kiem tra lai id cua nhan vat trong "
          "CharacterSelectCell->characterModel");
    }
    if (t) Object::Destroy(t);
  }
  if (!themed) {
    if (md->tapArea.empty()) md->tapArea = gDefaultTapArea;
    tapPath = md->tapArea;
    if (!md->shortNote.empty()) boxSquarePrefab = md->shortNote;
    if (!md->longNote.empty()) boxSquareLongPrefab = md->longNote;
  }
  SceneObject* tap = !tapPath.empty() && Templates::Exists(tapPath) ? Templates::Instantiate(tapPath, &gameObject())
                                                                     : nullptr;
  if (!tap) tap = SceneObject::Create("TapArea", &gameObject());
  // The lanes are looked up by index: make sure there is a receptor for each.
  for (size_t i = tap->children().size(); i < std::max<size_t>(4, defaulBoxPos.size()); ++i) {
    SceneObject* r = SceneObject::Create("receptor" + std::to_string(i), tap);
    float x = i < defaulBoxPos.size() ? defaulBoxPos[i]->localPosition.x : 0.f;
    r->transform().localPosition = {x, 0, 0};
  }
  tTapArea = &tap->transform();
  tTapArea->localPosition = {0, GameConst::TapLineY, 0};
  listTouchEffect.clear();
  for (SceneObject* r : tap->children()) listTouchEffect.emplace_back(r);
  if (musicController) musicController->listTick.emplace_back(tap);
  if (musicController) AddTick(md);

  // --- health bar and note events ----------------------------------------------------
  if (!md->healthBarCustom.empty() && healthBar && Templates::Exists(md->healthBarCustom)) {
    SceneObject* old = &healthBar->gameObject();
    Transform* parent = old->transform().parent();
    SceneObject* custom = Templates::Instantiate(md->healthBarCustom, parent ? &parent->gameObject() : nullptr);
    if (HealthBar* bar = custom ? custom->GetComponent<HealthBar>() : nullptr) {
      custom->transform().localScale = old->transform().localScale;
      custom->transform().localPosition = old->transform().localPosition;
      custom->transform().SetSiblingIndex(old->transform().GetSiblingIndex());
      old->SetActive(false);
      if (gameUI) gameUI->ReplaceStartGameObject(old, custom);
      healthBar = bar;
    } else if (custom) {
      Object::Destroy(custom);
    }
  }
  if (healthBar) {
    healthBar->onDie.RemoveAll(this);
    healthBar->onDie.Add([this] { PreGameOver(); }, this);
    healthBar->Reset(md);
  }
  if (EventHandler* handler = EventHandler::ins)
    if (DataEventHandler* holder = DataEventHandler::ins) handler->AppendNoteEventListener(holder->listNoteEvents);

  // --- play field ----------------------------------------------------------------------
  Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
  float s0 = cam ? cam->orthographicSize : 5.f;
  float aspect = cam ? cam->aspect() : 0.5625f;
  // A zero aspect or camera size would divide by zero: keep the portrait defaults.
  if (!(aspect > 0)) aspect = 0.5625f;
  float s1 = 3.2f / std::min(aspect, GameConst::MaxCameraAspect);
  float k = s0 > 0 ? s1 / s0 : 1.f;
  if (cam) cam->orthographicSize = s1;
  if (bottom1Transform) bottom1Transform->localPosition = bottom1Transform->localPosition * k;
  if (topTransform) topTransform->localPosition = topTransform->localPosition * k;
  tTapArea->localPosition = Vec3{0, GameConst::TapLineY, 0} * k;
  if (background) background->transform().localScale = background->transform().localScale * k;
  if (!defaulBoxPos.empty()) distanceMoving = defaulBoxPos[0]->position().y - tTapArea->position().y;
  Log::Info("distanceMoving :: " + std::to_string(distanceMoving));
  resetSpeed();

  if (SceneLoading* loading = FindObjectOfType<SceneLoading>()) loading->EndLoading();
  if (LevelController* lc = LevelController::ins) {
    lc->mapPreload.clear();
    lc->mapPreloadId.clear();
  }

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
