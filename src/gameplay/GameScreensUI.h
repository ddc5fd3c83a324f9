// The match's interface on a canvas: the HUD (score line, count-down, pause,
// skip buttons), the result, game-over and two revival screens, and the
// dialogue box. Everything here only builds and wires objects; the rules
// stay in GameUI, ZELGameResult, GameOverController, ReplayGame and Dialog.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class BannerAds;
class Button;
class GameUI;
class Text;
enum class TextAnchor;

struct GameScreensUI {
  /// Reference size of the match's canvases (portrait).
  static constexpr float kRefWidth = 720, kRefHeight = 1280;
  /// Draw order of the match's canvases: the HUD below the dialogue box.
  static constexpr int kHudOrder = 10;
  static constexpr int kDialogOrder = 20;
  /// Template of a stage dialogue box (a Dialog on its own canvas).
  static inline const std::string kDialogBox = "ui/dialog-box";
  /// Template of the word mini-game (a TextGameController on its own canvas).
  static inline const std::string kTextGame = "ui/text-game";
  /// The letter tiles the word game draws.
  static inline const std::string kLettersPicture = "fx/letters-atlas";
  static constexpr int kTextGameOrder = 25;
  /// The rate prompt after a win, over everything of the match.
  static constexpr int kRateOrder = 30;

  /// Builds the HUD and the end screens under `gameUI`'s object and fills
  /// its fields. The screens start hidden. Returns the canvas object.
  static SceneObject* Build(GameUI& gameUI, SceneObject* healthBar = nullptr);

  /// Makes `root` a dialogue box: canvas, panel, two name plates, the typed
  /// text and a tap on the panel advancing it.
  static void BuildDialogBox(SceneObject& root, const std::string& dialogTextId = "");
  /// Makes `root` the word game: canvas, a hidden panel with six covered
  /// letter slots, six letter buttons, a count-down and the word table.
  static void BuildTextGame(SceneObject& root);
  /// Registers kDialogBox and kTextGame unless the game has its own.
  static void RegisterTemplates();

  /// A promotion slot, its card at `position` from the top centre of
  /// `parent`: its shown part (hidden until a record fills it) holds the
  /// picture over the background picture and the text, and a tap on the card
  /// opens the record's link. `overScreen`: the card lies on a dimmed layer
  /// over the whole screen, with a close control under it. The slot starts
  /// inactive: whoever shows it sets its id first.
  static BannerAds* Promotion(SceneObject* parent, const std::string& name, Vec2 position, Vec2 size,
                              bool overScreen = false);

  // Small builders, shared with the other screens of the match.
  static SceneObject* Panel(SceneObject* parent, const std::string& name, Color color, Vec2 anchorMin, Vec2 anchorMax,
                            Vec2 pivot, Vec2 position, Vec2 size);
  static Text* Label(SceneObject* parent, const std::string& name, const std::string& text, int fontSize,
                     TextAnchor alignment, Color color = Color::white());
  static Button* MakeButton(SceneObject* parent, const std::string& name, const std::string& label, Color color,
                            Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick);
};

}  // namespace nf
