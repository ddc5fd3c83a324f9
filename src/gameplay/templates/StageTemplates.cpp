/*
 * Turns JSON descriptions and fixed values into builders for stages, singers, note themes and
 * effects, and lists the pictures a stage will want decoded beforehand. RegisterAll scans the
 * chars, maps and notes folders and binds the names it finds to builder lambdas, so a description
 * is read for building when its template is built. A stage fetches its singers back through
 * Templates by path, so they must be registered before the stage is built. The ids and parse
 * failures found by a scan sit in one shared registry, which the next scan empties. PicturesOf
 * reads the same descriptions without building anything, so a picture newly used by a builder has
 * to be added there by hand.
 */
#include "gameplay/templates/StageTemplates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "audio/VideoPlayerListener.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SpriteAtlas.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Physics2D.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/AssetFiles.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/CoroutineFunction.h"
#include "gameplay/AllModLoader.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/ColliderDetector.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScreensUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/HealthBarAnimation.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/ParallaxBackground.h"
#include "gameplay/TextGameController.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/TimeMusicTrigger.h"
#include "gameplay/TouchEffect.h"
#include "gameplay/ZelSpriteConverter.h"
#include "songs/DataEventHandler.h"
#include "songs/EventHandler.h"
#include "songs/NoteMappingData.h"
#include "songs/NoteThemeData.h"
#include "ui/AnimationClipTrigger.h"
#include "ui/AnimationTick.h"
#include "ui/AnimationTool.h"
#include "ui/AnimationTrigger.h"
#include "ui/AnimatorPlayTrigger.h"
#include "ui/AutoSetMainCamera.h"
#include "ui/LogicTrigger.h"
#include "ui/MovingLoop.h"
#include "ui/OnTapSprite.h"
#include "ui/PlayOnEnable.h"
#include "ui/PlaySoundTrigger.h"
#include "ui/TimeCountDown.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

// Result of the latest scan. A maps file whose text does not parse goes into brokenStages and is
// skipped, so a name is in stages or in brokenStages, not in both.
struct Registry {
  std::vector<std::string> stages, singers, themes;
  std::map<std::string, std::string> brokenStages;  // id -> why
};
// A function-local static is constructed on the first call, so the registry is ready even when
// that call comes early in the program's start.
Registry& R() {
  static Registry r;
  return r;
}

// A missing text and a text that does not parse both come back as nullopt, but only the second is
// logged here. Callers that report a missing file have to do it themselves.
std::optional<Json> ReadJson(const std::string& path) {
  auto text = Resources::LoadText(path);
  if (!text) return std::nullopt;
  auto parsed = ParseJson(*text);
  if (!parsed) {
    Log::Error("Stage data " + path + " is not JSON: " + parsed.error);
    return std::nullopt;
  }
  return parsed.value;
}

