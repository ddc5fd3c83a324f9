/*
 * Teaches by pausing the match, placing a hint on the tap line and resuming when the lesson ends.
 * Update looks for notes that call for a lesson, while the match's events report touches and wrong
 * taps. The hand over a short note waits for a touch; the other lessons open a dialogue whose
 * callback calls EndLesson. Lessons begin only in the PLAYING state, and the dialogue ones keep a
 * flag so that each comes once.
 */
#include "gameplay/TutorialController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScreensUI.h"

namespace nf {

namespace {
constexpr const char* kHand = "tutorial-hand";
constexpr const char* kWarning = "tutorial-warning";
constexpr const char* kDialog = "tutorial-opponent-note";
}  // namespace

void TutorialController::RegisterTemplates() {
  // A template already registered under the same name is kept.
  if (!Templates::Exists(kHand))
    Templates::Register(kHand, [](SceneObject& root) {
      TextMesh* t = root.AddComponent<TextMesh>();
      t->text = "TAP";
      t->sortingOrder = 300;
    });
  if (!Templates::Exists(kWarning))
    Templates::Register(kWarning, [](SceneObject& root) {
      TextMesh* t = root.AddComponent<TextMesh>();
      t->text = "<color=#FF5F5F>!</color>";
      t->sortingOrder = 300;
    });
  if (!Templates::Exists(kDialog))
    Templates::Register(kDialog, [](SceneObject& root) { GameScreensUI::BuildDialogBox(root, kDialog); });
}

void TutorialController::Start() {
  RegisterTemplates();
  if (GameController* gc = GameController::THIS) {
    touchId_ = gc->onTouchBox.Add([this](BoxBase* b) { OnTouchBox(b); }, this);
    missId_ = gc->onMissOrWrongTapBox.Add([this](BoxBase* b) { OnMissOrWrongTap(b); }, this);
    subscribed_ = true;
  }
  // Holds back the opponent note lesson until a touch during a tutorial pause sets this to 1 in
  // OnTouchBox.
  GameConst::TutorialOpponentNotes = 0;
}

void TutorialController::OnDestroy() {
  // The ids mean something only if Start found a match to subscribe to.
  if (subscribed_)
    if (GameController* gc = GameController::THIS) {
      gc->onTouchBox.Remove(touchId_);
      gc->onMissOrWrongTapBox.Remove(missId_);
    }
  // Leaving early must not hide the opponent's notes of later songs.
  GameConst::TutorialOpponentNotes = 1;
  if (SceneObject* h = hintObject.get()) Object::Destroy(h);
}

void TutorialController::ShowHint(const char* path, float x) {
  // One hint at a time: an older one would stay on screen for good.
  if (SceneObject* old = hintObject.get()) Object::Destroy(old);
  GameController* gc = GameController::THIS;
  Log::Info(std::string("Tutorial lesson: ") + path);
  SceneObject* hint = Templates::Instantiate(path);
  // The hint stands at the note's x and the tap line's height, or at height 0 without a match.
  if (hint) hint->transform().SetPosition({x, gc ? gc->TapLineY() : 0.f, 0});
  hintObject = Handle<SceneObject>(hint);
}

Dialog* TutorialController::NewDialog() {
  SceneObject* o = Templates::Instantiate(kDialog, nullptr, false);
  return o ? o->GetComponent<Dialog>() : nullptr;
}

void TutorialController::EndLesson() {
  if (GameController* gc = GameController::THIS) gc->ResumeTutorial();
  if (SceneObject* h = hintObject.get()) Object::Destroy(h);
  hintObject = {};
}

void TutorialController::OnTouchBox(BoxBase*) {
  GameController* gc = GameController::THIS;
  // Touches in normal play also arrive here; only one made during a tutorial pause ends the
  // lesson.
  if (!gc || gc->gameState != GameState::PAUSE_TUTORIAL) return;
  gc->ResumeTutorial();
  if (SceneObject* h = hintObject.get()) Object::Destroy(h);
  hintObject = {};
  GameConst::TutorialOpponentNotes = 1;
}

void TutorialController::OnMissOrWrongTap(BoxBase*) {
  GameController* gc = GameController::THIS;
  if (!gc || gc->gameState != GameState::PLAYING || wrongTapShown) return;
  // Set before anything can fail, so this lesson is not tried again.
  wrongTapShown = true;
  gc->PauseTutorial();
  Dialog* d = NewDialog();
  ShowHint(kWarning, 0);
  // Without a dialogue no callback would come to resume the match, so the lesson ends at once.
  if (!d) return EndLesson();
  d->dialogTextId = "tutorial-wrong-tap";
  // The dialogue may outlive this controller, so the callback checks both handles before using
  // them.
  Handle<TutorialController> self(this);
  Handle<SceneObject> dialogObj(&d->gameObject());
  d->Load("", [self, dialogObj] {
    if (self) self->EndLesson();
    if (dialogObj) Object::Destroy(dialogObj.get());
  });
}

void TutorialController::Update() {
  GameController* gc = GameController::THIS;
  if (!gc || gc->gameState != GameState::PLAYING) return;

  // A copy, so the loop stays valid if the pool's list changes while a lesson starts.
  std::vector<Handle<SceneObject>> shorts = gc->boxSquarePool().usedObjects;
  for (const Handle<SceneObject>& h : shorts) {
    BoxBase* b = h ? h->GetComponent<BoxBase>() : nullptr;
    if (!b || !h->activeInHierarchy()) continue;
    // The player's own untouched note has gone past the line by half the touch tolerance. No flag
    // guards this lesson, so it can come again for later notes.
    if (!b->isTouched && !b->isOpponent && gc->IsBoxOverLine(*b, GameConst::TouchTolerance * 0.5f)) {
      gc->PauseTutorial();
      ShowHint(kHand, b->transform().position().x);
      return;  // one lesson a frame
    }
    // Comes once, and only after OnTouchBox has raised TutorialOpponentNotes above 0.
    if (!opponentNoteShown && GameConst::TutorialOpponentNotes > 0 && b->isOpponent && gc->IsBoxTouchLine(*b)) {
      opponentNoteShown = true;
      gc->PauseTutorial();
      Dialog* d = NewDialog();
      ShowHint(kWarning, b->transform().position().x);
      SpriteRenderer* icon = b->icon.get();
      // Remembered so that the callback can put the icon back in its old drawing order.
      int order = icon ? icon->sortingOrder : 0;
      // Lifts the note's icon, yet keeps it below the built-in hints, which draw at 300.
      if (icon) icon->sortingOrder = 200;
      if (!d) return EndLesson();
      Handle<TutorialController> self(this);
      Handle<SpriteRenderer> iconH(icon);
      Handle<SceneObject> dialogObj(&d->gameObject());
      d->Load("", [self, iconH, order, dialogObj] {
        if (iconH) iconH->sortingOrder = order;
        if (self) self->EndLesson();
        if (dialogObj) Object::Destroy(dialogObj.get());
      });
      return;
    }
  }

  // Reached only when no short note started a lesson this frame, so two lessons never open
  // together.
  if (longNoteShown) return;
  std::vector<Handle<SceneObject>> longs = gc->boxSquareLongPool().usedObjects;
  for (const Handle<SceneObject>& h : longs) {
    BoxBase* b = h ? h->GetComponent<BoxBase>() : nullptr;
    if (!b || !h->activeInHierarchy()) continue;
    // Unlike the short note's hand, this comes as soon as the note touches the line, while there
    // is still time to explain holding it.
    if (!b->isTouched && !b->isOpponent && gc->IsBoxTouchLine(*b)) {
      longNoteShown = true;
      gc->PauseTutorial();
      Dialog* d = NewDialog();
      ShowHint(kHand, b->transform().position().x);
      if (!d) return EndLesson();
      d->dialogTextId = "tutorial-long-note";
      Handle<TutorialController> self(this);
      Handle<SceneObject> dialogObj(&d->gameObject());
      d->Load("", [self, dialogObj] {
        if (self) self->EndLesson();
        if (dialogObj) Object::Destroy(dialogObj.get());
      });
      return;
    }
  }
}

}  // namespace nf
