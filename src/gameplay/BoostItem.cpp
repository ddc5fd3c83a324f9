/*
 * Turns on one of three match boosts once a rewarded advert reports back. A click hands over three
 * callbacks: the first sets the boost's flag, the other two redraw the in-use mark from it. The
 * flags live in LevelController and not in the button, so buttons of the same kind read the same
 * state.
 */
#include "gameplay/BoostItem.h"

#include "engine/services/Analytics.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameConst.h"
#include "foundation/Song.h"
#include "gameplay/GameUI.h"
#include "gameplay/MatchAds.h"
#include "level/LevelController.h"

namespace nf {

namespace {
// Null without a level control or for a value outside the enum, so callers test the pointer before
// using it.
bool* Flag(BoostItem::BoostType t) {
  LevelController* lc = LevelController::ins;
  if (!lc) return nullptr;
  switch (t) {
    case BoostItem::BoostType::Health: return &lc->isBoostHealth;
    case BoostItem::BoostType::SpeedDown: return &lc->isBoostSpeedDown;
    case BoostItem::BoostType::SpeedUp: return &lc->isBoostSpeedUp;
  }
  return nullptr;
}
}  // namespace

std::string BoostItem::TypeName(BoostType t) {
  switch (t) {
    case BoostType::Health: return "Health";
    case BoostType::SpeedDown: return "SpeedDown";
    case BoostType::SpeedUp: return "SpeedUp";
  }
  return "";
}

std::string BoostItem::InfoText(BoostType t) {
  switch (t) {
    case BoostType::Health: return "x" + GameUI::FloatText(GameConst::BoostHealthRate);
    case BoostType::SpeedDown: return "x" + GameUI::FloatText(GameConst::BoostSpeedDownRate);
    case BoostType::SpeedUp: return "x" + GameUI::FloatText(GameConst::BoostSpeedUpRate);
  }
  return "";
}

bool BoostItem::IsOn(BoostType t) {
  bool* f = Flag(t);
  return f && *f;
}

void BoostItem::Start() {
  // A kind without a name leaves the label and the mark as they were set up.
  if (TypeName(boostType).empty()) return;
  if (txtInfo) txtInfo->text = InfoText(boostType);
  if (gInUse) gInUse->SetActive(IsOn(boostType));
}

void BoostItem::OnBtnClick() {
  // The callbacks may run after this button is gone; the handle then tests false, where a bare
  // this would dangle.
  Handle<BoostItem> self(this);
  MatchAds::ShowRewardedAd(
      [self] {
        if (self) self->OnActive();
      },
      [self] {
        if (self) self->HideInUse();
      },
      [self] {
        if (self) self->HideInUse();
      },
      true);
}

void BoostItem::OnActive() {
  if (gInUse) gInUse->SetActive(true);
  if (bool* f = Flag(boostType)) *f = true;
  SongPtr song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
  // Without a current song the event still goes out, ending in an empty id: "BoostItem:Health:".
  Analytics::DesignEvent("BoostItem:" + TypeName(boostType) + ":" + (song ? song->id : ""));
}

void BoostItem::HideInUse() {
  // A failed advert after an earlier success leaves the boost on; so is the mark.
  if (gInUse) gInUse->SetActive(IsOn(boostType));
}

}  // namespace nf
