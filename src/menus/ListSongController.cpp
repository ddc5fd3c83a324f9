/*
 * Chooses the songs for the current tab or search and serves them to a virtual list as its data
 * source. loadListSong refills listSongs, reloads the list and picks the row it opens on; the list
 * then asks back for the number, height and content of its cells, and Bind fills each song row
 * from the saved progress. Row numbers index listSongs, which may hold one extra hint row, so they
 * are not catalogue indexes. Lookups by id and the neighbour queries use the whole catalogue,
 * while the all-songs and favourite tabs use the shorter listedSongs.
 */
#include "menus/ListSongController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/Song.h"
#include "foundation/StringUtils.h"
#include "level/LevelController.h"
#include "menus/MenuToast.h"
#include "menus/SongUI.h"
#include "songs/LevelData.h"

namespace nf {

namespace {
// Gives Catalogue something lasting to return by reference when there is no LevelController.
const std::vector<ListSongController::SongPtr> kNone;

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Compares pointers, not ids: two separate Song objects with the same id count as different.
bool Contains(const std::vector<ListSongController::SongPtr>& v, const ListSongController::SongPtr& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
int StarsOf(const ListSongController::SongPtr& s) { return s ? GameStatic::getHighScoreStar(s->id) : 0; }
bool IsUnlocked(const std::string& id) { return GameStatic::ins && GameStatic::ins->isSongUnlock(id); }
int AdsOf(const std::string& id) { return GameStatic::ins ? GameStatic::ins->getNumberAdsOfSong(id) : 0; }
}  // namespace

const std::vector<ListSongController::SongPtr>& ListSongController::Catalogue() {
  return LevelController::ins ? LevelController::ins->listSong : kNone;
}

// Called from both Start and loadListSong, because the screen's controller may ask for a tab
// before this object has started. The flag keeps the listeners from being added twice.
void ListSongController::Init() {
  if (inited_) return;
  inited_ = true;
  if (GameStatic::ins) GameStatic::ins->listSongController.Reset(this);
  if (VirtualList* list = scroller.get()) {
    Handle<ListSongController> self(this);
    list->scrollRect().onValueChanged.Add(
        [self](Vec2 p) {
          if (self) self->OnScrollRect(p);
        },
        this);
  }
  if (Slider* slider = verticalSlider.get()) {
    Handle<ListSongController> self(this);
    slider->onValueChanged.Add(
        [self](float v) {
          if (self) self->OnVerticalSlide(v);
        },
        this);
  }
  for (const SongPtr& s : Catalogue()) s->RefreshUnicodeNames();
  // Songs of weeks above MaxWeek are left out of these rows, yet stay in the catalogue, where a
  // search or an id lookup still finds them.
  listedSongs.clear();
  for (const SongPtr& s : Catalogue())
    if (s->week <= GameConst::MaxWeek) listedSongs.push_back(s);
}

void ListSongController::Start() {
  Init();
  reloadData();
}

void ListSongController::OnDisable() {
  if (VirtualList* list = scroller.get()) {
    // An empty list may report a negative first row; it is saved as 0.
    savedStartIndex = std::max(list->startCellViewIndex(), 0);
    savedPosition_ = true;
  }
}

void ListSongController::OnDestroy() {
  // Cleared only if it still points here, so a newer list that has registered itself in the
  // meantime keeps its place.
  if (GameStatic::ins && GameStatic::ins->listSongController.get() == this) GameStatic::ins->listSongController.Reset();
}

// Expects listSongs empty and hintIndex reset. At most one hint row goes in, before the first
// locked song that still needs an advert and where both it and the song before it are short of
// stars. The first song is excluded because it has no predecessor to look at.
void ListSongController::BuildAllSongs() {
  const int stars = GameConst::StarsToUnlockSong;
  for (size_t i = 0; i < listedSongs.size(); ++i) {
    const SongPtr& s = listedSongs[i];
    if (i > 0 && hintIndex == kNoHint && !IsUnlocked(s->id) && GameConst::AdsToUnlockSong - AdsOf(s->id) >= 1 &&
        StarsOf(s) < stars && StarsOf(listedSongs[i - 1]) < stars) {
      // No extra row precedes this one, so the song index is also the row index: a hint at 4
      // pushes song 4 down to row 5.
      hintIndex = static_cast<int>(i);
      listSongs.push_back(std::make_shared<Song>(kHintId, "", "", "", false, false, true, true));
    }
    listSongs.push_back(s);
  }
}

std::vector<ListSongController::SongPtr> ListSongController::Search(const std::string& text) {
  std::string folded = StringUtils::ConvertStringToUnUnicode(text);
  // Typing on can only shrink the result: whatever contains "neon" also contains "neo", so the
  // previous matches are enough to filter. Going back from "neon" to "neo" fails this test and
  // starts again from the catalogue.
  bool narrow = !lastSearchText.empty() && folded.find(lastSearchText) != std::string::npos;
  std::vector<SongPtr> pool = narrow ? listSongsSearched : Catalogue();
  std::string key = Lower(folded);
  std::vector<SongPtr> result;
  for (const SongPtr& s : pool)
    if (Lower(s->songNameUnicode).find(key) != std::string::npos) result.push_back(s);
  // Singer matches follow the name matches, and a song that matched by name is not listed twice.
  for (const SongPtr& s : pool)
    if (Lower(s->singerUnicode).find(key) != std::string::npos && !Contains(result, s)) result.push_back(s);
  listSongsSearched = result;
  // Kept in folded form, since the next call compares it with folded text.
  lastSearchText = folded;
  return result;
}

void ListSongController::loadListSong(int tab, bool jumpToFirstLock) {
  Init();
  std::string field = searchInputField ? searchInputField->text() : "";
  // Searching leaves currentTab alone, so emptying the field brings back the rows of the tab the
  // search began on.
  if (tab == SEARCH_SONGS && field.empty()) tab = currentTab;
  if (buttonOrderSong2) buttonOrderSong2->SetActive(false);
  if (informText) informText->SetActive(false);
  listSongs.clear();
  hintIndex = kNoHint;
  showsSearch_ = false;
  int firstLock = 0;
  switch (tab) {
    case ALL_SONGS:
      currentTab = ALL_SONGS;
      BuildAllSongs();
      // Sets the opening row further down: 7 opens at row 5, leaving two rows above it, while 0 to
      // 2 open at the top. The other tabs leave it at 0.
      firstLock = GameStatic::ins ? GameStatic::ins->getFirstSongLock() : 0;
      break;
    case FAVOURITE_SONGS:
      currentTab = FAVOURITE_SONGS;
      for (const SongPtr& s : listedSongs)
        if (GameStatic::ins && GameStatic::ins->isFavoriteSong(s->id) && !Contains(listSongs, s))
          listSongs.push_back(s);
      break;
    case SEARCH_SONGS:
      listSongs = Search(field);
      showsSearch_ = true;
      if (listSongs.empty()) {
        if (informText) informText->SetActive(true);
        if (buttonOrderSong2) buttonOrderSong2->SetActive(true);
      }
      break;
    case YOUTUBE_SONGS:
      MenuToast::Show("Cần mạng để chơi bài hát trong khu vực này !!!");
      currentTab = YOUTUBE_SONGS;
      listSongs = onlineSongs;
      break;
    case NEWS_SONGS:
      currentTab = NEWS_SONGS;
      // Rows follow the order of the ids; an id that is not in the catalogue is skipped.
      for (const std::string& id : newsTabSongIds) {
        const auto& cat = Catalogue();
        auto it = std::find_if(cat.begin(), cat.end(), [&](const SongPtr& s) { return s->id == id; });
        if (it != cat.end()) listSongs.push_back(*it);
      }
      break;
    default: break;
  }
  VirtualList* list = scroller.get();
  if (list) {
    // listSongs and hintIndex must be final by now, as the reload asks this object for cell
    // counts, heights and contents.
    list->SetDataSource(this);
    list->ReloadData();
    if (RectTransform* content = list->scrollRect().content.get()) content->transform().localPosition.z = 220;
  }
  if (Prefs::GetInt("recent_add_new_songs", 0) == 1) {
    // The flag is used up by the first load of whichever tab, but only the all-songs tab announces
    // the new songs, and it then opens at the top instead of near the first lock.
    Prefs::DeleteKey("recent_add_new_songs");
    if (currentTab == ALL_SONGS) {
      JumpTo(0);
      MenuToast::Show("New songs update!!!");
      return;
    }
  }
  // The first lock counts over the whole catalogue, the rows only what is
  // listed (plus the hint row), so the row is kept inside the list.
  if (firstLock >= 1 && jumpToFirstLock)
    JumpTo(std::max(firstLock - 2, 0));
  else
    JumpTo(0);
}

void ListSongController::JumpTo(int row) {
  VirtualList* list = scroller.get();
  // Without the empty check the upper bound below would be -1, under the lower bound, and
  // std::clamp is undefined for that.
  if (!list || listSongs.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(listSongs.size()) - 1);
  list->JumpToDataIndex(row, 0, 0, true);
}

void ListSongController::reloadData() {
  // Read before loading, because loadListSong deletes the key. When new songs have just arrived
  // the old position is not restored.
  int recent = Prefs::GetInt("recent_add_new_songs", 0);
  loadListSong(currentTab, false);
  VirtualList* list = scroller.get();
  // Only a position saved when the list went away is restored: a fresh list
  // would otherwise always open one row down, its first song out of view.
  if (recent != 1 && list && savedPosition_ && savedStartIndex + 1 <= list->endCellViewIndex())
    JumpTo(savedStartIndex + 1);
}

// Refreshes the rows on view in place, without reloading or scrolling. A negative start index ends
// the loop at once, and cells that are not a SongUI are skipped.
void ListSongController::reload() {
  VirtualList* list = scroller.get();
  if (!list) return;
  for (int i = list->startCellViewIndex(); i >= 0 && i <= list->endCellViewIndex(); ++i)
    if (auto* row = dynamic_cast<SongUI*>(list->GetCellViewAtDataIndex(i))) Bind(*row, i);
}

int ListSongController::GetNumberOfCells(VirtualList&) { return static_cast<int>(listSongs.size()); }

float ListSongController::GetCellViewSize(VirtualList&, int dataIndex) {
  return dataIndex == hintIndex ? kHintHeight : kRowHeight;
}

ListCell* ListSongController::GetCellView(VirtualList& list, int dataIndex) {
  const SongPtr& s = listSongs[static_cast<size_t>(dataIndex)];
  // The hint's Song is only a marker with no data to show, so its cell is returned without
  // binding.
  if (s->id == kHintId) return list.GetCellView(hintRowTemplate);
  ListCell* cell = list.GetCellView(songRowTemplate);
  if (auto* row = dynamic_cast<SongUI*>(cell)) Bind(*row, dataIndex);
  return cell;
}

void ListSongController::Bind(SongUI& row, int dataIndex) {
  const SongPtr& s = listSongs[static_cast<size_t>(dataIndex)];
  GameStatic* gs = GameStatic::ins;
  // An online song that costs no adverts is open from the start; the rest depend on the saved
  // unlock state.
  bool unlocked = (s->IsOnline && s->costAds == 0) || IsUnlocked(s->id);
  int stars = GameStatic::getHighScoreStar(s->id);
  // Online songs carry their own price, while the price of a catalogue song depends on how many
  // songs are already unlocked. With 3 needed and 1 watched, 2 remain.
  int adsNeeded = s->IsOnline ? s->costAds : (gs ? gs->getNumberAdsNeedToUnLock(gs->getTotalNumberSongUnlock()) : 0);
  int adsRemaining = s->unlock ? 0 : adsNeeded - AdsOf(s->id);
  bool favourite = gs && gs->isFavoriteSong(s->id);
  row.SetInfo(std::to_string(RowNumber(dataIndex)), s, stars, adsRemaining, favourite, unlocked, adsNeeded);
}

// The catalogue is searched first, so it wins if an online song has the same id. Returns null when
// neither has it.
ListSongController::SongPtr ListSongController::getSongByID(const std::string& id) const {
  for (const SongPtr& s : Catalogue())
    if (s->id == id) return s;
  for (const SongPtr& s : onlineSongs)
    if (s->id == id) return s;
  return nullptr;
}

int ListSongController::GetSongIndex(const std::string& id) {
  const auto& cat = Catalogue();
  for (size_t i = 0; i < cat.size(); ++i)
    if (cat[i]->id == id) return static_cast<int>(i);
  return -1;
}

ListSongController::SongPtr ListSongController::getNextSong(const std::string& id) const {
  int i = GetSongIndex(id);
  const auto& cat = Catalogue();
  // The test for i >= 0 matters: an unknown id gives -1, and -1 + 1 would wrongly return the first
  // song.
  return i >= 0 && i + 1 < static_cast<int>(cat.size()) ? cat[static_cast<size_t>(i + 1)] : nullptr;
}

ListSongController::SongPtr ListSongController::getPreviousSong(const std::string& id) const {
  int i = GetSongIndex(id);
  // Covers both an unknown id (-1) and the first song (0), neither of which has a predecessor.
  return i > 0 ? Catalogue()[static_cast<size_t>(i - 1)] : nullptr;
}

// At either end of the catalogue the neighbour is null, which counts as 0 stars.
int ListSongController::getStarOfNextSong(const std::string& id) const { return StarsOf(getNextSong(id)); }
int ListSongController::getStarOfLastSong(const std::string& id) const { return StarsOf(getPreviousSong(id)); }

// Gives the index just before the first locked song: a lock at 5 returns 4. The result is 0 for a
// lock at 0 or 1 and also when nothing is locked, so 0 alone does not tell these apart.
int ListSongController::getFirstSongLock() const {
  const auto& cat = Catalogue();
  for (size_t i = 0; i < cat.size(); ++i)
    if (!IsUnlocked(cat[i]->id)) return i == 0 ? 0 : static_cast<int>(i) - 1;
  return 0;
}

bool ListSongController::UpdateNewSongData(SongData& data) {
  // Built aside and swapped in whole: a bad chart half-way leaves no half list.
  SongData fresh;
  for (const auto& id : listSongIds) {
    LevelData chart{std::string(id), std::string(id)};
    if (!chart.ok()) {
      Log::Error("Song data not updated: chart " + std::string(id) + ": " + chart.error);
      return false;
    }
    fresh.AddSong(chart.songName, chart.levelId, chart.singer, std::string(id));
  }
  // Only the song list is replaced; other fields of data keep their values.
  data.listSong = std::move(fresh.listSong);
  return true;
}

void ListSongController::unlockAllSong() {
  GameStatic* gs = GameStatic::ins;
  if (!gs || !LevelController::ins) {
    Log::Error("Song Data is null");
    return;
  }
  {
    // The inner block ends the batch before the list is reloaded and reads the unlock states
    // again.
    Prefs::Batch unlockAll;
    for (const SongPtr& s : Catalogue()) gs->setSongStatus(s->id, 1);
  }
  loadListSong(ALL_SONGS, true);
}

void ListSongController::OnScrollRect(Vec2 position) {
  // Set without notifying, or the slider would scroll the list, which would move the slider again,
  // and so on.
  if (VirtualList* list = scroller.get(); list && list->scrollRect().vertical)
    if (Slider* slider = verticalSlider.get()) slider->SetValueWithoutNotify(position.y);
}

void ListSongController::OnVerticalSlide(float v) {
  if (VirtualList* list = scroller.get()) list->scrollRect().SetVerticalNormalizedPosition(v);
}

}  // namespace nf
