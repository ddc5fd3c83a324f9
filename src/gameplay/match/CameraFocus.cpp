/*
 * Pans the stage's parent object to bring a singer toward the middle of the view. Crossing notes
 * and the alternation timer both end in Focus, which works out the wanted x, takes the limits from
 * View and Keeps, and starts a half-second move to the x that ClampPan allows. Each call to Focus
 * restarts focusTimer, so a change made for a note also puts off the next alternation.
 */
#include "gameplay/match/CameraFocus.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicPlayer.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/match/MatchScene.h"

namespace nf {

void CameraFocus::Focus(Character* c) {
  focusedCharacter = c;
  focusTimer = 0;
  SceneObject* background = scene_.background;
  MapData* map = scene_.mapData;
  if (!background) return;
  Transform& bg = background->transform();
  Tweens::Kill(background);
  if (!c || isFocusLocked || !map) {
    Vec3 p = bg.position();
    Tweens::Move(bg, {0, p.y, p.z}, 0.5f)->SetTarget(background);
    return;
  }
  Character* me = map->myPlayer;
  Character* op = map->opPlayer;
  bool onRight = (c == me && op && c->GetCenterPosition().x > op->GetCenterPosition().x) ||
                 (c == op && me && c->GetCenterPosition().x > me->GetCenterPosition().x);
  // The pan aims the singer's inner edge at x = 0: a left singer whose right edge is at -2 asks
  // for a shift of +2. A focus transform replaces that point.
  float fx = onRight ? c->GetLeftPosition().x : c->GetRightPosition().x;
  float h = 0;
  if (SceneObject* f = c->focusCameraTranform.get()) {
    Vec3 fp = f->transform().position();
    fx = fp.x;
    h = fp.y;
  }
  Vec3 b = bg.position();
  XSpan view = View();
  // With a view from -3.2 to 3.2 the edge is 0.128, so spans must stay within 3.072 of the middle.
  // Judgement text from -1.5 to 1.5 then allows a shift of at most 1.572, and a wanted 2 is cut to
  // that.
  float edge = (view.right - view.left) * kEdgeShare;
  float x = ClampPan(b.x - fx, b.x, Keeps(*c), {view.left + edge, view.right - edge});
  // Only a focus transform off y = 0 shifts the height; otherwise the stage returns to y = 0.
  Tweens::Move(bg, {x, h == 0 ? 0.f : b.y - h, 0}, 0.5f)->SetTarget(background);
}

XSpan CameraFocus::View() const {
  Camera* cam = scene_.mainCamera ? scene_.mainCamera.get() : Camera::main();
  if (!cam) return {-INFINITY, INFINITY};
  float half = cam->orthographicSize * cam->aspect();
  float x = cam->transform().position().x;
  return {x - half, x + half};
}

std::vector<XSpan> CameraFocus::Keeps(const Character& c) const {
  std::vector<XSpan> keep;
  auto add = [&](const SpriteRenderer* r) {
    if (!r || !r->sprite) return;
    Rect b = r->bounds();
    keep.push_back({b.x, b.x + b.width});
  };
  // The singer first: the pan is for them; then every judgement the text can show.
  add(c.spriteRenderer());
  MapData* map = scene_.mapData;
  if (TextScoreBonusEffect* fx = map ? map->textScoreBonusEffect.get() : nullptr) {
    // Starts inside out, so with no label to measure, left stays above right and the span is
    // dropped.
    XSpan text{INFINITY, -INFINITY};
    for (const Handle<SceneObject>& label : {fx->gTextPerfect, fx->gTextGood, fx->gTextCool, fx->gTextBad}) {
      SpriteRenderer* r = label ? label->GetComponent<SpriteRenderer>() : nullptr;
      if (!r || !r->sprite) continue;
      Rect b = r->bounds();
      text.left = std::min(text.left, b.x);
      text.right = std::max(text.right, b.x + b.width);
    }
    if (text.left <= text.right) keep.push_back(text);
  }
  return keep;
}

void CameraFocus::Lock() {
  isFocusLocked = true;
  Focus(nullptr);
}

void CameraFocus::AlternateIfDue() {
  MapData* map = scene_.mapData;
  // Any focus other than myPlayer, even none, goes to myPlayer.
  if (focusTimer > focusChangeInterval && map) Focus(focusedCharacter == map->myPlayer ? map->opPlayer : map->myPlayer);
}

void CameraFocus::OnCrossingNote(BoxBase& b) {
  if (b.isTriggerPerfect) return;
  // Neighbours are pooled: a link counts only while it still points back.
  BoxBase* prev = b.previousBox.get();
  if (prev && prev->nextBox.get() != &b) prev = nullptr;
  BoxBase* next = b.nextBox.get();
  if (next && next->previousBox.get() != &b) next = nullptr;

  MusicController* music = scene_.musicController.get();
  if (!b.isTouched && prev && !prev->isTouched && music && music->musicPlayer)
    music->musicPlayer->SetVolume(true, 0);  // two unhit notes in a row silence the vocals

  float now = static_cast<float>(Time::timeSinceLevelLoad());
  MapData* map = scene_.mapData;
  auto singerOf = [map](const BoxBase& box, bool opponentSide) -> Character* {
    if (!map) return nullptr;
    return opponentSide ? map->GetOpPlayer(box.noteTag) : map->GetMyPlayer(box.noteTag);
  };
  // Looks ahead at a note with none before it, or when the next note changes side with enough time
  // since the last change and enough distance to it. Without a next note, this note decides.
  bool early = !b.previousBox.get() ||
               (next && next->isOpponent != b.isOpponent && now - lastFocusChangeTime > GameConst::FocusChangeMinTime &&
                next->transform().localPosition.y - b.transform().localPosition.y > GameConst::FocusChangeMinDistance);
  if (early) {
    const BoxBase& target = next ? *next : b;
    isFocusOnOpponent = target.isOpponent;
    Focus(singerOf(b, target.isOpponent));
    lastFocusChangeTime = now;
  } else if (isFocusOnOpponent != b.isOpponent && now - lastFocusChangeTime > GameConst::FocusChangeMinTime) {
    // Catches up when this note's side is not in focus; the minimum time keeps quick exchanges
    // from swinging the stage back and forth.
    Focus(singerOf(b, b.isOpponent));
    lastFocusChangeTime = now;
    isFocusOnOpponent = b.isOpponent;
  }
  // Later calls for the same note then return at once.
  b.isTriggerPerfect = true;
}

}  // namespace nf
