// The game's own promotion banner (not an advert): a slot in a screen that
// shows the picture, background and text of the promotion record for its
// slot id and opens the record's link when tapped. Slots: "home-fullscreen"
// (once per run), "result-" + week name, and the pages week select shows for
// weeks this build lacks (`listWeekBanner`, also counted by level control).
//
// The list arrives once per run, from the backend (GSHelper) or, when both
// "ISGBANNERFU" and "ISCLLAPI" are on, from the banner configuration under
// "banner". Pictures are cached under <data>/banners/ by slot id.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "services/BannerData.h"

namespace nf {

class Image;
class Text;

class BannerAds : public Component {
 public:
  /// Where the banner configuration's value came from.
  enum class ConfigOrigin { Remote, Cached, Default };
  /// Fetches the banner configuration for this app and reports its "banner"
  /// value with the origin. Set by whoever owns that service; unset, the
  /// remote configuration's own "banner" key is used.
  static inline std::function<void(const std::string& appGameId,
                                   std::function<void(ConfigOrigin, const std::string& json)>)>
      fetchBannerConfig;
  /// The week names of this build (level control), for `listWeekBanner`.
  static inline std::function<std::vector<std::string>()> weekNames;

  static constexpr const char* kHomeFullscreen = "home-fullscreen";

  Handle<SceneObject> gShow;
  std::string id;
  std::string url;
  Handle<Image> image;
  Handle<Image> imageBg;
  Handle<Text> text;
  bool isLoadFromServer = true;

  /// The promotion list; none until it arrives.
  static inline std::optional<std::vector<BannerData>> listBanner;
  static inline bool isRequested = false;
  static inline bool isHomeFullscreenShown = false;
  /// One record per week this build lacks, in first-seen order.
  static inline std::vector<BannerData> listWeekBanner;

  bool isDataSet = false;
  std::string appGameId;

  void SetData(const BannerData& data);
  void OnClick();
  void Close();
  /// Applies a "banner" configuration value by its origin.
  static void OnRemoteBannerFetched(ConfigOrigin origin, const std::string& json);

  /// The record for a slot: rule a (this app's record for the slot), then b
  /// ("result-" + week, any case), then c (the "Android" record for the slot).
  static std::optional<BannerData> FindRecord(const std::vector<BannerData>& list, const std::string& slotId,
                                              const std::string& appGameId);
  /// The week records of `list` whose week is not among `builtInWeeks`.
  static std::vector<BannerData> WeekBanners(const std::vector<BannerData>& list,
                                             const std::vector<std::string>& builtInWeeks);
  /// The application identifier + ".Android".
  static std::string AppGameId();
  /// The cache file of a slot's picture ("bg" for the background).
  static std::string PictureFile(const std::string& slotId, const std::string& suffix);
  /// https anywhere, http only to this machine.
  static bool IsFetchableUrl(const std::string& url);
  /// Forgets the run's list and flags (tests, a new run).
  static void ResetRun();

 protected:
  void Start() override;
  void Update() override;

 private:
  int generation_ = 0;
  void Fill();
  void LoadPicture(const std::string& address, const std::string& suffix, bool background);
};

}  // namespace nf
