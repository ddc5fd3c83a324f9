/*
 * Runs one selector panel: a click on a cell loads that item's template as a live preview, and the
 * use and unlock buttons then act on the previewed cell. Cells only forward their click to the
 * panel, which replaces the old preview in a coroutine and records the new cell as currentCell
 * once the preview stands. Using or unlocking an item writes to Prefs under keys that begin with
 * selectId, so several selectors share this code without mixing their saves. Callbacks that may
 * run later hold handles and test them first.
 */
#include "menus/CharacterSelect.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "gameplay/BPMTick.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "menus/CharacterSelectCell.h"
#include "menus/MenuToast.h"
#include "menus/TabHeader.h"
#include "services/AdsManager.h"
#include "ui/CommonUtils.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
// Walks backwards because each DestroyImmediate shortens the child list; going forwards would skip
// children.
void DestroyChildren(SceneObject* parent) {
  if (!parent) return;
  for (int i = parent->transform().childCount() - 1; i >= 0; --i)
    Object::DestroyImmediate(&parent->transform().GetChild(i)->gameObject());
}
}  // namespace

// --- cell

void CharacterSelectCell::Start() {
  ShowSprite();
  if (!BGSelect) BGSelect = GetComponentInParent<CharacterSelect>();
}

void CharacterSelectCell::ShowSprite() {
  // A cell with no sprite of its own keeps the picture its image was built with.
  if (sprite && image) image->sprite = sprite;
}

void CharacterSelectCell::OnClick() {
  if (BGSelect) BGSelect->OnCellClick(this);
}

void CharacterSelectCell::Init(CharacterSelect* owner, std::shared_ptr<Sprite> icon, const std::string& model) {
  // Without an owner, the cell looks for the selector among its parents.
  BGSelect = owner ? owner : GetComponentInParent<CharacterSelect>();
  characterModel = model;
  sprite = std::move(icon);
  ShowSprite();
}

// --- selector

void CharacterSelect::Start() {
  if (nextButton) {
    Handle<CharacterSelect> self(this);
    // onNext is read at the click, so Open(next) may set it later. The scene gives one button to
    // several selectors; those without an onNext ignore the click.
    nextButton->onClick.AddListener([self] {
      if (self && self->onNext) self->onNext();
    });
  }
}

void CharacterSelect::OnEnable() {
  if (!isInited) Initialize();
}

void CharacterSelect::Open() {
  if (tabCharacter) tabCharacter->setActive(true);
  gameObject().SetActive(true);
  // Activating the object may already have run OnEnable, hence the second look at isInited.
  if (!isInited) Initialize();
  for (auto& o : listDisable) Show(o, false);
}

void CharacterSelect::Open(std::function<void()> next) {
  // An empty next keeps the onNext set earlier; the button shows either way.
  if (next) onNext = std::move(next);
  if (nextButton) nextButton->gameObject().SetActive(true);
  Open();
}

void CharacterSelect::Close() {
  LeaveSelector(gameObject());
  for (auto& o : listDisable) Show(o, true);
}

CharacterSelectCell* CharacterSelect::FindCell(const std::string& model) const {
  for (CharacterSelectCell* c : Cells())
    if (c->characterModel == model) return c;
  return nullptr;
}

void CharacterSelect::OnCellClick(CharacterSelectCell* cell) {
  if (!cell) return;
  DestroyChildren(tCharacterShow.get());
  // Stopping the load still under way keeps quick clicks from leaving two previews under
  // tCharacterShow.
  if (loadRoutine) StopCoroutine(loadRoutine);
  loadRoutine = StartCoroutine(OnCellClickCor(Handle<CharacterSelectCell>(cell)));
}

Task CharacterSelect::OnCellClickCor(Handle<CharacterSelectCell> cell) {
  std::string model = cell ? cell->characterModel : std::string();
  std::string path = prefabFolder + "/" + model;
  // Models also come from the catalogue (stage ids): only plain names.
  bool known = !model.empty() && Paths::IsSafeRelative(model) && Templates::Exists(path);
  if (isLoadAsync) co_await NextFrame();
  // The cell may have been destroyed during the wait, so its handle is tested again before use.
  if (!cell) co_return;
  if (!known) {
    Log::Error("Character selection khong ton tai trong Resources/" + prefabFolder +
               ". Kiem tra lai id cua nhan vat trong CharacterSelectCell->characterModel");
    co_return;
  }
  SceneObject* preview = Templates::Instantiate(path, tCharacterShow.get());
  if (!preview) co_return;
  Transform& t = preview->transform();
  if (isResetPosition) t.localPosition = {};
  t.localRotation = 0;
  if (Character* singer = preview->GetComponent<Character>()) {
    BPMTick* tick = preview->AddComponent<BPMTick>();
    tick->bpm = 100;
    Handle<Character> h(singer);
    tick->onTick.Add([h](int bpm) {
      if (h) h->Tick(bpm);
    });
    // Replaces the template's own scale; customScale is multiplied in further down. A singer's 0.8
    // with a customScale of 1.5 ends at 1.2 on each axis.
    float s = singer->characterSelectionScale;
    t.localScale = {s, s, s};
    if (SpriteRenderer* r = preview->GetComponentInChildren<SpriteRenderer>(true)) r->sortingOrder = 1000;
  }
  if (MapData* map = preview->GetComponent<MapData>()) {
    // The stage alone, without its singers.
    if (Character* c = map->myPlayer.get()) c->gameObject().SetActive(false);
    if (Character* c = map->partnerPlayer.get()) c->gameObject().SetActive(false);
    if (Character* c = map->opPlayer.get()) c->gameObject().SetActive(false);
  }
  t.localScale = {t.localScale.x * customScale, t.localScale.y * customScale, t.localScale.z * customScale};
  // Set only after the preview exists: a load that returned early leaves the previous cell as the
  // target of the buttons.
  currentCell = cell.get();
  UpdateState();
  RefreshControls(*cell);
  // The previews shown before are gone: what only they used goes too.
  Resources::UnloadUnusedAssets();
}

