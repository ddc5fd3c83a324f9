// One cell of a character selector: icon, lock/select/in-use marks, the
// model key of its item and what the preview labels show.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class CharacterSelect;
class Image;
struct Sprite;

class CharacterSelectCell : public Component {
 public:
  Handle<CharacterSelect> BGSelect;
  Handle<Image> image;
  Handle<SceneObject> gLock, gSelect, gInUse;
  std::string characterModel = "default";
  std::shared_ptr<Sprite> sprite;
  int32_t coin = 0;
  std::string eventId;
  std::string characterName, characterDescription;
  bool isLock = false, isSelect = false, isInUse = false;

  void OnClick();
  const std::string& GetName() const { return characterModel; }
  void UpdateStatus(bool lock, bool select, bool inUse);
  void Init(CharacterSelect* owner, std::shared_ptr<Sprite> icon, const std::string& model);

 protected:
  void Start() override;

 private:
  void ShowSprite();
};

}  // namespace nf