// Takes both numbers or neither: with a default of {0.5, 0}, the values [3] and [3, "x"] both give
// {0.5, 0}, not {3, 0}. Elements past the second are ignored.
Vec2 ReadVec2(const Json& j, std::string_view key, Vec2 def) {
  const Json* v = JsonFind(j, key);
  if (!v || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return def;
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Restarts the animator's current state whenever the object is shown again
// (pooled effects are shown once per hit).
class RestartOnEnable : public Component {
 protected:
  void OnEnable() override {
    // An animator without a controller has no state to restart, so it is left alone.
    if (Animator* a = GetComponent<Animator>(); a && a->controller()) a->Play(a->currentState(), 0);
  }
};

// --------------------------------------------------------------- singers

struct SingerLook {
  // The description stays whole here, because BuildSinger reads its remaining fields (icons,
  // scales, foot, focus) from it for each singer it builds.
  Json data;
  // Null when the controller's text is missing or does not parse. The singer is then built without
  // clips and without a first sprite, but still gets its icons and marks.
  std::shared_ptr<AnimatorController> controller;
};

// The cache holds weak references, so it does not keep a look in memory by itself: a look is
// shared while someone holds it and read again afterwards. A description that cannot be read is
// not remembered, so the next call tries the file again.
std::shared_ptr<SingerLook> LoadSinger(const std::string& id) {
  static std::map<std::string, std::weak_ptr<SingerLook>> cache;
  if (auto hit = cache[id].lock()) return hit;
  auto data = ReadJson("chars/" + id);
  if (!data) return nullptr;
  auto look = std::make_shared<SingerLook>();
  look->data = *data;
  // The default pivot is the middle of the bottom edge, so a sprite stands on the object's origin
  // instead of being centred on it.
  Vec2 pivot = ReadVec2(*data, "pivot", {0.5f, 0});
  float ppu = static_cast<float>(JsonNumber(*data, "pixelsPerUnit", 100));
  auto atlas = SpriteAtlas::Load(JsonString(*data, "atlas"), pivot, ppu);
  if (auto text = Resources::LoadText(JsonString(*data, "controller"))) {
    std::string error;
    // The clips' frames come from the atlas, which is why it is loaded first and handed to the
    // parser. A parse failure is logged and the look is still returned with its data.
    look->controller = AnimatorController::Parse(*text, &error, atlas);
    if (!look->controller) Log::Error("Singer " + id + " controller: " + error);
  }
  cache[id] = look;
  return look;
}

// Renderer, Animator and Character are added before the look is checked. PlaceSinger uses the
// Character without a test, so a singer whose description cannot be read must still carry one.
void BuildSinger(SceneObject& root, const std::string& id) {
  auto look = LoadSinger(id);
  auto* renderer = root.AddComponent<SpriteRenderer>();
  auto* animator = root.AddComponent<Animator>();
  if (look && look->controller) animator->SetController(look->controller);
  auto* c = root.AddComponent<Character>();
  c->animator.Reset(animator);
  if (!look) return;
  const Json& d = look->data;
  if (look->controller) {
    c->idleClip = look->controller->FindClip(JsonString(d, "idleClip", "idle"));
    // An entry that is not a string is stored as null instead of being left out, so the other
    // clips keep their index in the list.
    for (const auto& n : JsonArray(d, "singLongClip"))
      c->singLongClip.push_back(n.is_string() ? look->controller->FindClip(n.get<std::string>()) : nullptr);
    // Shows the idle clip's first frame before the animator has played anything. A missing or
    // empty idle clip leaves no sprite.
    renderer->sprite = c->idleClip && !c->idleClip->frames.empty() ? c->idleClip->frames.front() : nullptr;
  }
  c->icon = Sprites::Load(JsonString(d, "icon"));
  c->iconDie = Sprites::Load(JsonString(d, "iconDie"));
  c->idleSpeedScale = static_cast<float>(JsonNumber(d, "idleSpeedScale", 1));
  c->offsetShowCam = static_cast<float>(JsonNumber(d, "offsetShowCam", 1));
  c->isPlayerSidePrefab = JsonBool(d, "isPlayerSidePrefab");
  c->characterSelectionScale = static_cast<float>(JsonNumber(d, "characterSelectionScale", 1));
  // Needs exactly four values on a 0 to 255 scale: [255, 51, 0, 255] becomes {1, 0.2, 0, 1}. An
  // entry that is not a number counts as 1, and an array of another length leaves the Character's
  // own default in place.
  if (const Json* m = JsonFind(d, "colorChangeWhenMiss"); m && m->is_array() && m->size() == 4) {
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = (*m)[i].is_number() ? (*m)[i].get<float>() / 255.f : 1.f;
    c->colorChangeWhenMiss = {v[0], v[1], v[2], v[3]};
  }
  Vec2 foot = ReadVec2(d, "foot", {0, 0});
  // The foot mark is made even when the description has none, then at the origin. As a child of
  // the singer it follows the singer's scale, including the mirrored x scale PlaceSinger may set.
  SceneObject* footObj = SceneObject::Create("foot", &root);
  footObj->transform().localPosition = {foot.x, foot.y, 0};
  c->footTranform.Reset(footObj);
  // Unlike the foot, the focus mark exists only when it is described. Otherwise
  // focusCameraTranform stays unset, and code that reads it has to allow for that.
  if (JsonFind(d, "focus")) {
    Vec2 focus = ReadVec2(d, "focus", {0, 0});
    SceneObject* f = SceneObject::Create("focus", &root);
    f->transform().localPosition = {focus.x, focus.y, 0};
    c->focusCameraTranform.Reset(f);
  }
}

// ----------------------------------------------------------------- notes

struct ThemeLook {
  Json data;
  // Receptors share the head atlas. Bodies and tails come from the same atlas name, loaded again
  // with other pivots and another pixel scale.
  std::shared_ptr<SpriteAtlas> heads, bodies, tails, receptors;
};

// Themes are cached by strong reference, so one that has loaded stays for the whole run and later
// edits to its file are not seen. A failed load is not cached and is tried again.
std::shared_ptr<ThemeLook> LoadTheme(const std::string& id) {
  static std::map<std::string, std::shared_ptr<ThemeLook>> cache;
  if (auto it = cache.find(id); it != cache.end()) return it->second;
  auto data = ReadJson("notes/" + id);
  if (!data) return nullptr;
  auto t = std::make_shared<ThemeLook>();
  t->data = *data;
  std::string atlas = JsonString(*data, "atlas");
  float ppu = static_cast<float>(JsonNumber(*data, "pixelsPerUnit", 146));
  // Heads sit centred on the note's point; a body is one unit tall per unit
  // of scale and grows up from it; a tail hangs from the top of the body.
  t->heads = SpriteAtlas::Load(atlas, {0.5f, 0.5f}, ppu);
  t->receptors = t->heads;
  // At 128 pixels per unit, a frame 128 pixels tall is exactly one world unit at scale 1. The
  // description's pixelsPerUnit therefore applies to heads and receptors, not to bodies and tails.
  t->bodies = SpriteAtlas::Load(atlas, {0.5f, 0.f}, 128);
  t->tails = SpriteAtlas::Load(atlas, {0.5f, 1.f}, 128);
  cache[id] = t;
  return t;
}

// Gives one entry per name, null where there is no atlas or the name is not a string, so positions
// in the result match positions in the description. BuildTapArea relies on this to pair sprites
// with lanes.
BoxBase::SpriteList Frames(const std::shared_ptr<SpriteAtlas>& atlas, const Json& names) {
  BoxBase::SpriteList out;
  for (const auto& n : names) out.push_back(atlas && n.is_string() ? atlas->Get(n.get<std::string>()) : nullptr);
  return out;
}

SpriteRenderer* Part(SceneObject& parent, const char* name, int order) {
  SceneObject* o = SceneObject::Create(name, &parent);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sortingOrder = order;
  return r;
}

// Base of the drawing order on the lanes: receptors at 48, long-note bodies and ends at 50, heads
// at 52, the touch effect at 55. The judgement texts at 80 and 81 lie above them all.
constexpr int kNoteOrder = 50;

// The opponent's own frames when the theme lists them, else the player's.
template <class Atlas>
BoxBase::SpriteList OpponentFrames(const Atlas& atlas, const Json& spec, const char* key,
                                   const BoxBase::SpriteList& player) {
  if (!JsonFind(spec, key)) return player;
  // Only an empty list falls back to the player's frames. A list of entries that are not strings
  // comes back as nulls and is used as it stands.
  BoxBase::SpriteList own = Frames(atlas, JsonArray(spec, key));
  return own.empty() ? player : own;
}

// The icon is created before the theme is checked, so a note of an unreadable theme has no
// pictures but still a valid icon to work with.
void BuildShortNote(SceneObject& root, const std::string& theme) {
  auto* box = root.AddComponent<BoxBase>();
  auto t = LoadTheme(theme);
  box->icon.Reset(Part(root, "icon", kNoteOrder + 2));
  if (!t) return;
  // The match scales a short note by the box size; the head is drawn to fit it.
  box->icon->transform().localScale = {0.62f, 0.62f, 1};
  // The key is looked up before it is indexed, because operator[] on a non-const JSON object
  // inserts a missing key, and this object is the cached theme that all its notes share. The
  // conditional yields a temporary, which the const reference keeps alive to the end of the
  // function.
  const Json& spec = JsonFind(t->data, "shortNote") ? t->data["shortNote"] : Json::object();
  box->iconSpriteList = Frames(t->heads, JsonArray(spec, "head"));
  box->iconSpriteListOpponent = OpponentFrames(t->heads, spec, "headOpponent", box->iconSpriteList);
}

void BuildLongNote(SceneObject& root, const std::string& theme) {
  auto* box = root.AddComponent<BoxBase>();
  auto t = LoadTheme(theme);
  box->icon.Reset(Part(root, "icon", kNoteOrder + 2));
  // Body and end hang under one line object, so a single switch shows or hides both and the head
  // stays independent of them.
  SceneObject* line = SceneObject::Create("line", &root);
  box->lineObj.Reset(line);
  box->line.Reset(Part(*line, "body", kNoteOrder));
  box->line->transform().localPosition = {0, 0, 0};
  SpriteRenderer* end = Part(*line, "end", kNoteOrder);
  // Local y 1 is the top of a body one unit tall. The tail sprites have their pivot on the top
  // edge, so from this point they reach down over the body.
  end->transform().localPosition = {0, 1, 0};
  box->lineEnd.Reset(end);
  // The line starts hidden, so a new long note shows just its head until lineObj is switched on.
  line->SetActive(false);
  if (!t) return;
  const Json& spec = JsonFind(t->data, "longNote") ? t->data["longNote"] : Json::object();
  box->iconSpriteList = Frames(t->heads, JsonArray(spec, "head"));
  box->lineSpriteList = Frames(t->bodies, JsonArray(spec, "body"));
  box->lineEndSpriteList = Frames(t->tails, JsonArray(spec, "tail"));
  // The opponent's lists are filled after the player's, since those serve as their fallback. A
  // theme may restyle only the heads, for example, and keep the player's bodies and tails.
  box->iconSpriteListOpponent = OpponentFrames(t->heads, spec, "headOpponent", box->iconSpriteList);
  box->lineSpriteListOpponent = OpponentFrames(t->bodies, spec, "bodyOpponent", box->lineSpriteList);
  box->lineEndSpriteListOpponent = OpponentFrames(t->tails, spec, "tailOpponent", box->lineEndSpriteList);
}

// Creates four receptors whatever the theme holds; with an unreadable theme they stand at the
// default lanes without sprites. The lanes' places thus exist even when their pictures do not.
void BuildTapArea(SceneObject& root, const std::string& theme) {
  auto t = LoadTheme(theme);
  const Json& spec = t && JsonFind(t->data, "tapArea") ? t->data["tapArea"] : Json::object();
  auto sprites = t ? Frames(t->receptors, JsonArray(spec, "receptors")) : BoxBase::SpriteList{};
  std::vector<float> laneX = {-2.4f, -0.8f, 0.8f, 2.4f};
  // The theme's lanes count only when there are exactly four. A single entry that is not a number
  // keeps that lane's default: [-3, null, 1, 3] gives -3, -0.8, 1 and 3.
  if (t)
    if (const Json* x = JsonFind(t->data, "laneX"); x && x->is_array() && x->size() == 4)
      for (int i = 0; i < 4; ++i) laneX[i] = (*x)[i].is_number() ? (*x)[i].get<float>() : laneX[i];
  for (int i = 0; i < 4; ++i) {
    SceneObject* r = SceneObject::Create("receptor" + std::to_string(i), &root);
    r->transform().localPosition = {laneX[i], 0, 0};
    auto* sr = r->AddComponent<SpriteRenderer>();
    sr->sortingOrder = kNoteOrder - 2;
    // With fewer sprites than lanes, the lanes at the end of the list get a receptor without a
    // picture.
    if (i < static_cast<int>(sprites.size())) sr->sprite = sprites[i];
  }
}

// Stores template paths and builds no notes. The three endings must match the paths RegisterAll
// registers and the endings PicturesOfNotes strips, so a change to one has to be made in all three
// places.
void BuildTheme(SceneObject& root, const std::string& theme) {
  auto* data = root.AddComponent<NoteThemeData>();
  data->tapArea = "notes/" + theme + "-taparea";
  data->shortNote = "notes/" + theme + "-short";
  data->longNote = "notes/" + theme + "-long";
}

void BuildWaveNote(SceneObject& root) {
  auto* box = root.AddComponent<BoxBase>();
  box->icon.Reset(Part(root, "icon", kNoteOrder + 2));
  box->icon->transform().localScale = {0.62f, 0.62f, 1};
  auto s = Sprites::Load("notes/wave-note");
  // The same pixel scale as a theme's default for heads. A picture 146 pixels wide is one unit,
  // and the icon's scale brings it to 0.62, level with a theme's short note of that size.
  if (s) s->pixelsPerUnit = 146;
  // One sprite fills all four entries, for player and opponent alike, so the note looks the same
  // whichever of them is asked for.
  box->iconSpriteList = box->iconSpriteListOpponent = BoxBase::SpriteList(4, s);
}

// --------------------------------------------------------------- effects

void BuildTouchEffect(SceneObject& root) {
  auto* r = root.AddComponent<SpriteRenderer>();
  r->sortingOrder = kNoteOrder + 5;
  auto* a = root.AddComponent<Animator>();
  a->SetController(AnimatorController::Load("fx/touch-anim"));
  root.AddComponent<RestartOnEnable>();
  auto* fx = root.AddComponent<TouchEffect>();
  fx->time = 0.5f;
  // The four triggers are separate components on one animator, so whichever entry of listTrigger
  // is picked, the same animation answers.
  for (int i = 0; i < 4; ++i) {
    auto* t = root.AddComponent<AnimatorPlayTrigger>();
    t->animator.Reset(a);
    fx->listTrigger.emplace_back(t);
  }
}

// The order matters: BuildJudgeText pairs these names by index with the handles of the effect. The
// names also form the picture paths, so GOOD stands for fx/judge-GOOD, and PicturesOf walks the
// same list.
constexpr const char* kJudgeNames[] = {"PERFECT", "GOOD", "COOL", "BAD"};
std::string JudgePicture(const char* name) { return std::string("fx/judge-") + name; }

void BuildJudgeText(SceneObject& root, TextScoreBonusEffect& fx) {
  // Must have as many entries as kJudgeNames, in the same order, because the loop's limit comes
  // from that array and not from this one.
  Handle<SceneObject>* labels[] = {&fx.gTextPerfect, &fx.gTextGood, &fx.gTextCool, &fx.gTextBad};
  for (size_t i = 0; i < std::size(kJudgeNames); ++i) {
    const char* name = kJudgeNames[i];
    Handle<SceneObject>* h = labels[i];
    SceneObject* o = SceneObject::Create(std::string("text") + name, &root);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::Load(JudgePicture(name));
    // At 200 pixels per unit, a picture 400 pixels wide is drawn 2 units wide. A picture that is
    // missing leaves the label object in place, without a sprite.
    if (r->sprite) r->sprite->pixelsPerUnit = 200;
    r->sortingOrder = 80;
    o->SetActive(false);
    h->Reset(o);
  }
  SceneObject* text = SceneObject::Create("mainText", &root);
  text->transform().localPosition = {1.4f, 0, 0};
  auto* t = text->AddComponent<TextMesh>();
  t->fontSize = 40;
  t->characterSize = 0.9f;
  t->anchor = TextAnchor::MiddleLeft;
  t->sortingOrder = 81;
  // The text starts fully transparent, whereas the four labels are hidden by switching their
  // objects off.
  t->color = {1, 1, 1, 0};
  fx.mainText.Reset(t);
  fx.colorEffectPerfect = {1.0f, 0.84f, 0.04f, 1};
  fx.colorEffectGood = {0.02f, 0.84f, 0.63f, 1};
  fx.colorEffectCool = {0.30f, 0.79f, 0.94f, 1};
  fx.colorEffectBad = {0.94f, 0.28f, 0.44f, 1};
}

void BuildHealthBar(SceneObject& root) { root.AddComponent<HealthBar>(); }

// ---------------------------------------------------------------- stages

Character* PlaceSinger(SceneObject& stage, const Json& spec, const char* name) {
  // An entry without an id is passed over silently, while an id with no registered template is
  // logged. Both give null, which the stage's singer lists leave out and its single singer fields
  // store.
  std::string id = JsonString(spec, "char");
  if (id.empty() || !Templates::Exists("chars/" + id)) {
    if (!id.empty()) Log::Warning("Stage singer chars/" + id + " is missing");
    return nullptr;
  }
  SceneObject* o = Templates::Instantiate("chars/" + id, &stage);
  o->name = name;
  Character* c = o->GetComponent<Character>();
  float scale = static_cast<float>(JsonNumber(spec, "scale", 1));
  // Singers are drawn facing right; the opponent's side faces the player.
  bool faceLeft = std::string_view(name) == "myPlayer";
  // Mirroring is a negative x scale: for myPlayer a scale of 0.8 becomes {-0.8, 0.8, 1}. The name
  // has to match exactly, so entries placed as myPlayers keep a positive x.
  o->transform().localScale = {faceLeft ? -scale : scale, scale, 1};
  Vec2 foot = ReadVec2(spec, "foot", {0, 0});
  // The description gives the foot in the parent's own coordinates, and TransformPoint turns it
  // into a world point. The scale is already set by then, because the singer's foot mark is a
  // child and its world place depends on it.
  c->SetPosition(stage.transform().TransformPoint({foot.x, foot.y, 0}));
  c->tag = JsonString(spec, "tag");
  if (SpriteRenderer* r = o->GetComponent<SpriteRenderer>()) r->sortingOrder = JsonInt(spec, "sortingOrder");
  return c;
}

// Anything but an object gives null, so a stage with a null mapping ends up the same as one
// without a mapping.
std::shared_ptr<NoteMappingData> ReadMapping(const Json& j) {
  if (!j.is_object()) return nullptr;
  auto m = std::make_shared<NoteMappingData>();
  // The items of both lists are filled by position inside the braces, so reordering the members in
  // NoteMappingData would silently put values into the wrong fields.
  for (const auto& e : JsonArray(j, "list"))
    m->list.push_back({JsonInt(e, "id"), JsonInt(e, "mappingId"), JsonString(e, "tag"), JsonString(e, "mappingTag"),
                       JsonInt(e, "noteType")});
  for (const auto& e : JsonArray(j, "listNotePrefab"))
    m->listNotePrefab.push_back({JsonInt(e, "id"), JsonString(e, "tag"), JsonString(e, "prefab"),
                                 JsonString(e, "prefabLong"), JsonBool(e, "isShortNoteOnly"), JsonInt(e, "noteType")});
  return m;
}

// A still picture of the stage (its "sprite" at "position", "scale" and
// "sortingOrder", else `order`).
SceneObject* PlacePicture(SceneObject& stage, const Json& spec, const char* name, int order) {
  SceneObject* o = SceneObject::Create(name, &stage);
  Vec2 p = ReadVec2(spec, "position", {0, 0});
  o->transform().localPosition = {p.x, p.y, 0};
  float s = static_cast<float>(JsonNumber(spec, "scale", 1));
  o->transform().localScale = {s, s, 1};
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = Sprites::Load(JsonString(spec, "sprite"));
  r->sortingOrder = JsonInt(spec, "sortingOrder", order);
  return o;
}

// A packaged video on its own object; it waits to be played. Scaled past the
// stage's view, so it still covers the screen while the camera follows the
// singers and after the camera is fitted to the screen.
VideoPlayer* PlaceVideo(SceneObject& root, const std::string& path, const char* name, int order, float viewHeight) {
  // The path carries no file type; the two listed endings are offered to the search. Without a
  // match the stage goes on without this video.
  std::string file = render::FindPackagedFile(path, {".mp4", ".webm"});
  if (file.empty()) {
    Log::Warning("Stage video not found: " + path);
    return nullptr;
  }
  SceneObject* o = SceneObject::Create(name, &root);
  auto* video = o->AddComponent<VideoPlayer>();
  video->url = file;
  video->playOnAwake = false;
  // Preparing comes before the scaling because the scale below divides by the video's height. When
  // it fails, the half-made object is destroyed so that no empty player is left on the stage.
  if (!video->Prepare()) {
    Object::Destroy(o);
    return nullptr;
  }
  constexpr float kCover = 1.5f;
  // Scales by height and keeps the proportions. With a view 10.666 units high, 100 pixels per unit
  // and a video 1080 pixels high, s is 1.5 * 10.666 * 100 / 1080, about 1.48, which draws it about
  // 16 units high, 1.5 times the view.
  float s = kCover * viewHeight * video->pixelsPerUnit / static_cast<float>(video->height());
  o->transform().localScale = {s, s, 1};
  if (auto* r = o->GetComponent<SpriteRenderer>()) r->sortingOrder = order;
  // With a camera in the scene the video fills its view and stays on it.
  o->SetActive(false);
  // Added while the object is switched off, so that videoPlayer is already set when the object
  // becomes active again.
  o->AddComponent<AutoSetMainCamera>()->videoPlayer = video;
  o->SetActive(true);
  return video;
}

// The first frame of a controller's first state: what an animated object
// shows before it plays.
std::shared_ptr<Sprite> FirstFrame(const std::shared_ptr<AnimatorController>& c) {
  // Each step of the chain may be missing, and then the result is null. PlaceCutScene takes that
  // as a sign that it has no size to scale by.
  if (!c || c->states.empty() || !c->states.front().clip || c->states.front().clip->frames.empty()) return nullptr;
  return c->states.front().clip->frames.front();
}

// An animated object under `parent` showing its controller's first frame.
Animator* PlaceAnimated(SceneObject& parent, const std::string& name, const std::string& controller, Vec3 position,
                        int order) {
  auto look = AnimatorController::Load(controller);
  SceneObject* o = SceneObject::Create(name, &parent);
  o->transform().localPosition = position;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = FirstFrame(look);
  r->sortingOrder = order;
  auto* a = o->AddComponent<Animator>();
  a->SetController(look);
  return a;
}

// An animated cut-scene on its own object, hidden until its turn: drawn over
// the singers, sized to the stage's view, with the animation tool answering
// its frames' events.
SceneObject* PlaceCutScene(SceneObject& root, const std::string& controllerPath, float viewHeight) {
  auto controller = AnimatorController::Load(controllerPath);
  if (!controller) {
    Log::Warning("Stage cut-scene not found: " + controllerPath);
    return nullptr;
  }
  SceneObject* o = SceneObject::Create("cutscene", &root);
  // Switched off before its parts are added, so nothing of it shows or starts while the stage is
  // being built.
  o->SetActive(false);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sortingOrder = 200;
  auto* animator = o->AddComponent<Animator>();
  animator->SetController(controller);
  // Past the view's height: the camera may still be panning as it starts.
  constexpr float kCover = 1.3f;
  // The scale comes from the first frame alone and holds for the whole cut-scene: with a view
  // 10.666 high and a frame 5 units high it is 1.3 * 10.666 / 5, about 2.77. Without a first frame
  // the scale stays at 1.
  if (std::shared_ptr<Sprite> first = FirstFrame(controller)) {
    r->sprite = first;
    float s = kCover * viewHeight / first->worldSize().y;
    o->transform().localScale = {s, s, 1};
  }
  o->AddComponent<AnimationTool>();
  return o;
}

// A stage show: a disco ball hung above the singers that sparkles on every
// beat, when the sweeping spotlight passes under it and when it is tapped; a
// spotlight sweeping the stage, brighter the healthier the player; and at the
// show's music time a burst of confetti with a jingle.
void BuildShow(SceneObject& root, MapData& map, const Json& show) {
  // Three sources drive this one animator: the beat, the sparkle (a tap or the passing beam) and
  // the timed cue. The ball's order of 15 puts it in front of the beam at 14 and behind the ring
  // at 16 and the confetti at 30.
  Animator* ballAnimator = PlaceAnimated(root, "discoBall", "fx/discoball-anim", {0, 3.45f, 0}, 15);
  SceneObject* ball = &ballAnimator->gameObject();
  ball->transform().localScale = {0.8f, 0.8f, 1};
  auto* onBeat = ball->AddComponent<AnimationTick>();
  onBeat->animators = {ballAnimator};
  onBeat->triggerName = "Beat";
  // Ball and beam both join the map's tick list. The AnimationTick and ImageScaleTick on them are
  // connected to nothing else here, so an object left out of the list would not move with the
  // beat.
  map.listTick.emplace_back(ball);
  SceneObject* reactions = SceneObject::Create("sparkle", ball);
  auto* sparkle = reactions->AddComponent<AnimationTrigger>();
  sparkle->animators = {ballAnimator};
  // The same trigger name as on the beat, so a tap or the passing beam gives the very reaction a
  // beat gives.
  sparkle->triggerName = "Beat";
  auto* chime = reactions->AddComponent<PlaySoundTrigger>();
  if (auto clip = AudioClip::LoadResource("Audio/se_bt")) chime->listAudioClip.push_back(clip);
  auto* tap = ball->AddComponent<OnTapSprite>();
  Handle<AnimationTrigger> hs(sparkle);
  Handle<PlaySoundTrigger> hr(chime);
  // The callback holds handles and tests each of them, since it may run when one of the two
  // components is already gone.
  tap->onTap.Add([hs, hr] {
    if (hs) hs->Trigger();
    if (hr) hr->Trigger();
  });
  auto* ballBox = ball->AddComponent<BoxCollider2D>();
  ballBox->size = {1.0f, 1.2f};
  ballBox->isTrigger = true;
  auto* ballDetector = ball->AddComponent<ColliderDetector>();
  ballDetector->myID = "discoBall";
  // The detectors find each other by these strings, so this one must equal the beam's myID. Only
  // the ball lists another id and a trigger; the beam's detector merely gives it a name to be
  // recognised by.
  ballDetector->otherIDs = {"spotlight"};
  ballDetector->triggers = {Handle<DoTrigger>(sparkle)};

  Animator* beamAnimator = PlaceAnimated(root, "spotlight", "fx/spotlight-anim", {0, 0.9f, 0}, 14);
  SceneObject* beam = &beamAnimator->gameObject();
  auto* glow = beam->AddComponent<HealthBarAnimation>();
  glow->animator = beamAnimator;
  glow->animationName = "glow";
  auto* sweep = beam->AddComponent<MovingLoop>();
  sweep->range = 2.2f;
  sweep->speed = 0.45f;
  auto* pulse = beam->AddComponent<ImageScaleTick>();
  pulse->scale = {1.12f, 1.0f};
  pulse->time = 0.12f;
  map.listTick.emplace_back(beam);
  auto* beamBox = beam->AddComponent<BoxCollider2D>();
  // Centred on y 0.9 and 4.8 high, the beam's box reaches up to 3.3. The ball hangs at 3.45 and
  // its box, at the ball's 0.8 scale, starts near 2.97, so their heights overlap at all times and
  // the sideways sweep decides when they meet.
  beamBox->size = {0.8f, 4.8f};
  beamBox->isTrigger = true;
  beam->AddComponent<ColliderDetector>()->myID = "spotlight";

  SceneObject* confetti = SceneObject::Create("confetti", &root);
  confetti->transform().localPosition = {0, 4.2f, 0};
  // Off while its parts are added, because showing the object is what starts the burst.
  confetti->SetActive(false);
  auto* burst = confetti->AddComponent<ParticleSystem>();
  burst->duration = 0.2f;
  burst->burstCount = 90;
  burst->startLifetime = 2.6f;
  burst->startSize = 0.14f;
  burst->velocityMin = {-2.6f, -0.5f};
  burst->velocityMax = {2.6f, 2.5f};
  burst->gravity = 2.2f;
  burst->startColor = {1.0f, 0.82f, 0.35f, 1};
  burst->colorOverLifetimeStart = Color::white();
  burst->colorOverLifetimeEnd = {1, 0.5f, 0.8f, 0};
  burst->sortingOrder = 30;
  confetti->AddComponent<ParticleRenderer>();
  confetti->AddComponent<PlayOnEnable>();  // starts the burst each time it shows
  // A burst ring at the ball as the confetti flies: a sprite sheet cut at run
  // time and played once.
  SceneObject* ring = SceneObject::Create("cueRing", ball);
  // Measured in the ball's space, whose scale is 0.8: 1.1 down becomes 0.88 on the stage, which
  // puts the ring's foot near y 2.57.
  ring->transform().localPosition = {0, -1.1f, 0};  // the sheet's frames stand on their foot
  ring->SetActive(false);
  auto* ringSprite = ring->AddComponent<SpriteRenderer>();
  ringSprite->sortingOrder = 16;
  auto* sheet = ring->AddComponent<ZelSpriteConverter>();
  sheet->spriteRenderer = ringSprite;
  sheet->texture = Texture::Load("fx/touch-atlas");
  if (auto text = Resources::LoadText("fx/touch-atlas.xml")) sheet->textAsset = *text;
  sheet->animTime = 0.06f;
  SceneObject* cue = SceneObject::Create("showCue", &root);
  auto* reveal = cue->AddComponent<LogicTrigger>();
  Handle<SceneObject> hc(confetti), hring(ring);
  reveal->onTrigger.Add([hc, hring] {
    if (hc) {
      // Switching off first makes sure that switching on is a real change, so the burst starts
      // again even if the confetti is still showing from an earlier cue.
      hc->SetActive(false);
      hc->SetActive(true);
    }
    if (!hring) return;
    hring->SetActive(true);
    // Once played through it goes: its last frame would linger by the ball.
    if (CoroutineFunction* later = CoroutineFunction::Instance())
      later->PlayAfterTime(0.6f, [hring] {
        // Tested again, because the stage and its ring may have been destroyed during the 0.6
        // seconds.
        if (hring) hring->SetActive(false);
      });
  });
  auto* jingle = cue->AddComponent<PlaySoundTrigger>();
  if (auto clip = AudioClip::LoadResource("Audio/jingleStart")) jingle->listAudioClip.push_back(clip);
  auto* ballSpin = cue->AddComponent<AnimationClipTrigger>();
  ballSpin->animations = {ballAnimator};
  auto* at = cue->AddComponent<TimeMusicTrigger>();
  // A show without a time of its own fires 30 seconds into the music.
  at->timeTrigger = static_cast<float>(JsonNumber(show, "time", 30));
  at->listTrigger = {Handle<DoTrigger>(reveal), Handle<DoTrigger>(jingle), Handle<DoTrigger>(ballSpin)};
}

// An empty path gives null without asking the loader, so a stage may simply leave a clip out.
// SongClip follows the same rule.
std::shared_ptr<AudioClip> Clip(const Json& d, std::string_view key) {
  std::string path = JsonString(d, key);
  return path.empty() ? nullptr : AudioClip::LoadResource(path);
}

// A song's tracks are long: decoded on worker threads while the stage goes up.
std::shared_ptr<AudioClip> SongClip(const Json& d, std::string_view key) {
  std::string path = JsonString(d, key);
  return path.empty() ? nullptr : AudioClip::LoadResourceAsync(path);
}

// The stage's swap plan: its own look at 0 s, then each listed map at its
// time. Entries out of time order, or naming this stage (it would load itself
// again and again), are dropped.
std::vector<TimingMap> ReadSwapPlan(const Json& d, const std::string& id) {
  // Example for stage a with b at 30, c at 20 and d at 60: b is taken, c is dropped because 20 is
  // not after 30, d is taken, and the plan reads a at 0, b at 30, d at 60.
  std::vector<TimingMap> plan;
  for (const auto& e : JsonArray(d, "listMapId")) {
    std::string mapId = JsonString(e, "mapId");
    float time = static_cast<float>(JsonNumber(e, "time", -1));
    float last = plan.empty() ? 0.f : plan.back().time;
    // An entry without a time reads as -1 and is dropped here, as is one at exactly 0, since that
    // moment belongs to the stage itself. Infinite and undefined times are caught as well, because
    // nothing could be ordered after them.
    if (mapId.empty() || mapId == id || !std::isfinite(time) || time <= last) {
      Log::Warning("Stage " + id + ": map swap to \"" + mapId + "\" at " + std::to_string(time) + " s is skipped");
      continue;
    }
    // The stage's own entry is added with the first accepted swap, not before. An empty plan
    // therefore means that nothing is swapped, and BuildStage relies on that to choose between the
    // two layouts.
    if (plan.empty()) plan.push_back({0.f, id, {}});
    plan.push_back({time, mapId, {}});
  }
  return plan;
}

// The MapData is added before the description is read, so the root carries one even when the file
// is missing. It then just holds its defaults.
void BuildStage(SceneObject& root, const std::string& id) {
  auto* map = root.AddComponent<MapData>();
  auto data = ReadJson("maps/" + id);
  if (!data) return;
  const Json& d = *data;
  // First: the song's tracks decode while the pictures and singers go up.
  map->musicInst = SongClip(d, "musicInst");
  map->musicVoice = SongClip(d, "musicVoice");

  // A stage that swaps maps during the song keeps its own look (background,
  // singers, judgement text) on a map of its own, the first of its plan, so a
  // swap can take it away like any other map.
  std::vector<TimingMap> plan = ReadSwapPlan(d, id);
  // What goes under look leaves with a swap: background, layers, singers, judgement text and the
  // show. What goes under root stays for the whole song: video, cut-scenes, dialogues, note events
  // and the word game. A new part has to be placed under the right one of the two.
  SceneObject& look = plan.empty() ? root : *SceneObject::Create("ownMap", &root);

  SceneObject* painted = nullptr;
  if (const Json* bg = JsonFind(d, "background"); bg && bg->is_object())
    painted = PlacePicture(look, *bg, "background", -100);
  // Decorative layers at their depth: each follows its share of the
  // background's pans on top of the pan itself.
  for (const auto& layer : JsonArray(d, "parallax")) {
    if (!layer.is_object()) continue;
    SceneObject* o = PlacePicture(look, layer, "parallaxLayer", 0);
    o->AddComponent<ParallaxBackground>()->parallaxEffectMultiplier =
        static_cast<float>(JsonNumber(layer, "multiplier", 0));
  }
  if (const Json* s = JsonFind(d, "myPlayer")) map->myPlayer = PlaceSinger(look, *s, "myPlayer");
  if (const Json* s = JsonFind(d, "opPlayer")) map->opPlayer = PlaceSinger(look, *s, "opPlayer");
  // The extra test treats a value that is not an object, such as null, as no partner at all.
  if (const Json* s = JsonFind(d, "partnerPlayer"); s && s->is_object())
    map->partnerPlayer = PlaceSinger(look, *s, "partnerPlayer");
  // Singers that could not be placed are left out of both lists, so an index in a list may be
  // lower than the entry's index in the description.
  for (const auto& s : JsonArray(d, "myPlayers"))
    if (Character* c = PlaceSinger(look, s, "myPlayers")) map->myPlayers.emplace_back(c);
  for (const auto& s : JsonArray(d, "opPlayers"))
    if (Character* c = PlaceSinger(look, s, "opPlayers")) map->opPlayers.emplace_back(c);

  SceneObject* judge = SceneObject::Create("textScoreBonusEffect", &look);
  judge->transform().localPosition = {-0.6f, 2.9f, 0};
  auto* fx = judge->AddComponent<TextScoreBonusEffect>();
  BuildJudgeText(*judge, *fx);
  map->textScoreBonusEffect = fx;

  // These four are template paths, not objects; nothing is built from them here.
  map->tapArea = JsonString(d, "tapArea");
  map->shortNote = JsonString(d, "shortNote");
  map->longNote = JsonString(d, "longNote");
  map->tapEffect = JsonString(d, "tapEffect");
  map->backgroundMusicStart = Clip(d, "backgroundMusicStart");
  map->backgroundMusicEnd = Clip(d, "backgroundMusicEnd");
  // cameraSize is half the view's height: the default 5.333 gives 10.666 units. The video and the
  // cut-scenes are sized from this value.
  const float viewHeight = 2 * static_cast<float>(JsonNumber(d, "cameraSize", 5.333));
  if (std::string video = JsonString(d, "video"); !video.empty()) {
    // In front of the painted background, behind the singers.
    map->videoPlayer = PlaceVideo(root, video, "videoPlayer", -90, viewHeight);
    // While the video plays it covers the painted background: that is not drawn then.
    if (VideoPlayer* player = map->videoPlayer.get(); player && painted) {
      SceneObject& o = player->gameObject();
      bool was = o.activeSelf();
      // Switched off so that the listener gets its player and both handlers before it can become
      // active. The earlier state is put back at the end.
      o.SetActive(false);
      auto* listener = o.AddComponent<VideoPlayerListener>();
      listener->videoPlayer = player;
      // A handle, because the painted background may sit on the stage's own map and go away in a
      // swap, while the video and this listener stay under the root.
      Handle<SceneObject> backdrop(painted);
      listener->OnVideoStart.Add([backdrop] {
        if (backdrop) backdrop->SetActive(false);
      });
      listener->OnVideoStop.Add([backdrop] {
        if (backdrop) backdrop->SetActive(true);
      });
      o.SetActive(was);
    }
  }
  for (const auto& n : JsonArray(d, "noteDatas")) {
    if (!n.is_string()) continue;
    auto text = Resources::LoadText(n.get<std::string>());
    // A chart that cannot be read is stored as an empty text, so that the charts after it keep
    // their index. An entry that is not a string is skipped above and takes no place.
    map->noteDatas.push_back(text ? *text : "");
  }
  if (const Json* m = JsonFind(d, "noteMappingData")) map->noteMappingData = ReadMapping(*m);
  std::string chart = JsonString(d, "eventChart");
  // The noteEvents list is read inside this branch, so without an eventChart it has no effect. A
  // chart that is named but cannot be read still creates the object and its events.
  if (!chart.empty()) {
    SceneObject* ev = SceneObject::Create("noteEvents", &root);
    auto* handler = ev->AddComponent<EventHandler>();
    (void)handler;
    auto* holder = ev->AddComponent<DataEventHandler>();
    // The running match is looked up at each call instead of being kept, so the stage can be built
    // before a match exists. No match, or one without a music controller, reads as "no time" and
    // not as time 0.
    holder->musicTime = []() -> std::optional<float> {
      GameController* match = GameController::THIS;
      if (!match || !match->musicController) return std::nullopt;
      return match->musicController->GetCurrentTimePlay();
    };
    if (auto text = Resources::LoadText(chart)) holder->asset = *text;
    for (const auto& e : JsonArray(d, "noteEvents")) {
      auto item = std::make_shared<NoteEventItem>();
      item->eventType = JsonInt(e, "eventType");
      item->noteID = JsonInt(e, "noteID");
      item->noteTag = JsonString(e, "noteTag");
      item->mustHitSection = JsonBool(e, "mustHitSection");
      item->ignoreGenerateNote = JsonBool(e, "ignoreGenerateNote");
      item->delayTime = static_cast<float>(JsonNumber(e, "delayTime"));
      holder->listNoteEvents.push_back(item);
    }
  }
  // Sequence entries that are dialogues get a dialogue box; the match loads
  // the song's dialogue into it when the entry's turn comes.
  const std::pair<const char*, std::vector<Handle<SceneObject>>*> sequences[] = {
      {"listStartAnimation", &map->listStartAnimation},
      {"listEndAnimation", &map->listEndAnimation},
      {"listLoseAnimation", &map->listLoseAnimation}};
  // An entry's kind is decided by its first matching key: dialog, then animator, then video. An
  // entry that matches none, or whose object cannot be made, adds nothing, so the sequence gets
  // shorter instead of holding an empty place.
  for (auto [key, list] : sequences)
    for (const auto& e : JsonArray(d, key))
      if (e.is_object() && JsonFind(e, "dialog")) {
        // Has to come before the Instantiate, which finds the dialogue box by its registered path.
        GameScreensUI::RegisterTemplates();
        if (SceneObject* box = Templates::Instantiate(GameScreensUI::kDialogBox, &root, false)) list->emplace_back(box);
      } else if (e.is_object() && JsonFind(e, "animator")) {
        // A drawn cut-scene over the whole stage; the events at its frames
        // reach the match through the animation tool.
        if (SceneObject* cut = PlaceCutScene(root, JsonString(e, "animator"), viewHeight)) list->emplace_back(cut);
      } else if (e.is_object() && JsonFind(e, "video")) {
        // A cut-scene covers the whole stage, singers too.
        if (VideoPlayer* v = PlaceVideo(root, JsonString(e, "video"), "cutsceneVideo", 200, viewHeight)) {
          // PlaceVideo hands back an object that is switched on, so the cut-scene is hidden here.
          // PlaceCutScene returns its object hidden already.
          v->gameObject().SetActive(false);
          list->emplace_back(&v->gameObject());
        }
      }
  // A stage with the word game carries it, and opens it once the music
  // passes the given time.
  if (const Json* w = JsonFind(d, "wordGame"); w && w->is_object()) {
    GameScreensUI::RegisterTemplates();
    // The opener is made only when the game itself could be built, so no timer is left waiting for
    // a game that is not there.
    if (Templates::Instantiate(GameScreensUI::kTextGame, &root)) {
      SceneObject* opener = SceneObject::Create("wordGameOpener", &root);
      auto* logic = opener->AddComponent<LogicTrigger>();
      int maxTime = JsonInt(*w, "maxTime", 10);
      logic->onTrigger.Add([maxTime] {
        // The game is looked up when the time comes, because it may be gone by then.
        if (TextGameController::ins) TextGameController::ins->Play(maxTime);
      });
      auto* at = opener->AddComponent<TimeMusicTrigger>();
      at->timeTrigger = static_cast<float>(JsonNumber(*w, "time", 0));
      at->listTrigger.emplace_back(logic);
    }
  }
  if (const Json* show = JsonFind(d, "show"); show && show->is_object()) BuildShow(look, *map, *show);
  map->enemyDamage = static_cast<float>(JsonNumber(d, "enemyDamage"));
  map->maxHealth = JsonInt(d, "maxHealth");
  map->isAllowChangeCharacter = JsonBool(d, "isAllowChangeCharacter", true);
  map->isAllowSwapPosition = JsonBool(d, "isAllowSwapPosition", true);
  map->healthBarCustom = JsonString(d, "healthBarCustom");
  if (!plan.empty()) {
    auto* loader = root.AddComponent<AllModLoader>();
    // The first entry of a plan that is not empty is this stage itself. It is marked as loaded
    // with the map just built, so that the loader starts from it; both fields have to be set
    // before the plan is moved away.
    plan.front().map = &look;
    plan.front().loaded = true;
    loader->listMapId = std::move(plan);
    // Fewer maps built ahead hold fewer stages' pictures at once; one or
    // more, as the current map is always one of them.
    loader->mapPoolSize = std::max(1, JsonInt(d, "mapPoolSize", loader->mapPoolSize));
  }
}

// Lists file names without their ending, from the folder itself and not its subfolders. A missing
// folder gives an empty list, as the error code keeps the iterator from throwing on opening it.
std::vector<std::string> JsonFilesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path dir = fs::path(Paths::assetsDir()) / folder;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
  // The order of a directory walk is unspecified, so sorting gives the ids the same order on every
  // device.
  std::sort(out.begin(), out.end());
  return out;
}

bool EndsWith(const std::string& s, std::string_view end) {
  // The lengths are compared first, because the unsigned subtraction would wrap around for a text
  // shorter than the ending.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

namespace {
// A pack's stage ("packs/<week>/<id>") is described by the mounted pack's maps/<id>.
std::optional<Json> StageDescription(const std::string& stagePath) {
  // "packs/w1/bridge" becomes "maps/bridge": just the part after the last slash is kept. Other
  // paths are read as they are.
  std::string described = stagePath;
  if (stagePath.rfind("packs/", 0) == 0) described = "maps/" + stagePath.substr(stagePath.find_last_of('/') + 1);
  return ReadJson(described);
}
std::string Background(const Json& stage) {
  // Follows the same rule as BuildStage: a background that is not an object counts as none.
  const Json* bg = JsonFind(stage, "background");
  return bg && bg->is_object() ? JsonString(*bg, "sprite") : std::string();
}
}  // namespace

std::string StageTemplates::BackgroundOf(const std::string& stagePath) {
  auto stage = StageDescription(stagePath);
  return stage ? Background(*stage) : std::string();
}

std::vector<std::string> StageTemplates::PicturesOf(const std::string& stagePath) {
  std::vector<std::string> out;
  auto stage = StageDescription(stagePath);
  if (!stage) return out;
  auto add = [&out](std::string path) { AddPictures(out, {std::move(path)}); };
  add(Background(*stage));
  for (const auto& layer : JsonArray(*stage, "parallax")) add(JsonString(layer, "sprite"));
  // These point into the parsed description, so stage must stay alive and unchanged until the loop
  // over the singers is done.
  std::vector<const Json*> singers;
  for (const char* key : {"myPlayer", "opPlayer", "partnerPlayer"})
    if (const Json* s = JsonFind(*stage, key); s && s->is_object()) singers.push_back(s);
  for (const char* key : {"myPlayers", "opPlayers"})
    for (const auto& s : JsonArray(*stage, key)) singers.push_back(&s);
  for (const Json* s : singers) AddPictures(out, PicturesOfSinger(JsonString(*s, "char")));
  for (const char* name : kJudgeNames) add(JudgePicture(name));
  if (const Json* w = JsonFind(*stage, "wordGame"); w && w->is_object()) add(GameScreensUI::kLettersPicture);
  if (const Json* show = JsonFind(*stage, "show"); show && show->is_object()) {
    // Written out by hand to go with the ball and beam of BuildShow, which names their controllers
    // and not these atlases.
    add("fx/discoball-atlas");
    add("fx/spotlight-atlas");
  }
  // The drawn cut-scenes of the opening and the closes, built with the stage.
  for (const char* key : {"listStartAnimation", "listEndAnimation", "listLoseAnimation"})
    for (const auto& e : JsonArray(*stage, key))
      if (e.is_object() && JsonFind(e, "animator"))
        if (auto controller = ReadJson(JsonString(e, "animator"))) add(JsonString(*controller, "atlas"));
  for (const char* key : {"tapArea", "shortNote", "longNote"})
    AddPictures(out, PicturesOfNotes(JsonString(*stage, key)));
  return out;
}

// Keeps the order of first appearance and drops empty paths and repeats: "a" joined by "", "b",
// "a", "b" gives "a", "b". The second list is taken by value so that its strings can be moved
// instead of copied.
void StageTemplates::AddPictures(std::vector<std::string>& pictures, std::vector<std::string> more) {
  for (std::string& p : more)
    if (!p.empty() && std::find(pictures.begin(), pictures.end(), p) == pictures.end())
      pictures.push_back(std::move(p));
}

std::vector<std::string> StageTemplates::PicturesOfSinger(const std::string& id) {
  // An empty id, as from an entry without "char", stops here instead of asking for the bare folder
  // path.
  auto singer = id.empty() ? std::nullopt : ReadJson("chars/" + id);
  if (!singer) return {};
  std::vector<std::string> out;
  // The sheet's picture lies beside its XML under the same name.
  for (const char* key : {"atlas", "icon", "iconDie"})
    if (std::string p = JsonString(*singer, key); !p.empty()) out.push_back(std::move(p));
  return out;
}

std::vector<std::string> StageTemplates::PicturesOfNotes(const std::string& notesPath) {
  // Only paths under notes/ name a theme; anything else, an empty path included, adds no pictures.
  if (notesPath.rfind("notes/", 0) != 0) return {};
  std::string id = notesPath.substr(6);
  for (std::string_view part : {"-taparea", "-short", "-long"})
    if (id.size() > part.size() && id.compare(id.size() - part.size(), part.size(), part) == 0) {
      id.resize(id.size() - part.size());
      break;
    }
  auto theme = ReadJson("notes/" + id);
  std::string atlas = theme ? JsonString(*theme, "atlas") : "";
  if (atlas.empty()) return {};
  return {atlas};
}

// These three hand out references into the registry, which the next scan refills. A caller that
// needs the list beyond that has to copy it. Before the first scan they are empty.
const std::vector<std::string>& StageTemplates::stageIds() { return R().stages; }
const std::vector<std::string>& StageTemplates::singerIds() { return R().singers; }
const std::vector<std::string>& StageTemplates::themeIds() { return R().themes; }

std::string StageTemplates::PackStagePath(const std::string& weekId, const std::string& id) {
  std::string path = "packs/" + weekId + "/" + id;
  // Registered once per path. The builder captures the id alone and reads maps/<id> when it runs,
  // so the pack has to be mounted at build time; the week serves to keep the path apart from
  // others.
  if (!Templates::Exists(path)) Templates::Register(path, [id](SceneObject& root) { BuildStage(root, id); });
  return path;
}

void StageTemplates::EnsureRegistered() {
  static bool done = false;
  if (done) return;
  // Set before the scan, so a call that arrives while the scan is running returns at once. This
  // scan keeps templates that are already registered, whereas the public RegisterAll replaces
  // them.
  done = true;
  RegisterAll(true);
}

void StageTemplates::RegisterAll() { RegisterAll(false); }

// An empty answer means that the latest scan recorded no parse failure for this id. That includes
// ids it did not come across at all.
std::string StageTemplates::StageProblem(const std::string& id) {
  auto it = R().brokenStages.find(id);
  return it == R().brokenStages.end() ? "" : it->second;
}

void StageTemplates::RegisterAll(bool keepExisting) {
  Registry& r = R();
  // Starts from nothing, so that ids of files now gone disappear from the lists. Their templates
  // are not unregistered here.
  r = {};
  auto reg = [keepExisting](const std::string& path, TemplateBuilder b) {
    // A kept template changes nothing for the lists: the id is added before this call, so it is
    // listed either way.
    if (keepExisting && Templates::Exists(path)) return;
    Templates::Register(path, std::move(b));
  };
  for (const auto& name : JsonFilesIn("chars")) {
    // The ending marks animator controllers, as in fx/discoball-anim, so such a file beside the
    // singers is not taken for one.
    if (EndsWith(name, "-anim")) continue;
    r.singers.push_back(name);
    // The name is captured by value because the builder runs long after this loop's list is gone.
    reg("chars/" + name, [name](SceneObject& root) { BuildSinger(root, name); });
  }
  for (const auto& name : JsonFilesIn("maps")) {
    // Only stage descriptions: charts and event charts live beside them.
    auto text = Resources::LoadText("maps/" + name);
    // A text that cannot be loaded gives an empty result and falls through to the quiet skip
    // below. Only a text that is there but does not parse is recorded as a broken stage.
    auto j = text ? ParseJson(*text) : JsonResult{};
    // A file that is no JSON at all cannot be a chart either: a broken stage, said so by name.
    if (text && !j) {
      r.brokenStages[name] = "not JSON (" + j.error + ")";
      Log::Error("Stage maps/" + name + " is not JSON: " + j.error);
      continue;
    }
    // The presence of myPlayer is what makes a file a stage. A description without it is passed
    // over with no entry in the log, like a chart.
    if (!j || !j.value->is_object() || !JsonFind(*j.value, "myPlayer")) continue;
    r.stages.push_back(name);
    reg("maps/" + name, [name](SceneObject& root) { BuildStage(root, name); });
  }
  for (const auto& name : JsonFilesIn("notes")) {
    r.themes.push_back(name);
    // Unlike chars and maps, the notes folder has no filter: each JSON file there counts as a
    // theme and yields four templates. For neon these are notes/neon and the same path with
    // -taparea, -short and -long.
    reg("notes/" + name, [name](SceneObject& root) { BuildTheme(root, name); });
    reg("notes/" + name + "-taparea", [name](SceneObject& root) { BuildTapArea(root, name); });
    reg("notes/" + name + "-short", [name](SceneObject& root) { BuildShortNote(root, name); });
    reg("notes/" + name + "-long", [name](SceneObject& root) { BuildLongNote(root, name); });
  }
  reg("notes/wave-note", [](SceneObject& root) { BuildWaveNote(root); });
  reg("effects/touch", [](SceneObject& root) { BuildTouchEffect(root); });
  reg("ui/healthbar", [](SceneObject& root) { BuildHealthBar(root); });
}

}  // namespace nf
