// A dialogue box on the stage: types each line letter by letter with a voice
// blip, shows the speaker's portrait, and advances on a tap or the back key
// (or by itself a second after a line is typed). It closes after the last line and then
// tells its caller, exactly once.
//
// Text form: lines split at line feeds, each "<ignored char><tag>:<text>",
// e.g. ":pl:Hello" (tag "pl" is the player's side, any other the opponent's).
// A text starting with "{" is JSON: {"dialogue":[{"portrait":..,"text":..}]}.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class AudioClip;
class Text;

class Dialog : public Component {
 public:
  SceneObject* opPlayer = nullptr;
  SceneObject* myPlayer = nullptr;
  bool isUseCustomCharacter = false;
  std::vector<SceneObject*> listCustomPlayer;
  Text* dialogText = nullptr;
  std::string dialogTextId;
  /// Used when the resource is not found.
  std::optional<std::string> dialogTextAsset;
  bool isRandomText = false;
  std::shared_ptr<AudioClip> opPlayerSound;
  std::shared_ptr<AudioClip> myPlayerSound;
  bool autoRun = false;
  std::vector<std::string> lines;
  int lineIndex = -1;
  std::function<void()> onFinished;

  /// Headless runs have no one to tap: every box then advances by itself.
  static inline bool autoAdvanceAll = false;

  /// The plain lines of a dialogue text (JSON converted); nullopt for bad JSON.
  static std::optional<std::vector<std::string>> ParseLines(const std::string& text, std::string* error = nullptr);

  void Load(const std::string& path, std::function<void()> finished);
  void Load() { Load(dialogTextId, nullptr); }
  void Skip();
  /// A tap released on the box.
  void OnTap();
  void CloseDialog();

  /// What is shown now (tests and the headless log read these).
  std::string speakerTag;
  std::string shownText;
  bool typing() const;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowLine(const std::string& tag, const std::string& text);
  void OnLineTyped();
  void SetText(const std::string& t);
  Task AutoAdvance();
  std::string TypeId() const;
  std::string VoiceId() const;
  TaskHandle autoAdvance_;
};

}  // namespace nf
