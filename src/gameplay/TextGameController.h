// The word mini-game some stages open over the match: a word drawn from a
// weighted table is hidden in a row of slots, its letters are offered
// shuffled on buttons, and the player taps them in order before the
// count-down ends. One wrong letter ends the game. Stage animations start it
// through `ins`.
//
// A closed game stops its count-down, so "out of time" never comes for a
// game that already ended.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/OnTapSprite.h"

namespace nf {

class ImageAnimate;
class TimeCountDown;
struct Sprite;

/// One row of the word table.
struct TextGameTextList {
  float time = 0;     // count-down seconds (whole part) and the row's size class
  float percent = 0;  // weight in the random choice
  std::vector<std::string> listText;
};

class TextGameController : public Component, public ITapSpriteReceiver {
 public:
  static inline TextGameController* ins = nullptr;

  std::vector<TextGameTextList> dataConfig;
  Handle<TimeCountDown> timeCountDown;
  /// Letter pictures: a letter's frames are those whose name begins with it
  /// ("1QUESTION" for "?").
  std::vector<std::shared_ptr<Sprite>> missingAlphaBet;
  /// The word's slots; each one's first child is its cover.
  std::vector<Handle<ImageAnimate>> missingTextList;
  /// The letter buttons: each object carries a touch target, or the text is
  /// the label of an interface button (then the button shows and hides).
  std::vector<Handle<Text>> textList;
  Event<> onCompleteText, onOutOfTime, onWrongText, onTrueText, onClose;

  int letterIndex = 0;
  int timeLimit = 0;
  std::string currentText = "TEST";

  /// Opens a new word whose row fits `maxTime` seconds.
  virtual void Play(int maxTime);
  /// A word from the rows whose time is at most `maxTime`; sets timeLimit.
  std::string RandomText(float maxTime);
  void OnTapSpriteDown(OnTapSprite& sprite) override;
  /// A letter button was pressed (a touch target or an interface button).
  void PressLetter(Text& button);
  void OnTimeOut(bool);
  /// Hides the panel, stops the count-down and raises onClose.
  void Close();
  bool isOpen() const { return open_; }
  /// The panel holding the slots and buttons: the object's first child.
  SceneObject* panel() const;

  static constexpr const char* kFallbackWord = "HAHA";
  static constexpr int kFallbackTime = 12;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  SceneObject* ButtonObject(Text& label) const;
  bool open_ = false;
};

}  // namespace nf
