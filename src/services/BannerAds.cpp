/*
 * Fills promotion slots from one list shared by the whole run. The first slot to start requests
 * the list, and each slot polls for it in Update, then Fill picks its record and SetData applies
 * link, text and pictures. Pictures download under a numbered temporary name and take the slot's
 * own name once they prove current. The list, the request flag and the home-fullscreen flag are
 * static and outlive a slot, while isDataSet and generation_ belong to one slot.
 */
#include "services/BannerAds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameConst.h"
#include "services/AdsManager.h"
#include "services/BannerDataList.h"
#include "services/GSHelper.h"
#include "services/ImageDownloader.h"
#include "services/RemoteConfig.h"

namespace nf {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The banner configuration as the remote configuration holds it: "banner" of
// a loaded source counts as remote, a text saved by an earlier run as cached.
void DefaultBannerConfig(const std::string&, std::function<void(BannerAds::ConfigOrigin, const std::string&)> done) {
  // A fetch still on its way answers when it completes, once.
  if (RemoteConfig* rc = RemoteConfig::ins; rc && !rc->isRemoteLoaded) {
    // Copies of the listener share this one callback, so emptying it through any copy stops them
    // all from answering again.
    auto pending = std::make_shared<std::function<void(BannerAds::ConfigOrigin, const std::string&)>>(std::move(done));
    rc->onRemoteConfigLoad.Add([pending] {
      if (!*pending || !RemoteConfig::ins || !RemoteConfig::ins->isRemoteLoaded) return;
      // Emptied before the call, so a load event raised from inside the answer finds nothing to
      // run. The explicit null is needed because a moved-from std::function is not guaranteed to
      // be empty.
      auto answer = std::move(*pending);
      *pending = nullptr;
      std::string value = RemoteConfig::GetRemoteString("banner");
      // "{}" parses as an object without a "list", so an empty value leaves listBanner as it was.
      answer(BannerAds::ConfigOrigin::Remote, value.empty() ? "{}" : value);
    });
    return;
  }
  // Reached when the load has finished or there is no RemoteConfig. In the second case a non-empty
  // value is Cached and an empty one Default.
  std::string value = RemoteConfig::GetRemoteString("banner");
  BannerAds::ConfigOrigin origin = BannerAds::ConfigOrigin::Default;
  if (RemoteConfig::ins && RemoteConfig::ins->isRemoteLoaded)
    origin = BannerAds::ConfigOrigin::Remote;
  else if (!value.empty())
    origin = BannerAds::ConfigOrigin::Cached;
  done(origin, value.empty() ? "{}" : value);
}

// The error code keeps a failed removal from throwing; the result is ignored because a leftover
// file does not stop the slot.
void RemoveStored(const std::string& name) {
  std::error_code ec;
  if (auto p = ImageDownloader::PathOf(name)) std::filesystem::remove(*p, ec);
}

// Renaming replaces a file already at the target, which is how a new picture takes over from the
// old one. False means that a path could not be resolved or the rename failed.
bool MoveStored(const std::string& from, const std::string& to) {
  auto a = ImageDownloader::PathOf(from), b = ImageDownloader::PathOf(to);
  std::error_code ec;
  if (a && b) std::filesystem::rename(*a, *b, ec);
  return a && b && !ec;
}

}  // namespace

// A page ending in "?id=a.b&hl=en" gives "a.b.Android"; without "id=" the whole text is taken, up
// to the first "&".
std::string BannerAds::AppGameId() {
  // The application identifier is the store page's "id".
  const std::string& page = GameConst::StorePageUrl;
  auto at = page.find("id=");
  std::string appId = at == std::string::npos ? page : page.substr(at + 3);
  if (auto end = appId.find('&'); end != std::string::npos) appId.resize(end);
  return appId + ".Android";
}

// Each refused character becomes "_", so "result-Week 7" with suffix "bg" gives
// "banners/result-Week_7bg". Slashes and dots are replaced too, which keeps the name inside the
// folder.
std::string BannerAds::PictureFile(const std::string& slotId, const std::string& suffix) {
  // Slot ids come from week names: keep them to one plain file name.
  std::string name;
  for (char c : slotId + suffix) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    name += ok ? c : '_';
  }
  if (name.empty()) name = "_";
  return "banners/" + name;
}

bool BannerAds::IsFetchableUrl(const std::string& url) { return WebRequest::IsSecureOrLocal(url); }

// Resets the shared state only. A slot whose isDataSet is already true does not fill itself again
// from the next list.
void BannerAds::ResetRun() {
  listBanner.reset();
  isRequested = false;
  isHomeFullscreenShown = false;
  listWeekBanner.clear();
}

// Each rule gets its own pass, so its rank outweighs list order: an "Android" record at the top
// still loses to this app's record further down.
std::optional<BannerData> BannerAds::FindRecord(const std::vector<BannerData>& list, const std::string& slotId,
                                                const std::string& appGameId) {
  // An unset app id must not match records that have no game id either.
  if (!appGameId.empty())
    for (const auto& r : list)
      if (r.gameId == appGameId && r.adsId == slotId) return r;
  // Both sides are lowered, so the slot "result-weeka" finds a record whose week is "WeekA".
  std::string lowerId = Lower(slotId);
  for (const auto& r : list)
    if (Lower("result-" + r.week) == lowerId) return r;
  for (const auto& r : list)
    if (r.gameId == "Android" && r.adsId == slotId) return r;
  return std::nullopt;
}

