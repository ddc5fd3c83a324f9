/*
 * Builds the cells in a coroutine that Start launches once, so a long song list is spread over
 * many fixed steps. The loader walks the level control's songs and hands those that qualify to
 * AddMapCell, which makes the object, tells the selector about it and picks its picture. After the
 * walk, the selector's current cell is clicked again.
 */
#include "menus/MapSelectListLoad.h"

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/RectUtils.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "menus/CharacterSelect.h"
#include "menus/CharacterSelectCell.h"

namespace nf {

namespace {
const char* const kPlaceholderId = "default-map";
}  // namespace

void MapSelectListLoad::Start() {
  if (isListLoaded) return;
  // Set before the coroutine runs, so the flag means that loading has begun, not that the cells
  // are there.
  isListLoaded = true;
  StartCoroutine(LoadListTask());
}

Task MapSelectListLoad::LoadListTask() {
  Song placeholder;
  placeholder.id = kPlaceholderId;
  placeholder.singer = "Default Map";
  AddMapCell(placeholder);
  if (!LevelController::ins) co_return;
  // A copy, because the walk waits between songs and the level control's own list may change
  // meanwhile.
  std::vector<SongPtr> songs = LevelController::ins->listSong;
  for (const SongPtr& song : songs) {
    if (song && song->isSelectBackground && song->isIncludeInBuild) AddMapCell(*song);
    // The wait stands outside the test, so skipped songs cost a step too: 30 songs take 30 steps
    // even if 5 get a cell.
    co_await WaitForFixedUpdate();
  }
  // The selector opened before its cells were here: preview the one in use.
  if (BGSelect && BGSelect->currentCell) BGSelect->OnCellClick(BGSelect->currentCell.get());
}

CharacterSelectCell* MapSelectListLoad::AddMapCell(const Song& song) {
  SceneObject* o = Templates::Instantiate(prefab, &gameObject());
  if (!o) return nullptr;
  o->transform().localPosition = {};
  o->transform().localRotation = 0;
  CharacterSelectCell* cell = o->GetComponent<CharacterSelectCell>();
  if (!cell) return nullptr;
  if (Text* label = o->GetComponentInChildren<Text>(true))
    label->text = song.singer + "\n-----------\n" + song.songName;
  cell->characterModel = song.id;
  cell->characterName = song.singer;
  cell->BGSelect = BGSelect;
  // Comes after the fields above, so the selector is given a cell that already has its id and
  // name.
  if (BGSelect) BGSelect->UpdateStateCell(cell);
  std::shared_ptr<Sprite> icon = song.opCharacterIcon;
  if (!icon) {
    std::string picture =
        song.id == kPlaceholderId ? placeholderPicture : StageTemplates::BackgroundOf("maps/" + song.id);
    if (!picture.empty()) icon = Sprites::Load(picture);
  }
  if (Image* img = cell->image.get()) {
    if (!icon) {
      img->gameObject().SetActive(false);
    } else {
      img->sprite = icon;
      img->gameObject().SetActive(true);
      RectTransform& rt = img->rectTransform();
      rt.sizeDelta = RectUtils::FitHeightToSprite(rt.sizeDelta, {icon->rect.width, icon->rect.height});
    }
  }
  return cell;
}

}  // namespace nf
