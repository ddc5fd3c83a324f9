#include "gameplay/match/StageLoader.h"

#include <chrono>
#include <future>

#include <algorithm>
#include <cmath>

#include "audio/MusicPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Texture.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/Song.h"
#include "gameplay/Character.h"
#include "gameplay/FieldAboveBanner.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/harness/TestMap.h"
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/CutScenes.h"
#include "gameplay/match/LaneEffects.h"
#include "gameplay/match/MatchEnd.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/NoteSpeed.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "services/AssetDeliveryDownload.h"
#include "services/AssetPack.h"
#include "songs/DataEventHandler.h"
#include "songs/EventHandler.h"
#include "songs/NoteThemeData.h"
#include "ui/SceneLoading.h"
#include "ui/ToastManager.h"

namespace nf {

namespace {

std::string DifficultySuffix(DifficultMode difficulty) {
  switch (difficulty) {
    case DifficultMode::easy: return "-easy";
    case DifficultMode::hard: return "-hard";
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

StageLoader::Choices StageLoader::ReadChoices(const MatchChoice& match) {
  return {
      Prefs::GetString("MAP-InUseCharacter", "default-map"), Prefs::GetString("NOTE-InUseCharacter", "default-note"),
      Prefs::GetString("InUseCharacter", "default-pl"),      Prefs::GetString("OP-InUseCharacter", "default-op"),
      Prefs::GetString("PT-InUseCharacter", "default-pt"),   DifficultySuffix(match.difficulty)};
}

Task StageLoader::Load(Song* song) {
  if (!song) co_return;
  StageTemplates::EnsureRegistered();
  // The music decodes on workers while the stage goes up.
  MusicController* music = scene_.musicController.get();
  if (music && music->musicPlayer && !scene_.choice.customAudioClip) music->musicPlayer->PrefetchSongAudio(song);
  const Choices chosen = ReadChoices(scene_.choice);
  const Pick pick = PickStage(*song, chosen);
  // Nothing to play: back to the menus rather than a loading screen left up.
  if (pick.path.empty()) {
    end_.GoToHome();
    co_return;
  }
  // The pictures decode on worker threads, several at once, while frames go
  // on (headless they are ready at once); the templates then share them
  // instead of decoding them one by one. They are uploaded before the build,
  // as the stage draws (hidden under the loading screen) once it is placed.
  std::shared_ptr<PictureRequest> pictures = Texture::LoadAsync(PicturesFor(pick, chosen));
  co_await PreparePictures(pictures, GameConst::LoadFrameBudgetMs);
  // In a window each step waits for the next frame once this one is busy, so
  // the loading screen keeps moving while the stage goes up.
  co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  SceneObject* donorObject = nullptr;
  if (!pick.donorPath.empty()) {
    donorObject = Templates::Instantiate(pick.donorPath, Background(), false);
    co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  }
  Placed placed = PlaceStage(*song, pick.path, donorObject);
  if (!placed.map) {
    end_.GoToHome();
    co_return;
  }
  MapData* md = placed.map;
  // The chart is parsed on a worker while the swap maps and the frames go on
  // (a long chart takes tens of milliseconds).
  std::future<LevelData> chart;
  if (scene_.musicController)
    chart = std::async(std::launch::async,
                       [found = MusicController::FindChart(*song, md, scene_.choice.difficulty)]() mutable {
                         found.Parse();
                         return std::move(found);
                       });
  if (md->allModLoader) {
    while (!md->allModLoader->isLoadMapDone()) co_await NextFrame();
    md->allModLoader->SetCurrentMap();
  }
  co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  if (chart.valid()) {
    // On the fixed clock the parse is waited for within the frame, as every
    // load is there, so a match repeats frame for frame.
    bool fixedClock = !Engine::Instance() || Engine::Instance()->headless();
    while (!fixedClock && chart.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await NextFrame();
    LevelData read = chart.get();
    read.Finish();
    scene_.musicController->UseChart(std::move(read));
  }
  // Nothing runs yet; the opening sequence (if any) starts once the audio load does.
  cutScenes_.isAnimationDone = true;
  if (!StartClock(*song, placed)) {
    end_.GoToHome();
    co_return;
  }
  sink_.ResetMatch();
  co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  PlaceSingers(placed, chosen);
  ApplySwap(*song, *md);
  MarkPlayerSide(*md);
  co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  BuildTapArea(*md, chosen);
  FitHealthBar(*md);
  if (EventHandler* handler = EventHandler::ins)
    if (DataEventHandler* holder = DataEventHandler::ins) handler->AppendNoteEventListener(holder->listNoteEvents);
  co_await NextFrameIfBusy(GameConst::LoadFrameBudgetMs);
  FitPlayField();
  FinishLoading(*song);
}

std::vector<std::string> StageLoader::PicturesFor(const Pick& pick, const Choices& chosen) const {
  std::vector<std::string> out = StageTemplates::PicturesOf(pick.path);
  // The donor's singers may come over to the picked stage.
  if (!pick.donorPath.empty()) StageTemplates::AddPictures(out, StageTemplates::PicturesOf(pick.donorPath));
  const std::pair<const std::string*, const char*> singers[] = {
      {&chosen.player, "default-pl"}, {&chosen.op, "default-op"}, {&chosen.partner, "default-pt"}};
  for (auto [id, def] : singers)
    if (IsChosen(*id, def)) StageTemplates::AddPictures(out, StageTemplates::PicturesOfSinger(*id));
  const std::string notes = IsChosen(chosen.note, "default-note") ? "notes/" + chosen.note : scene_.gDefaultTapArea;
  StageTemplates::AddPictures(out, StageTemplates::PicturesOfNotes(notes));
  return out;
}

// --- the stage -------------------------------------------------------------------------

std::string StageLoader::OwnStagePath(const Song& song, const std::string& suffix) {
  if (song.isIncludeInBuild) return StagePath(song.id, suffix);
  // A downloaded week: only the pack of the song's own week carries its stage.
  AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
  AssetPack* pack = packs ? packs->currentAsset.get() : nullptr;
  if (!pack || !pack->loaded() || packs->weekId != song.weekId) {
    Log::Error("Map is not found from downloaded asset " + song.weekId);
    scene_.loadError = "the stage of " + song.id + " is not in a loaded pack of " + song.weekId;
    if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast("Load asset fail, please try again!");
    return "";
  }
  std::string name = pack->Contains(song.id + suffix) ? song.id + suffix : song.id;
  return StageTemplates::PackStagePath(song.weekId, name);
}

StageLoader::Pick StageLoader::PickStage(const Song& song, const Choices& chosen) {
  Pick pick;
  // The harness pins the stage of the song it started; the songs after it
  // (a skipped tutorial, the next song of the week) bring their own.
  TestMap* test = TestMap::Current();
  bool pinned = test && !test->mapData.empty() && test->mapData == song.id;
  if (pinned || !IsChosen(chosen.map, "default-map")) {
    pick.path = OwnStagePath(song, chosen.suffix);
  } else {
    std::string own = OwnStagePath(song, "");
    if (own.empty()) return {};
    pick.path = StagePath(chosen.map, chosen.suffix);
    if (Templates::Exists(own)) pick.donorPath = own;
    Prefs::DeleteKey("MAP-InUseCharacter");
  }
  return pick;
}

SceneObject* StageLoader::Background() {
  if (!scene_.background) scene_.background = SceneObject::Create("background");
  return scene_.background;
}

StageLoader::Placed StageLoader::PlaceStage(const Song& song, const std::string& path, SceneObject* donorObject) {
  Placed placed;
  placed.donorObject = donorObject;
  SceneObject* stage = Templates::Exists(path) ? Templates::Instantiate(path, Background(), false) : nullptr;
  MapData* md = stage ? stage->GetComponent<MapData>() : nullptr;
  if (!md) {
    std::string shown = path.rfind("maps/", 0) == 0 ? path.substr(5) : song.id;
    std::string problem = StageTemplates::StageProblem(shown);
    scene_.loadError = problem.empty() ? "no stage " + path : "the stage " + path + " cannot be read: " + problem;
    Log::Error(problem.empty() ? "Map is not found " + path : "Map " + path + " cannot be read: " + problem);
    if (stage) Object::Destroy(stage);
    if (placed.donorObject) Object::Destroy(placed.donorObject);
    return {};
  }
  // The donor wakes (hidden under the stage's parent) so its singers can move.
  if (SceneObject* donorObject = placed.donorObject) {
    donorObject->SetActive(true);
    MapData* donor = placed.donor = donorObject->GetComponent<MapData>();
    for (Character* c : {donor ? donor->myPlayer.get() : nullptr, donor ? donor->opPlayer.get() : nullptr,
                         donor ? donor->partnerPlayer.get() : nullptr})
      if (c) c->gameObject().SetActive(false);
    if (donor) {
      md->musicInst = donor->musicInst;
      md->musicVoice = donor->musicVoice;
    }
  }
  stage->SetActive(true);
  scene_.mapData = md;
  for (Character* c : {md->myPlayer.get(), md->opPlayer.get(), md->partnerPlayer.get()})
    if (c) c->gameObject().SetActive(false);
  placed.map = md;
  return placed;
}

bool StageLoader::StartClock(Song& song, Placed& placed) {
  MusicController* music = scene_.musicController.get();
  if (!music) return true;
  sink_.InitClock(song);
  if (!music->levelData.ok()) {
    scene_.loadError = "chart of " + song.id + ": " + music->levelData.error;
    Log::Error("Chart could not be loaded: " + scene_.loadError);
    if (placed.donorObject) Object::Destroy(placed.donorObject);
    return false;
  }
  float bpm = static_cast<float>(music->bpm);
  // A chart without a tempo has no beats to alternate the focus on.
  if (bpm > 0) focus_.focusChangeInterval = static_cast<float>(GameConst::FocusChangeBeats) * 60.f / bpm;
  Log::Info(" time change focus num " + std::to_string(GameConst::FocusChangeBeats) + " + bpm " +
            std::to_string(music->bpm) + " ");
  return true;
}

// --- singers -------------------------------------------------------------------------

void StageLoader::PlaceSingers(Placed& placed, const Choices& chosen) {
  MapData* md = placed.map;
  MapData* donor = placed.donor;
  SceneObject* stageRoot = &md->gameObject();
  auto place = [&](Handle<Character>& slot, const std::string& pick, const char* def, Handle<Character>* donorSlot) {
    Character* incoming = nullptr;
    if (IsChosen(pick, def) && md->isAllowChangeCharacter) {
      if (Character* old = slot) old->gameObject().SetActive(false);
      incoming = LoadChosenSinger(pick, stageRoot);
    } else if (donor && donorSlot) {
      incoming = TakeFromDonor(donor, *donorSlot);
    }
    if (incoming) ReplaceSinger(*md, slot, incoming);
    if (Character* c = slot) c->gameObject().SetActive(true);
  };
  place(md->myPlayer, chosen.player, "default-pl", donor ? &donor->myPlayer : nullptr);
  // The third singer may be the opponent too; it is then placed as the opponent.
  if (md->partnerPlayer && md->partnerPlayer != md->opPlayer) {
    bool donorHasOne = donor && donor->partnerPlayer && donor->partnerPlayer != donor->opPlayer;
    place(md->partnerPlayer, chosen.partner, "default-pt", donorHasOne ? &donor->partnerPlayer : nullptr);
  }
  if (IsChosen(chosen.op, "default-op")) Prefs::DeleteKey("OP-InUseCharacter");
  place(md->opPlayer, chosen.op, "default-op", donor ? &donor->opPlayer : nullptr);
  if (placed.donorObject) Object::Destroy(placed.donorObject);
  placed.donorObject = nullptr;
  placed.donor = nullptr;
}

void StageLoader::MarkPlayerSide(MapData& md) {
  // The song's own singer picked as the player would stand twice in the same
  // look; the player's copy takes a cooler tint (the health bar marks it too).
  if (Character::SameLook(md.myPlayer.get(), md.opPlayer.get())) md.myPlayer->SetNormalColor(kPlayerCopyTint);
}

void StageLoader::ApplySwap(const Song& song, MapData& md) {
  if (!scene_.choice.swap) return;
  if (song.IsSwapCharacterUnlocked()) {
    md.SwapCharacter();
    return;
  }
  // A song whose singer swap is locked is sung from the usual side, in this
  // match and the series' next.
  scene_.choice.swap = false;
  if (LevelController* lc = LevelController::ins) lc->isSwapCharacter = false;
}

// --- note theme and tap area -------------------------------------------------------

void StageLoader::BuildTapArea(MapData& md, const Choices& chosen) {
  SceneObject& root = sink_.Host().gameObject();
  std::string tapPath;
  bool themed = false;
  if (IsChosen(chosen.note, "default-note")) {
    std::string theme = "notes/" + chosen.note;
    SceneObject* t = Templates::Exists(theme) ? Templates::Instantiate(theme, &root, false) : nullptr;
    NoteThemeData* data = t ? t->GetComponent<NoteThemeData>() : nullptr;
    if (data) {
      themed = true;
      md.tapArea = tapPath = data->tapArea;
      if (!data->shortNote.empty()) field_.boxSquarePrefab = data->shortNote;
      if (!data->longNote.empty()) field_.boxSquareLongPrefab = data->longNote;
    } else {
      Log::Error(
          "Character selection khong ton tai trong Resources/notes. Kiem tra lai id cua nhan vat trong "
          "CharacterSelectCell->characterModel");
    }
    if (t) Object::Destroy(t);
  }
  if (!themed) {
    if (md.tapArea.empty()) md.tapArea = scene_.gDefaultTapArea;
    tapPath = md.tapArea;
    if (!md.shortNote.empty()) field_.boxSquarePrefab = md.shortNote;
    if (!md.longNote.empty()) field_.boxSquareLongPrefab = md.longNote;
  }
  SceneObject* tap = !tapPath.empty() && Templates::Exists(tapPath) ? Templates::Instantiate(tapPath, &root) : nullptr;
  if (!tap) tap = SceneObject::Create("TapArea", &root);
  // The lanes are looked up by index: make sure there is a receptor for each.
  const std::vector<Transform*>& lanes = scene_.defaulBoxPos;
  for (size_t i = tap->children().size(); i < std::max<size_t>(4, lanes.size()); ++i) {
    SceneObject* r = SceneObject::Create("receptor" + std::to_string(i), tap);
    float x = i < lanes.size() ? lanes[i]->localPosition.x : 0.f;
    r->transform().localPosition = {x, 0, 0};
  }
  scene_.tTapArea = &tap->transform();
  scene_.tTapArea->localPosition = {0, GameConst::TapLineY, 0};
  // Hidden until the count-down ends, when the HUD bounces it in.
  tap->SetActive(false);
  lanes_.listTouchEffect.clear();
  for (SceneObject* r : tap->children()) lanes_.listTouchEffect.emplace_back(r);
  if (MusicController* music = scene_.musicController.get()) {
    music->listTick.emplace_back(tap);
    sink_.AddTick(md);
  }
}

// --- health bar and play field ----------------------------------------------------

void StageLoader::FitHealthBar(MapData& md) {
  if (!md.healthBarCustom.empty() && scene_.healthBar && Templates::Exists(md.healthBarCustom)) {
    SceneObject* old = &scene_.healthBar->gameObject();
    Transform* parent = old->transform().parent();
    SceneObject* custom = Templates::Instantiate(md.healthBarCustom, parent ? &parent->gameObject() : nullptr);
    if (HealthBar* bar = custom ? custom->GetComponent<HealthBar>() : nullptr) {
      custom->transform().localScale = old->transform().localScale;
      custom->transform().localPosition = old->transform().localPosition;
      custom->transform().SetSiblingIndex(old->transform().GetSiblingIndex());
      old->SetActive(false);
      if (scene_.gameUI) scene_.gameUI->ReplaceStartGameObject(old, custom);
      scene_.healthBar = bar;
    } else if (custom) {
      Object::Destroy(custom);
    }
  }
  if (HealthBar* bar = scene_.healthBar.get()) {
    MatchEnd& end = end_;
    bar->onDie.RemoveAll(&end);
    bar->onDie.Add([&end] { end.PreGameOver(); }, &end);
    bar->Reset(&md, scene_.choice.BoostHealthRate());
  }
}

// The camera is sized for the portrait width; the lines, the tap area and the
// stage scale with it so a wider screen shows the same field.
void StageLoader::FitPlayField() {
  Camera* cam = scene_.mainCamera ? scene_.mainCamera.get() : Camera::main();
  float s0 = cam ? cam->orthographicSize : 5.f;
  float aspect = cam ? cam->aspect() : 0.5625f;
  // A zero aspect or camera size would divide by zero: keep the portrait defaults.
  if (!(aspect > 0)) aspect = 0.5625f;
  float s1 = 3.2f / std::min(aspect, GameConst::MaxCameraAspect);
  float k = s0 > 0 ? s1 / s0 : 1.f;
  if (cam) cam->orthographicSize = s1;
  if (FieldAboveBanner* field = cam ? cam->GetComponent<FieldAboveBanner>() : nullptr) field->Fitted(*cam);
  if (scene_.bottom1Transform) scene_.bottom1Transform->localPosition = scene_.bottom1Transform->localPosition * k;
  if (scene_.topTransform) scene_.topTransform->localPosition = scene_.topTransform->localPosition * k;
  scene_.tTapArea->localPosition = Vec3{0, GameConst::TapLineY, 0} * k;
  if (scene_.background) scene_.background->transform().localScale = scene_.background->transform().localScale * k;
  if (!scene_.defaulBoxPos.empty())
    speed_.distanceMoving = scene_.defaulBoxPos[0]->position().y - scene_.tTapArea->position().y;
  Log::Info("distanceMoving :: " + std::to_string(speed_.distanceMoving));
  sink_.ResetSpeed();
}

void StageLoader::FinishLoading(Song& song) {
  if (SceneLoading* loading = Component::FindObjectOfType<SceneLoading>()) loading->EndLoading();
  if (LevelController* lc = LevelController::ins) {
    lc->mapPreload.clear();
    lc->mapPreloadId.clear();
  }
  // The opening sequence and the audio load run side by side; whichever ends
  // last starts the match. The opening goes first: a generated song's music
  // is loaded already and reports at once, which must not start the match
  // under the opening.
  cutScenes_.PlayOpening();
  if (MusicController* music = scene_.musicController.get()) music->LoadMusic(&song);
}

}  // namespace nf
