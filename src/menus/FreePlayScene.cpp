/*
 * Builds the free-play screen object by object and wires its controls to the two controllers
 * behind it. Tab presses go through FreePlayController, which tells the list what to load, while
 * the search field, its toggles and the slider are tied to ListSongController directly. Listeners
 * hold handles and test them before use, so a press after a controller is gone does nothing. Build
 * order matters, because later siblings lie on top and take touches first: the list comes early
 * and the unlock card last.
 */
#include "menus/FreePlayScene.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/AudioKeys.h"
#include "foundation/Song.h"
#include "level/LevelController.h"
#include "menus/FreePlayController.h"
#include "menus/ListSongController.h"
#include "menus/MenuWidgets.h"
#include "menus/SongRowTemplate.h"
#include "menus/SongUI.h"
#include "menus/TabController.h"
#include "menus/TabHeader.h"
#include "ui/PlaySoundOnEnable.h"
#include "ui/ShowAnimation.h"
#include "ui/SongDiscAvatar.h"

namespace nf {

namespace {
using W = MenuWidgets;
using L = ListSongController;
constexpr Vec2 kTopLeft{0, 1};

TabHeader* Tab(SceneObject* parent, const std::string& name, const std::string& label, float x,
               Handle<FreePlayController> fp, int tab) {
  // Made without a click action, since the listener below needs the TabHeader that is only added
  // to this button afterwards.
  Button* b = W::MakeButton(parent, name, label, W::kPanel, kTopLeft, {x, -45}, {250, 90}, nullptr);
  Text* text = b->gameObject().GetComponentInChildren<Text>();
  text->fontSize = 36;
  TabHeader* header = b->gameObject().AddComponent<TabHeader>();
  // The all-songs tab sets no header of its own accord: the button lights its
  // own (the group turns the others off), as every tab button does.
  Handle<TabHeader> hh(header);
  // Pressing the tab that is already selected makes selectListSong return early, but the header is
  // still set, so the pressed tab ends up lit either way.
  b->onClick.persistent.Add([fp, tab, hh] {
    if (fp) fp->selectListSong(tab);
    if (hh) hh->setActive(true);
  });
  SceneObject* underline = W::Panel(&b->gameObject(), "underline", W::kAccent, {0.5f, 0}, {0, 4}, {250, 8});
  // The underline overlaps the button, so it must not catch touches meant for it.
  underline->GetComponent<Image>()->raycastTarget = false;
  underline->SetActive(false);
  header->listObjActive.emplace_back(underline);
  header->text = text;
  return header;
}

// A row of controls across the screen, `top` units below its top edge.
SceneObject* TopStrip(SceneObject* screen, const std::string& name, float top) {
  SceneObject* o = CreateUiObject(name, screen);
  RectTransform& r = RectOf(*o);
  // Both anchors sit on the parent's top edge, so the zero width in sizeDelta means the full width
  // of the screen, and the pivot at the top makes the strip hang down from there: top 240 covers
  // 240 to 330 units below the edge.
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -top};
  r.sizeDelta = {0, 90};
  return o;
}

Toggle* SearchToggle(SceneObject* parent, const std::string& name, const std::string& label, float x,
                     Handle<ListSongController> list, bool bySinger) {
  SceneObject* box = W::Panel(parent, name, W::kPanel, kTopLeft, {x, -45}, {150, 90});
  Toggle* t = box->AddComponent<Toggle>();
  SceneObject* check = W::Panel(box, "check", W::kAccent, {0, 0.5f}, {26, 0}, {28, 28});
  check->GetComponent<Image>()->raycastTarget = false;
  t->graphic = check->GetComponent<Image>();
  W::Label(box, "label", label, 30, TextAnchor::MiddleLeft, {0, 0.5f}, {95, 0}, {100, 60});
  // Both filters start switched on. This is set before the listener is attached and without
  // notifying, so building the screen starts no search.
  t->SetIsOnWithoutNotify(true);
  // The new value is not passed on; the listener only tells the list which of the two toggles
  // changed.
  t->onValueChanged.persistent.Add([list, bySinger](bool) {
    if (!list) return;
    if (bySinger)
      list->onToggleSearchBySinger();
    else
      list->onToggleSearchBySongName();
  });
  return t;
}

// The records on the song rows: one per singer, picked by the singer's part
// of the song id ("kato_" in "kato_neon-alley"); the first is the fallback.
void AddSongDiscs(SceneObject& screen) {
  auto* discs = CreateUiObject("SongDiscAvatar", &screen)->AddComponent<SongDiscAvatar>();
  // listId and listAvatar are matched by position, so a fragment and its picture are added
  // together or not at all. A fragment already present is left alone, which gives one disc per
  // singer however many songs they have.
  auto add = [discs](const std::string& fragment, const std::string& singer) {
    if (std::find(discs->listId.begin(), discs->listId.end(), fragment) != discs->listId.end()) return;
    if (auto picture = Sprites::Load("discs/" + singer)) {
      discs->listId.push_back(fragment);
      discs->listAvatar.push_back(picture);
    }
  };
  // Added before the songs are walked, so this disc takes the first place, the fallback, whenever
  // its picture loads.
  add("tutorial", "pip");
  if (LevelController* lc = LevelController::ins)
    for (const SongPtr& song : lc->listSong)
      if (song && song->id.find('_') != std::string::npos) {
        // For "kato_neon-alley" the underscore is at position 4, giving "kato": the picture is
        // discs/kato and the fragment "kato_". Ids without an underscore are passed over.
        std::string singer = song->id.substr(0, song->id.find('_'));
        add(singer + "_", singer);
      }
}
}  // namespace