// Keeps the first record of each missing week. With weeks A, B, A and B built in, the result is
// the first A alone. Week names are compared exactly, while "android" may stand anywhere in the
// game id in any case.
std::vector<BannerData> BannerAds::WeekBanners(const std::vector<BannerData>& list,
                                               const std::vector<std::string>& builtInWeeks) {
  std::vector<BannerData> out;
  for (const auto& r : list) {
    if (r.week.empty() || Lower(r.gameId).find("android") == std::string::npos) continue;
    if (std::find(builtInWeeks.begin(), builtInWeeks.end(), r.week) != builtInWeeks.end()) continue;
    bool seen = std::any_of(out.begin(), out.end(), [&](const BannerData& o) { return o.week == r.week; });
    if (!seen) out.push_back(r);
  }
  return out;
}

// Only a Remote value can replace the list; the other origins are just logged. Text that does not
// parse leaves the list alone, so slots waiting for a first list go on waiting.
void BannerAds::OnRemoteBannerFetched(ConfigOrigin origin, const std::string& json) {
  switch (origin) {
    case ConfigOrigin::Remote: {
      Log::Info("banner: " + json);
      auto parsed = BannerDataList::Parse(json);
      if (parsed) listBanner = parsed->list;
      break;
    }
    case ConfigOrigin::Cached:
      Log::Info("No settings loaded this session; using cached values from a previous session.");
      break;
    case ConfigOrigin::Default: Log::Info("No settings loaded this session; using default values."); break;
  }
}

void BannerAds::Start() {
  if (!isLoadFromServer || GameConst::ServerBannersOn <= 0) return;
  appGameId = AppGameId();
  if (!isRequested) {
    if (GameConst::ServerBannerConfigOn > 0 && GameConst::BackendCallsOn > 0) {
      // An installed fetcher takes precedence over the remote configuration. Both answers write to
      // the static list and hold no pointer to this slot, so they may arrive after it is
      // destroyed.
      auto fetch = fetchBannerConfig ? fetchBannerConfig : DefaultBannerConfig;
      fetch(appGameId, [](ConfigOrigin origin, const std::string& json) { OnRemoteBannerFetched(origin, json); });
    } else if (GSHelper* helper = GSHelper::Instance()) {
      helper->RQGetAdsData(appGameId, id, [](std::optional<BannerDataList> answer) {
        if (answer) listBanner = answer->list;
      });
    }
  }
  isRequested = true;
}

// The flag is set before Fill, so the list is searched once per slot even when no record matches.
// A slot already given data through SetData is left alone.
void BannerAds::Update() {
  if (isDataSet || !listBanner) return;
  isDataSet = true;
  Fill();
}

void BannerAds::Fill() {
  const std::vector<BannerData>& list = *listBanner;
  // Worked out before the empty-list return, so an empty list also clears the week pages.
  listWeekBanner = WeekBanners(list, weekNames ? weekNames() : std::vector<std::string>{});
  if (list.empty()) return;
  auto record = FindRecord(list, id, appGameId);
  if (!record) {
    if (SceneObject* g = gShow.get()) g->SetActive(false);
    return;
  }
  // The flag is shared, so a second home-fullscreen slot in the same run stops here without
  // receiving data. The advert banner hidden here comes back through Close.
  if (id == kHomeFullscreen) {
    if (isHomeFullscreenShown) return;
    if (AdsManager::ins) AdsManager::ins->hideBannerView(true);
    isHomeFullscreenShown = true;
  }
  if (SceneObject* g = gShow.get()) g->SetActive(true);
  SetData(*record);
}

// An empty picture address starts no download and leaves the current picture in place, whereas the
// text is always replaced.
void BannerAds::SetData(const BannerData& data) {
  url = data.url;
  ++generation_;  // a picture still on its way for an earlier record is dropped
  if (!data.imageUrl.empty()) LoadPicture(data.imageUrl, "", false);
  if (!data.bgUrl.empty()) LoadPicture(data.bgUrl, "bg", true);
  if (Text* t = text.get()) t->SetText(data.text);
  isDataSet = true;
}

void BannerAds::LoadPicture(const std::string& address, const std::string& suffix, bool background) {
  if (!IsFetchableUrl(address)) {
    Log::Warning("Banner picture refused (https only): " + address);
    return;
  }
  // The generation keeps downloads for different records apart: slot "result-A" at generation 2
  // uses "banners/result-A-2" for the picture and "banners/result-Abg-2" for the background.
  std::string file = PictureFile(id, suffix + "-" + std::to_string(generation_));
  // The slot may be destroyed before the download ends, so the callback holds a handle and checks
  // it instead of keeping a raw pointer.
  Handle<BannerAds> self(this);
  int generation = generation_;
  ImageDownloader::download(address, file, "image", [self, generation, file, background](bool ok, bool) {
    BannerAds* slot = self.get();
    // A failed, orphaned or outdated download deletes its own temporary file and touches nothing
    // the slot shows.
    if (!ok || !slot || slot->generation_ != generation) {
      RemoveStored(file);
      return;
    }
    // The newest picture takes the slot's own name, replacing the older one.
    std::string stored = PictureFile(slot->id, background ? "bg" : "");
    if (!MoveStored(file, stored)) return;
    auto sprite = ImageDownloader::loadSprite(stored);
    Image* target = background ? slot->imageBg.get() : slot->image.get();
    if (!sprite || !target) return;
    target->sprite = sprite;
    target->SetEnabled(true);  // a slot's picture shows once it has one
    if (background) target->gameObject().SetActive(true);
  });
}

void BannerAds::OnClick() {
  Application::OpenURL(url);
  Analytics::DesignEvent("BannerAds:Click-" + id);
}

// Undoes the hiding done in Fill, so it applies to the home-fullscreen slot alone.
void BannerAds::Close() {
  if (isDataSet && id == kHomeFullscreen && AdsManager::ins) AdsManager::ins->showBannerView();
}

}  // namespace nf