// Picks the button from the cell's state. Locked with coin 0 shows the unlock button, locked with
// coin 50 and no event shows the coin button, and unlocked but not in use shows the use button.
void CharacterSelect::RefreshControls(const CharacterSelectCell& cell) {
  bool locked = cell.isLock;
  bool isEvent = !cell.eventId.empty();
  Show(gButtonUnlockAds, locked && cell.coin <= 0);
  if (gButtonUnlockAds) {
    if (Text* label = gButtonUnlockAds->GetComponentInChildren<Text>(true)) label->text = isEvent ? "EVENT" : "FREE";
    // This child is the unlock button's advert mark, despite its name, so it is hidden for an
    // event's item.
    if (Transform* inUse = gButtonUnlockAds->transform().Find("InUse")) inUse->gameObject().SetActive(!isEvent);
  }
  Show(gButtonUnlockCoin, locked && cell.coin > 0 && !isEvent);
  if (tCoinNumber) tCoinNumber->text = std::to_string(cell.coin);
  if (tName) tName->text = cell.characterName;
  if (tDescription) tDescription->text = cell.characterDescription;
  Show(gButtonUse, !locked && !cell.isInUse);
}

void CharacterSelect::OnCharacterUse(CharacterSelectCell* cell) {
  if (!cell) return;
  std::string reference = listSpriteDefault.empty() ? std::string() : listSpriteDefault.front();
  // Compared before the new value is saved, so listeners that read the key still see the old item.
  // With nothing saved, the first default counts as in use, and choosing it raises no change.
  if (Prefs::GetString(InUseKey(), reference) != cell->characterModel) onCharacterChange.Invoke();
  Prefs::SetString(InUseKey(), cell->characterModel);
  UpdateState();
  ShowControls(*cell);
}

void CharacterSelect::OnPreviewUse() {
  CharacterSelectCell* cell = currentCell.get();
  if (!cell || cell->isLock) return;
  OnCharacterUse(cell);
  Analytics::DesignEvent("Game:" + selectId + "CharacterSelect:" + cell->characterModel, 1);
}

void CharacterSelect::OnPreviewUnlockWithAds() {
  CharacterSelectCell* cell = currentCell.get();
  if (!cell) return;
  if (!cell->eventId.empty()) {
    // An event's item shows no advert; the button leads to the event's scene instead.
    LoadScene(cell->eventId);
    return;
  }
  AdsManager* ads = AdsManager::ins;
  if (!ads) {
    MenuToast::Show("No ads or internet avaiable now! Please try later!");
    return;
  }
  // The unlock belongs to the cell the player asked for, even if another
  // one is selected by the time the advert ends.
  std::string model = cell->characterModel;
  Handle<CharacterSelect> self(this);
  ads->ShowRewardedAd(
      [self, model] {
        if (self) self->OnUnlockAdsSuccess(model);
      },
      [] { MenuToast::Show("No ads or internet avaiable now! Please try later!"); }, nullptr, true);
}

void CharacterSelect::OnUnlockAdsSuccess(const std::string& model) {
  OnCharacterUnlock(model);
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(0.5f);
}

void CharacterSelect::OnCharacterUnlock(const std::string& model) {
  if (model.empty()) return;
  // The unlock and the choice of what it unlocked are one save.
  Prefs::Batch unlock;
  Prefs::SetInt(UnlockKey(model), 1);
  // The unlocked item becomes the current one even if another was selected meanwhile. With no cell
  // for it, the choice is saved directly and onCharacterChange is not raised.
  if (CharacterSelectCell* cell = FindCell(model)) {
    currentCell = cell;
    OnCharacterUse(cell);
  } else {
    Prefs::SetString(InUseKey(), model);
  }
  Analytics::DesignEvent("Game:" + selectId + "CharacterUnlock:" + model, 1);
}

// Forgets only the choice in use; unlocked items stay unlocked, and onCharacterChange is not
// raised here.
void CharacterSelect::Reset() {
  Prefs::DeleteKey(InUseKey());
  UpdateState();
}

}  // namespace nf
