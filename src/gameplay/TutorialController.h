// The first story song teaches the game: it pauses the match when a player
// note passes untouched (a hand), at the first opponent note and the first
// long note (a hint with a dialogue), and after the first wrong tap.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class BoxBase;
class Dialog;

class TutorialController : public Component {
 public:
  Handle<SceneObject> hintObject;
  bool opponentNoteShown = false;
  bool longNoteShown = false;
  bool wrongTapShown = false;

  void OnTouchBox(BoxBase* box);
  void OnMissOrWrongTap(BoxBase* box);

  /// Built-in hint templates, registered when the game has none of its own.
  static void RegisterTemplates();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowHint(const char* path, float x);
  Dialog* NewDialog();
  void EndLesson();
  ListenerId touchId_ = 0, missId_ = 0;
  bool subscribed_ = false;
};

}  // namespace nf
