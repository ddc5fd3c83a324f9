/*
 * Paints the scene's pictures in code and builds the objects that show them. Disc and RoundedBox
 * turn a pixel's distance from a shape's edge into a coverage from 0 to 1, which the picture
 * builders use both as alpha and to decide which layer owns the pixel. Build sets up the camera,
 * backdrop, lanes, two animated figures and world texts, then calls BuildInterface for the canvas.
 * No state is kept here between builds.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace nf::demo {
namespace {

// Soft-edged disc of radius r centred in a square picture.
float Disc(float x, float y, float cx, float cy, float r) {
  // The half pixel moves the sample to the pixel's centre. Coverage fades over one pixel across
  // the rim: with r = 44, a distance of 43.5 gives 1, 44 gives 0.5 and 44.5 gives 0.
  float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
  return Clamp01(r - d + 0.5f);
}

// Rounded rectangle coverage for a w x h picture.
float RoundedBox(int x, int y, int w, int h, float radius) {
  float px = x + 0.5f, py = y + 0.5f;
  // Distance past the inner box that the corner arcs are centred on, 0 along the straight part of
  // a side. For 300 x 84 with radius 26, pixel (0, 0) gives qx = qy = 25.5, a length of about 36,
  // so it is empty; (0, 42) has qy = 0 and is fully covered.
  float qx = std::max(std::fabs(px - w / 2.0f) - (w / 2.0f - radius), 0.0f);
  float qy = std::max(std::fabs(py - h / 2.0f) - (h / 2.0f - radius), 0.0f);
  return Clamp01(radius - std::hypot(qx, qy) + 0.5f);
}

std::shared_ptr<Sprite> NoteSprite(Color c) {
  auto tex = Texture::Generate(96, 96, [c](int x, int y) {
    // The white rim is what lies between radius 34 and 44. The shine moves a colour up to 60% of
    // the way to white: a channel of 0.45 becomes 0.45 + 0.55 * 0.6 = 0.78.
    float outer = Disc(x, y, 48, 48, 44), inner = Disc(x, y, 48, 48, 34), shine = Disc(x, y, 38, 60, 12);
    Color out = inner > 0 ? Color{c.r + (1 - c.r) * shine * 0.6f, c.g + (1 - c.g) * shine * 0.6f,
                                  c.b + (1 - c.b) * shine * 0.6f, 1}
                          : Color::white();
    out.a = outer;
    return out;
  });
  return Sprites::FromTexture(tex);
}

SceneObject* Place(const char* name, std::shared_ptr<Sprite> s, Vec3 at, int order, Vec3 scale = Vec3::one()) {
  SceneObject* o = SceneObject::Create(name);
  o->transform().localPosition = at;
  o->transform().localScale = scale;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingOrder = order;
  return o;
}

// A bouncing singer drawn as four frames on one sheet, played by an animator.
std::shared_ptr<AnimatorController> SingerController() {
  const int fw = 120, fh = 160;
  auto sheet = Texture::Generate(fw * 4, fh, [](int x, int y) {
    // The sheet is four 120-pixel cells side by side: the quotient is the frame, the remainder the
    // column within it. bounce runs through about 0, 14, 0 and -14, so the head's centre goes 118,
    // 132, 118, 104.
    int frame = x / fw;
    float lx = static_cast<float>(x % fw);
    float bounce = std::sin(frame * 3.14159f / 2) * 14;
    float head = Disc(lx, y, 60, 118 + bounce, 26);
    float body = RoundedBox(static_cast<int>(lx) - 30, y - 20 - static_cast<int>(bounce), 60, 76, 22);
    float mic = Disc(lx, y, 92 - frame * 4, 80 + bounce, 8);
    // The first shape that covers the pixel wins, so this order puts the head in front, then the
    // mic, then the body.
    if (head > 0) return Color{1.0f, 0.82f, 0.62f, head};
    if (mic > 0) return Color{0.2f, 0.2f, 0.25f, mic};
    if (body > 0) return Color{0.22f, 0.55f, 1.0f, body};
    return Color::clear();
  });
  std::string xml = "<TextureAtlas imagePath=\"singer.png\">";
  // The names bop0000 to bop0003 must match the clip's frame list below, and each x the cell
  // painted above: 0, 120, 240, 360. Four frames at 8 fps loop in half a second.
  for (int i = 0; i < 4; ++i)
    xml += "<SubTexture name=\"bop000" + std::to_string(i) + "\" x=\"" + std::to_string(i * fw) +
           "\" y=\"0\" width=\"120\" height=\"160\"/>";
  xml += "</TextureAtlas>";
  auto atlas = SpriteAtlas::Parse(xml, sheet, nullptr, {0.5f, 0});
  return AnimatorController::Parse(R"({
    "defaultState": "idle",
    "clips": {"idle": {"frames": ["bop0000", "bop0001", "bop0002", "bop0003"], "fps": 8, "loop": true}},
    "states": [{"name": "idle", "clip": "idle"}]
  })",
                                   nullptr, atlas);
}

// The menu button's face: a rounded pink plate with a white rim.
std::shared_ptr<Sprite> ButtonFace() {
  auto tex = Texture::Generate(300, 84, [](int x, int y) {
    float edge = RoundedBox(x, y, 300, 84, 26);
    // The pink plate is inset by 4 pixels on each side and its radius shrinks by the same 4, from
    // 26 to 22, which keeps the rim's width even around the corners.
    float inner = RoundedBox(x - 4, y - 4, 292, 76, 22);
    float shade = 0.75f + 0.25f * (y / 84.0f);
    Color c = inner > 0 ? Color{0.98f * shade, 0.45f * shade, 0.62f * shade, 1} : Color{1, 1, 1, 1};
    c.a = edge;
    return c;
  });
  return Sprites::FromTexture(tex);
}

// The interface layer: a play button and a caption on a canvas over the stage.
void BuildInterface() {
  SceneObject* canvasObj = SceneObject::Create("Canvas");
  canvasObj->AddComponent<Canvas>();
  auto* scaler = canvasObj->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {640, 1137.7778f};
  SceneObject* safe = CreateUiObject("SafeArea", canvasObj);
  RectOf(*safe).Stretch();
  safe->AddComponent<SafeAreaPanel>();

  auto face = ButtonFace();
  SceneObject* shadow = CreateUiObject("shadow", safe);
  SceneObject* play = CreateUiObject("play", safe);
  for (SceneObject* o : {shadow, play}) {
    RectTransform& rt = RectOf(*o);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.12f};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {420, 118};
    auto* img = o->AddComponent<Image>();
    img->sprite = face;
  }
  // The shadow is the same face at the same anchor and size, only shifted, tinted and taken out of
  // hit testing so it does not catch a press meant for the button.
  RectOf(*shadow).anchoredPosition = {6, -8};
  shadow->GetComponent<Image>()->color = {0, 0, 0, 0.35f};
  shadow->GetComponent<Image>()->raycastTarget = false;
  auto* button = play->AddComponent<Button>();
  button->onClick.AddListener([] { Log::Info("Demo: play pressed"); });
  SceneObject* label = CreateUiObject("label", play);
  RectOf(*label).Stretch();
  auto* text = label->AddComponent<Text>();
  text->text = "Chơi ngay";
  text->fontSize = 48;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;

  SceneObject* caption = CreateUiObject("caption", safe);
  RectTransform& crt = RectOf(*caption);
  // The anchors span the parent's width, so a sizeDelta of -40 means 40 units narrower, 20 on each
  // side. The caption hangs below the 0.12 line that the button stands on.
  crt.anchorMin = {0, 0.12f};
  crt.anchorMax = {1, 0.12f};
  crt.pivot = {0.5f, 1};
  crt.anchoredPosition = {0, -12};
  crt.sizeDelta = {-40, 60};
  auto* hint = caption->AddComponent<Text>();
  hint->text = "Chạm để bắt đầu · <color=#FFD36B>Tuần 1</color>";
  hint->fontSize = 30;
  hint->alignment = TextAnchor::UpperCenter;
  hint->color = {0.9f, 0.9f, 1, 1};
}

void Build() {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.09f, 0.06f, 0.16f, 1};

  // Backdrop: a vertical gradient and a stage floor.
  auto sky = Texture::Generate(4, 64, [](int, int y) {
    float t = y / 63.0f;
    return Color{0.10f + 0.25f * t, 0.05f + 0.08f * t, 0.22f + 0.30f * t, 1};
  });
  // 64 rows at 6.4 pixels per unit make 10 units, twice the camera's orthographicSize, so the sky
  // fills the view's height. Its width of 4 / 6.4 = 0.625 is scaled to 6.25.
  Place("sky", Sprites::FromTexture(sky, {0.5f, 0.5f}, 6.4f), {0, 0, 0}, -10, {10, 1, 1});
  auto floor = Texture::Generate(64, 16, [](int x, int y) {
    float stripe = (x / 8 + y / 8) % 2 ? 0.26f : 0.3f;
    return Color{stripe, stripe * 0.7f, stripe * 1.2f, 1};
  });
  // The pivot is on the top edge, so the floor reaches from y = -1.2 down 16 / 8 = 2 units to
  // -3.2.
  Place("floor", Sprites::FromTexture(floor, {0.5f, 1}, 8), {0, -1.2f, 0}, -5, {1, 1, 1});

  // Four lane receptors, with one note of each colour below them.
  const Color lanes[] = {{0.76f, 0.29f, 0.6f, 1}, {0, 1, 1, 1}, {0.07f, 0.98f, 0.02f, 1}, {0.98f, 0.22f, 0.25f, 1}};
  for (int i = 0; i < 4; ++i) {
    // The lanes centre on 0: -1.65, -0.55, 0.55, 1.65. Notes alternate between y = 2.2 and 1.4.
    float x = -1.65f + i * 1.1f;
    Place("receptor", NoteSprite({0.45f, 0.45f, 0.5f, 1}), {x, 3.6f, 0}, 0, {0.9f, 0.9f, 1});
    Place("note", NoteSprite(lanes[i]), {x, 2.2f - (i % 2) * 0.8f, 0}, 1, {0.9f, 0.9f, 1});
  }

  // The animated singer standing on the floor.
  SceneObject* singer = SceneObject::Create("singer");
  singer->transform().localPosition = {0.9f, -1.3f, 0};
  singer->transform().localScale = {1.4f, 1.4f, 1};
  singer->AddComponent<SpriteRenderer>()->sortingOrder = 2;
  singer->AddComponent<Animator>()->SetController(SingerController());
  SceneObject* rival = SceneObject::Create("rival");
  rival->transform().localPosition = {-1.1f, -1.3f, 0};
  rival->transform().localScale = {-1.4f, 1.4f, 1};  // mirrored to face the singer
  auto* rivalSprite = rival->AddComponent<SpriteRenderer>();
  rivalSprite->sortingOrder = 2;
  rivalSprite->color = {1, 0.6f, 0.6f, 1};
  auto* rivalAnim = rival->AddComponent<Animator>();
  // The controller is set before Play, which names one of its states.
  rivalAnim->SetController(SingerController());
  rivalAnim->Play("idle", 0.5f);

  SceneObject* title = SceneObject::Create("title");
  title->transform().localPosition = {0, 4.55f, 0};
  auto* t = title->AddComponent<TextMesh>();
  t->text = "NOTEFALL";
  t->fontSize = 44;
  t->characterSize = 0.9f;
  t->color = {1, 0.9f, 0.4f, 1};
  t->sortingOrder = 5;

  SceneObject* line = SceneObject::Create("greeting");
  line->transform().localPosition = {0, -1.85f, 0};
  auto* g = line->AddComponent<TextMesh>();
  g->text = "Xin chào — <color=#7FE3FF>Ngày mưa rơi</color>";
  g->fontSize = 30;
  g->characterSize = 0.95f;
  g->sortingOrder = 5;

  SceneObject* score = SceneObject::Create("score");
  score->transform().localPosition = {0, -2.4f, 0};
  auto* sc = score->AddComponent<TextMesh>();
  sc->text = "Điểm: 12.480  ·  Hoàn hảo!";
  sc->fontSize = 24;
  sc->color = {0.85f, 0.85f, 0.95f, 1};
  sc->sortingOrder = 5;

  BuildInterface();
}

}  // namespace

void RegisterDemoScene() { SceneManager::Register("Demo", Build); }

}  // namespace nf::demo
