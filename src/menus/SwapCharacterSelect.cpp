#include "menus/SwapCharacterSelect.h"

#include "engine/render/Sprite.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Song.h"
#include "gameplay/RectUtils.h"
#include "menus/MenuToast.h"
#include "services/AdsManager.h"
#include "ui/CommonUtils.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
// A row is reused for other songs: a song without an icon must not keep the
// previous song's face, so the picture is switched off instead.
void ShowIcon(Image* image, const std::shared_ptr<Sprite>& icon) {
  if (!image) return;
  image->sprite = icon;
  image->SetEnabled(icon != nullptr);
  if (!icon) return;
  RectTransform& rt = image->rectTransform();
  rt.sizeDelta = RectUtils::FitHeightToSprite(rt.sizeDelta, {icon->rect.width, icon->rect.height});
}
}  // namespace

void SwapCharacterSelect::Init(std::shared_ptr<Song> s) {
  song = std::move(s);
  isSwapCharacter = false;
  ShowIcon(char1Image.get(), song ? song->myCharacterIcon : nullptr);
  ShowIcon(char2Image.get(), song ? song->opCharacterIcon : nullptr);
  SelectChar1();
  UpdateLock();
}

void SwapCharacterSelect::SelectChar1() {
  Show(gSelect1, true);
  Show(gSelect2, false);
  isSwapCharacter = false;
}

void SwapCharacterSelect::UpdateLock() {
  bool open = song && song->IsSwapCharacterUnlocked();
  Show(gLockChar2, !open);
  if (Image* img = char2Image.get()) img->color = open ? Color::white() : Color{0, 0, 0, 1};
}

void SwapCharacterSelect::SelectChar2() {
  if (!song) return;
  if (song->IsSwapCharacterUnlocked()) {
    isSwapCharacter = true;
    Show(gSelect1, false);
    Show(gSelect2, true);
    return;
  }
  AdsManager* ads = AdsManager::ins;
  if (!ads) {
    MenuToast::Show("No ads! Please try again later!");
    return;
  }
  // The row may show another song by the time the advert ends: the unlock
  // belongs to the song the player asked for.
  std::shared_ptr<Song> asked = song;
  Handle<SwapCharacterSelect> self(this);
  ads->ShowRewardedAd(
      [self, asked] {
        if (SwapCharacterSelect* s = self.get())
          s->OnUnlocked(asked);
        else
          asked->UnlockSwapCharacter();
      },
      [] { MenuToast::Show("No ads! Please try again later!"); },
      [] { MenuToast::Show("You skip ads! Finish ads to unlock character!"); }, true);
}

void SwapCharacterSelect::OnUnlocked(const std::shared_ptr<Song>& unlocked) {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(0.5f);
  unlocked->UnlockSwapCharacter();
  if (song == unlocked) {
    UpdateLock();
    SelectChar2();
  }
  Analytics::DesignEvent("SwapCharacter:Unlock:" + unlocked->id);
}

}  // namespace nf
