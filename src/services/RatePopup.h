// The rate prompt: a two-step popup in Vietnamese that asks whether the
// player likes the game and, if so, opens the game's store page. Once the
// player has gone to the store from it ("Rated" = 1), RandomShow never
// offers it again; otherwise RandomShow offers it one time in three.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "ui/Popup.h"

namespace nf {

class Button;
class SceneObject;
class Text;

class RatePopup : public Popup {
 public:
  static inline std::string enjoy = "Bạn yêu quí có thích trò chơi này hay cần thêm bài hát không?";
  static inline std::string like = "Hãy bình luận trên trang ứng dụng giúp mình nhé?";
  static inline std::string dont_like = "Méo thích thì thôi :))";
  static constexpr const char* kRatedKey = "Rated";

  Handle<Text> status;
  Handle<Button> btnYes;
  Handle<Button> btnNo;

  void ShowLikeQuestion();
  void ShowLike();
  void showUnlike();
  void RateNow();
  void RemindLater();
  void NotRate();
  void RandomShow();

  /// A ready prompt under `canvas`: the panel, the question and two buttons,
  /// parked off screen until shown.
  static RatePopup* Create(SceneObject& canvas);

 protected:
  void Start() override;

 private:
  /// Labels both buttons, puts `question` in `status`, and gives each button
  /// exactly one handler.
  void SetStep(const char* yesLabel, void (RatePopup::*onYes)(), const char* noLabel, void (RatePopup::*onNo)(),
               const std::string& question);
};

}  // namespace nf