FreePlayController* FreePlayScene::Build() {
  SongRowTemplate::Register();
  SceneObject* screen = W::Screen("FreePlayCanvas");
  AddSongDiscs(*screen);
  // Start runs on the next frame, so the handles filled in further down are in place before the
  // controller selects its first tab.
  FreePlayController* fp = screen->AddComponent<FreePlayController>();
  Handle<FreePlayController> hfp(fp);
  W::Title(screen, "FREE PLAY");
  W::MakeButton(screen, "btnBack", "BACK", W::kGrey, kTopLeft, {120, -150}, {190, 96}, [hfp] {
    if (hfp) hfp->OnBackButtonClick();
  });

  // The list first: the controls above are later siblings and so take touches first.
  SceneObject* view = CreateUiObject("songList", screen);
  RectTransform& vr = RectOf(*view);
  vr.Stretch();
  vr.SetOffsetMin({0, 30});
  // The search row starts at 350 and is 90 high, ending at 440, so the list begins 30 units below
  // it. The 40 units left free on the right hold the slider. Moving either strip means changing
  // this offset and the slider's together.
  vr.SetOffsetMax({-40, -470});
  view->AddComponent<Image>()->color = {0, 0, 0, 0.25f};
  view->AddComponent<RectMask2D>();
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  SceneObject* content = CreateUiObject("content", view);
  scroll->content.Reset(&RectOf(*content));
  VirtualList* vlist = view->AddComponent<VirtualList>();
  vlist->spacing = 0;

  SceneObject* listObj = CreateUiObject("ListSongController", screen);
  L* list = listObj->AddComponent<L>();
  Handle<L> hl(list);
  list->scroller = vlist;
  list->songRowTemplate = SongRowTemplate::kSongRow;
  list->hintRowTemplate = SongRowTemplate::kHintRow;
  fp->listSongController = list;

  // The slider beside the list: top is the list's start.
  SceneObject* track = CreateUiObject("verticalSlider", screen);
  RectTransform& tr = RectOf(*track);
  tr.anchorMin = {1, 0};
  tr.anchorMax = {1, 1};
  tr.pivot = {1, 0.5f};
  // Measured from the right edge, -30 to -6 gives a track 24 units wide inside the free margin,
  // with the same top and bottom as the list.
  tr.SetOffsetMin({-30, 30});
  tr.SetOffsetMax({-6, -470});
  track->AddComponent<Image>()->color = {1, 1, 1, 0.12f};
  Slider* slider = track->AddComponent<Slider>();
  // With this direction 1 is the top of the track, which agrees with the vertical scroll position
  // that OnScrollRect copies into the slider; hence the starting value of 1.
  slider->direction = Slider::Direction::BottomToTop;
  SceneObject* handleArea = CreateUiObject("handleArea", track);
  RectOf(*handleArea).Stretch();
  SceneObject* handle = W::Panel(handleArea, "handle", W::kAccent, {0.5f, 0.5f}, {0, 0}, {24, 90});
  slider->handleRect.Reset(&RectOf(*handle));
  slider->SetValueWithoutNotify(1);
  list->verticalSlider = slider;

  SceneObject* tabs = TopStrip(screen, "tabs", 240);
  // The group component goes on the shared parent, so the four tabs made below are all its
  // children.
  tabs->AddComponent<TabController>();
  fp->tabAllSongs = Tab(tabs, "tabAll", "ALL", 150, hfp, L::ALL_SONGS);
  fp->tabFavoriteSongs = Tab(tabs, "tabFavorite", "FAVOURITE", 410, hfp, L::FAVOURITE_SONGS);
  fp->tabNewsSongs = Tab(tabs, "tabNew", "NEW", 670, hfp, L::NEWS_SONGS);
  fp->tabYoutubeSongs = Tab(tabs, "tabOnline", "ONLINE", 930, hfp, L::YOUTUBE_SONGS);
  // selectListSong lights no header when it loads all songs, so this tab has to be lit here.
  fp->tabAllSongs->setActive(true);

  SceneObject* searchRow = TopStrip(screen, "search", 350);
  SceneObject* fieldObj = W::Panel(searchRow, "searchInputField", {1, 1, 1, 0.92f}, kTopLeft, {370, -45}, {700, 90});
  InputField* field = fieldObj->AddComponent<InputField>();
  Text* typed = W::Label(fieldObj, "text", "", 40, TextAnchor::MiddleLeft, {0.5f, 0.5f}, {0, 0}, {660, 80},
                         {0.08f, 0.06f, 0.14f, 1});
  Text* placeholder = W::Label(fieldObj, "placeholder", "Search songs or singers", 40, TextAnchor::MiddleLeft,
                               {0.5f, 0.5f}, {0, 0}, {660, 80}, {0.45f, 0.43f, 0.52f, 1});
  field->textComponent = typed;
  field->placeholder = placeholder;
  // The text is not handed on; the list reads it from searchInputField when it loads.
  field->onValueChanged.persistent.Add([hl](const std::string&) {
    if (hl) hl->searchSongValueChange();
  });
  list->searchInputField = field;
  list->toggleSearchSong = SearchToggle(searchRow, "toggleSearchSong", "Name", 815, hl, false);
  list->toggleSearchSinger = SearchToggle(searchRow, "toggleSearchSinger", "Singer", 980, hl, true);

  Text* inform = W::Label(screen, "informText", "No song matches your search", 44, TextAnchor::MiddleCenter,
                          {0.5f, 0.5f}, {0, 120}, {1000, 80}, W::kMuted);
  inform->gameObject().SetActive(false);
  // This message and the hint below it start hidden. loadListSong hides both on each load and
  // shows them again only when a search finds nothing.
  list->informText = &inform->gameObject();
  Text* hint = W::Label(screen, "buttonOrderSong2", "Try part of the name or the singer", 34, TextAnchor::MiddleCenter,
                        {0.5f, 0.5f}, {0, 40}, {1000, 60}, W::kMuted);
  hint->gameObject().SetActive(false);
  list->buttonOrderSong2 = &hint->gameObject();

  // The unlock-song card, over everything and hidden until a song is queued;
  // it grows into view with a chime each time it shows.
  SceneObject* unlock = W::Cover(screen, "unlockSongScreen", {0.02f, 0.01f, 0.06f, 0.8f});
  // Hidden before the animation and the chime are attached, so that building the screen does not
  // set them off.
  unlock->SetActive(false);
  unlock->AddComponent<ShowAnimation>()->showAnimType = ShowAnimKind::ZOOM_OUT;
  // The chime is optional: if the clip cannot be loaded, the card still shows, in silence.
  if (auto chime = AudioClip::LoadResource(AudioKeys::SfxFolder + "se_bt_ok"))
    unlock->AddComponent<PlaySoundOnEnable>()->listAudioClip.push_back(chime);
  W::Label(unlock, "title", "NEW SONG UNLOCKED", 64, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 330}, {1000, 90},
           W::kAccent);
  SceneObject* cardRoot = CreateUiObject("card", unlock);
  RectTransform& crr = RectOf(*cardRoot);
  crr.anchorMin = crr.anchorMax = {0.5f, 0.5f};
  crr.anchoredPosition = {0, 60};
  // The card reuses the layout of a list row. It must be built before the next line, which looks
  // for the SongUI on the card's root.
  SongRowTemplate::BuildSongRow(*cardRoot);
  fp->unlockSongUI = cardRoot->GetComponent<SongUI>();
  // Closing takes the same path as the back key, so the next queued song follows whichever one the
  // player uses.
  W::MakeButton(unlock, "btnClose", "CLOSE", W::kGrey, {0.5f, 0.5f}, {0, -250}, {300, 100}, [hfp] {
    if (hfp) hfp->hideUnlockSongScreen();
  });
  fp->unlockSongScreen = unlock;
  return fp;
}

}  // namespace nf
