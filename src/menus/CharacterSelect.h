// A selector panel (SelectorPanel): a row of cells, a preview of the
// selected one and the use / unlock controls. One component serves the
// player's singer (""), the partner ("PT-"), the opponent ("OP-"), the note
// theme ("NOTE-") and the stage ("MAP-"); the prefix keys its saved unlocks
// and its in-use item, which the next match reads. An item an event gives
// is unlocked by playing that event.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "menus/CharacterSelectCell.h"
#include "menus/SceneController.h"
#include "menus/SelectorPanel.h"

namespace nf {

class Text;
class Button;
class TabHeader;

class CharacterSelect : public SceneController, public SelectorPanel<CharacterSelectCell> {
 public:
  std::string selectId;
  std::string prefabFolder = "chars";
  bool isResetPosition = true;
  bool isLoadAsync = true;
  float customScale = 1;
  std::vector<std::string> listSpriteDefault;
  Handle<SceneObject> tCharacterShow;
  Handle<Text> tDescription;
  Handle<TabHeader> tabCharacter;
  std::vector<Handle<SceneObject>> listDisable;
  Handle<Button> nextButton;
  std::function<void()> onNext;
  Event<> onCharacterChange;
  TaskHandle loadRoutine;

  void Open();
  void Open(std::function<void()> next);
  void Close();
  void OnCellClick(CharacterSelectCell* cell) override;
  void OnPreviewUse();
  void OnPreviewUnlockWithAds();
  void OnUnlockWithCoin() {}
  void Reset();

  std::string UnlockKey(const std::string& model) const override { return selectId + "UnlockCharacter" + model; }
  std::string InUseKey() const override { return selectId + "InUseCharacter"; }

 protected:
  void Start() override;
  void OnEnable() override;
  void UseCell(CharacterSelectCell* cell) override { OnCharacterUse(cell); }

 private:
  void Initialize() { SelectorPanel::Initialize(listSpriteDefault); }
  Task OnCellClickCor(Handle<CharacterSelectCell> cell);
  void OnCharacterUse(CharacterSelectCell* cell);
  void OnUnlockAdsSuccess(const std::string& model);
  void OnCharacterUnlock(const std::string& model);
  void RefreshControls(const CharacterSelectCell& cell);
  CharacterSelectCell* FindCell(const std::string& model) const;
};

}  // namespace nf
