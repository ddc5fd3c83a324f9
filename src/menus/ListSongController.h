// The free-play song list: builds the rows of a tab (all songs with the
// unlock hint row, favourites, a search, the online and new-song lists) from
// the catalogue and the saved state, and feeds them to a virtual list that
// makes objects only for the rows in view. Also answers song lookups by id.
//
// Sections: built-in ids · tabs · rows · lookups.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/BuiltInSongIds.h"
#include "foundation/SongListView.h"

namespace nf {

class Song;
class SongData;
class Slider;
class InputField;
class Toggle;
class SongUI;

class ListSongController : public SongListView, public IVirtualListSource {
 public:
  using SongPtr = std::shared_ptr<Song>;

  // --- built-in ids
  static constexpr const auto& listSongIds = BuiltInSongIds::listSongIds;
  static constexpr const auto& listSongIdsDefaultUnlock = BuiltInSongIds::listSongIdsDefaultUnlock;

  // --- tabs
  static constexpr int ALL_SONGS = 1;
  static constexpr int FAVOURITE_SONGS = 2;
  static constexpr int SEARCH_SONGS = 3;
  static constexpr int YOUTUBE_SONGS = 4;
  static constexpr int NEWS_SONGS = 5;
  static constexpr int kNoHint = 9999;
  static constexpr float kHintHeight = 120, kRowHeight = 400;
  static inline const std::string kHintId = "text_notice";

  Handle<VirtualList> scroller;
  /// Template paths of the song row and of the unlock hint row.
  std::string songRowTemplate = "menus/SongRow";
  std::string hintRowTemplate = "menus/SongHint";
  Handle<Slider> verticalSlider;
  Handle<InputField> searchInputField;
  Handle<Toggle> toggleSearchSong, toggleSearchSinger;
  Handle<SceneObject> informText;
  Handle<SceneObject> buttonOrderSong2;

  int hintIndex = kNoHint;
  std::vector<SongPtr> listSongs;
  std::vector<SongPtr> listSongsSearched;
  int currentTab = 0;
  std::string lastSearchText;
  int savedStartIndex = 0;

  /// Catalogue songs of weeks up to the configured last week, in order.
  static inline std::vector<SongPtr> listedSongs;
  static inline std::vector<std::string> newsTabSongIds;
  static inline std::vector<SongPtr> onlineSongs;

  void loadListSong(int tab, bool jumpToFirstLock);
  void reloadData();
  /// Refills the rows in view from the saved state (it calls this after an unlock).
  void reload() override;
  void searchSong() { loadListSong(SEARCH_SONGS, false); }
  void searchSongValueChange() { loadListSong(SEARCH_SONGS, false); }
  void onToggleSearchBySongName() { lastSearchText.clear(); }
  void onToggleSearchBySinger() { lastSearchText.clear(); }
  /// The rows shown come from a search (not from currentTab).
  bool showsSearch() const { return showsSearch_; }

  // --- lookups
  SongPtr getSongByID(const std::string& id) const;
  static int GetSongIndex(const std::string& id);
  SongPtr getNextSong(const std::string& id) const;
  SongPtr getPreviousSong(const std::string& id) const;
  int getStarOfNextSong(const std::string& id) const;
  int getStarOfLastSong(const std::string& id) const;
  int getFirstSongLock() const;
  void unlockAllSong();
  /// Rebuilds `data`'s songs from the charts of the built-in ids, in their
  /// order (a maintenance aid for the catalogue). A chart that cannot be read
  /// leaves the songs as they were: false, and the log names the chart.
  static bool UpdateNewSongData(SongData& data);

  void OnScrollRect(Vec2 position);
  void OnVerticalSlide(float v);

  // --- rows (the virtual list's questions)
  int GetNumberOfCells(VirtualList& list) override;
  float GetCellViewSize(VirtualList& list, int dataIndex) override;
  ListCell* GetCellView(VirtualList& list, int dataIndex) override;
  /// The number shown on row i: rows after the hint row close the gap.
  int RowNumber(int dataIndex) const { return dataIndex < hintIndex ? dataIndex + 1 : dataIndex; }
  /// Fills a song row for row `dataIndex` of listSongs.
  void Bind(SongUI& row, int dataIndex);
  /// The rows of the search tab for `text`; remembers them for the next narrowing.
  std::vector<SongPtr> Search(const std::string& text);

  /// Builds the listed songs and the search keys once (also when a tab is
  /// asked for before this component has started).
  void Init();

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static const std::vector<SongPtr>& Catalogue();
  void BuildAllSongs();
  void JumpTo(int row);
  bool inited_ = false;
  bool showsSearch_ = false;
  bool savedPosition_ = false;
};

}  // namespace nf
