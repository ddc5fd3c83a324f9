// A selector panel: a row of cells, a preview of the selected one and the
// use / unlock controls. One component serves the player's singer (""),
// the partner ("PT-"), the opponent ("OP-"), the note theme ("NOTE-") and
// the stage ("MAP-"); the prefix keys its saved unlocks and its in-use
// item, which the next match reads.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "menus/SceneController.h"

namespace nf {

class Text;
class Button;
class ScrollRect;
class TabHeader;
class CharacterSelectCell;

class CharacterSelect : public SceneController {
 public:
  std::string selectId;
  std::string prefabFolder = "chars";
  bool isResetPosition = true;
  bool isLoadAsync = true;
  float customScale = 1;
  std::vector<std::string> listSpriteDefault;
  Handle<SceneObject> tParentIcon;
  Handle<SceneObject> tCharacterShow;
  Handle<SceneObject> gButtonUse;
  Handle<SceneObject> gButtonUnlockAds;
  Handle<SceneObject> gButtonUnlockCoin;
  Handle<Text> tCoinNumber, tName, tDescription;
  Handle<ScrollRect> scrollRect;
  Handle<TabHeader> tabCharacter;
  std::vector<Handle<SceneObject>> listDisable;
  Handle<Button> nextButton;
  Handle<CharacterSelectCell> currentCell;
  bool isInited = false;
  std::function<void()> onNext;
  Event<> onCharacterChange;
  TaskHandle loadRoutine;

  void Open();
  void Open(std::function<void()> next);
  void Close();
  void OnCellClick(CharacterSelectCell* cell);
  void OnPreviewUse();
  void OnPreviewUnlockWithAds();
  void OnUnlockWithCoin() {}
  void UpdateState();
  void UpdateStateCell(CharacterSelectCell* cell);
  void Reset();

  std::string UnlockKey(const std::string& model) const { return selectId + "UnlockCharacter" + model; }
  std::string InUseKey() const { return selectId + "InUseCharacter"; }
  bool IsUnlocked(const std::string& model) const;
  /// The model in use: the saved one, else the first unlocked cell.
  std::string InUseModel() const;
  /// The cells under tParentIcon that take part (active), in order.
  std::vector<CharacterSelectCell*> Cells() const;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Initialize();
  Task OnCellClickCor(Handle<CharacterSelectCell> cell);
  void OnCharacterUse(CharacterSelectCell* cell);
  void OnUnlockAdsSuccess(const std::string& model);
  void OnCharacterUnlock(const std::string& model);
  void RefreshControls(const CharacterSelectCell& cell);
  CharacterSelectCell* FindCell(const std::string& model) const;
};

}  // namespace nf
