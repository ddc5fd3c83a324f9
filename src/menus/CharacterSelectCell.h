// One cell of a character selector: icon, the marks of every selector cell,
// the model key of its item and what the preview labels show.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "menus/SelectorCell.h"

namespace nf {

class CharacterSelect;
class Image;
struct Sprite;

class CharacterSelectCell : public SelectorCell {
 public:
  Handle<CharacterSelect> BGSelect;
  Handle<Image> image;
  std::string characterModel = "default";
  std::shared_ptr<Sprite> sprite;
  std::string eventId;
  std::string characterName, characterDescription;

  void OnClick();
  const std::string& GetName() const { return characterModel; }
  std::string ItemKey() const override { return characterModel; }
  void Init(CharacterSelect* owner, std::shared_ptr<Sprite> icon, const std::string& model);

 protected:
  void Start() override;

 private:
  void ShowSprite();
};

}  // namespace nf
