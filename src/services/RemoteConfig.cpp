/*
 * Fills the game's tunable fields from texts that come from a remote address, a local file or the
 * last run's saved preferences. Awake picks the source and loads at once with whatever is at hand;
 * Update polls the source and loads a second time when it is ready. LoadNewConfig walks the key
 * list, and the typed readers fetch each text through GetRemoteString, parse it and check its
 * range. A text that is empty or refused leaves the field at its current value.
 */
#include "services/RemoteConfig.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"

namespace nf {
namespace {

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string FormatFloat(float v) {
  char buf[32];
  // Gives the shortest spelling that reads back as the same float, whatever the locale: 0.1f
  // prints as "0.1".
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool InDevEditor() {
  Engine* e = Engine::Instance();
  return e && e->config().dev;
}

// Only logs; keeping the old value is up to the caller.
void Refuse(const std::string& key, const std::string& text, const std::string& why) {
  Log::Warning("Remote value ignored: " + key + " = \"" + text + "\" (" + why + ")");
}

}  // namespace

// ---------------------------------------------------------------------------
// JsonConfigSource

std::string JsonConfigSource::ConfiguredUrl() {
  std::string url = Prefs::GetString(kUrlPrefKey, "");
  if (url.empty())
    if (const char* env = std::getenv("NOTEFALL_REMOTE_CONFIG_URL")) url = env;
  return url;
}

bool JsonConfigSource::IsAllowedUrl(std::string_view url) { return WebRequest::IsSecureOrLocal(url); }

// A configured address rules out the local file, even when the address is refused or the download
// fails. A file is read right here, so such a source can be ready before the first load in Awake;
// a download finishes later in Update.
JsonConfigSource::JsonConfigSource() {
  std::string url = ConfiguredUrl();
  if (!url.empty()) {
    if (!IsAllowedUrl(url)) {
      Log::Error("Remote config address refused (https only): " + url);
      failed_ = true;
      return;
    }
    request_ = WebRequest::Get(url);
    request_->timeoutMs = 15000;
    request_->maxBodyBytes = kMaxBytes;
    // The address was checked above; a redirect would lead to one that was not.
    request_->maxRedirects = 0;
    request_->Send();
    return;
  }
  auto path = Paths::SafeJoin(Paths::dataDir(), kFileName);
  if (!path || !Files::Exists(*path)) return;  // no source: saved texts and defaults stay
  std::error_code ec;
  // The size is tested before reading, so that an oversized file is never pulled into memory.
  auto bytes = std::filesystem::file_size(*path, ec);
  if (ec || bytes > kMaxBytes) {
    Log::Warning(*path + " not read: " + (ec ? ec.message() : "larger than " + std::to_string(kMaxBytes) + " bytes"));
    return;
  }
  auto text = Files::ReadText(*path);
  if (!text) {
    Log::Warning("Could not read " + *path);
    return;
  }
  ready_ = Load(*text, *path);
}

void JsonConfigSource::Update() {
  // Success and failure are both final: a source makes one attempt and is not retried.
  if (ready_ || failed_ || !request_ || !request_->isDone()) return;
  auto r = std::move(request_);
  if (!r->succeeded()) {
    Log::Warning("Remote config not loaded from " + r->url + ": " + r->error());
    failed_ = true;
    return;
  }
  ready_ = Load(r->text(), r->url);
  failed_ = !ready_;
}

bool JsonConfigSource::Load(std::string_view json, const std::string& origin) {
  JsonResult parsed = ParseJson(json);
  if (!parsed || !parsed.value->is_object()) {
    Log::Error("Remote config " + origin +
               " is not a JSON object: " + (parsed ? std::string("wrong type") : parsed.error));
    return false;
  }
  // Cleared only after the text proved to be an object, so a damaged document leaves earlier
  // values alone.
  values_.clear();
  for (auto& [key, v] : parsed.value->items()) {
    // Everything is kept as text for the typed readers: 3 becomes "3" and true becomes "true",
    // which GetRemoteInt will later refuse. Null, lists and objects are dropped, as if the key
    // were absent.
    if (v.is_string())
      values_[key] = v.get<std::string>();
    else if (v.is_number() || v.is_boolean())
      values_[key] = v.dump();  // JSON's own spelling, locale-free
    else
      Log::Warning("Remote config " + origin + ": value of " + key + " is not a text");
  }
  return true;
}

std::string JsonConfigSource::GetValue(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

// ---------------------------------------------------------------------------
// Parsers

std::optional<long long> RemoteConfig::ParseInt(std::string_view text) {
  text = TrimSpaces(text);
  // from_chars does not accept a leading plus sign, so it is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so "12px" and "3.0" are refused. A number too large for long
  // long is reported in `ec`.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> RemoteConfig::ParseFloat(std::string_view text) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars also reads "inf" and "nan", hence the extra test for a finite value.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<Color> RemoteConfig::ParseHtmlColor(std::string_view text) {
  text = TrimSpaces(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    std::string_view hex = text.substr(1);
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // With each character checked up front, the -1 of `digit` cannot reach the arithmetic below.
    for (char c : hex)
      if (digit(c) < 0) return std::nullopt;
    // Alpha starts at 1 and stays there when the text has three or six digits.
    float ch[4] = {0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
      // Times 17 doubles the digit, as the short form means: "8" becomes 136, the same as "88".
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<float>(digit(hex[i]) * 17) / 255.f;
    } else if (hex.size() == 6 || hex.size() == 8) {
      // Two digits per channel: "#FF8000" gives 255, 128 and 0, each divided by 255.
      for (size_t i = 0; i < hex.size() / 2; ++i)
        ch[i] = static_cast<float>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1])) / 255.f;
    } else {
      return std::nullopt;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  struct Named {
    std::string_view name;
    unsigned rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
      {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
      {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
      {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
      {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
      {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
  };
  // Names match in any mix of ASCII capitals and small letters.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Named& n : kNames)
    if (n.name == lower)
      return Color{((n.rgb >> 16) & 0xFF) / 255.f, ((n.rgb >> 8) & 0xFF) / 255.f, (n.rgb & 0xFF) / 255.f, 1.f};
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Readers

std::string RemoteConfig::GetRemoteString(const std::string& key) {
  // A long key is only logged; the lookup still goes ahead.
  if (key.size() > 12) Log::Error("ERROR : KEY IS NOT ALLOW THAN 12");
  // In dev mode a pair from the editor lists beats every other source and is not saved. The loop
  // stops at the end of the shorter list.
  if (InDevEditor())
    for (size_t i = 0; i < editorKeys.size() && i < editorValues.size(); ++i)
      if (editorKeys[i] == key) return editorValues[i];
  std::string saved = Prefs::GetString(key, "");
  RemoteConfigSource* source = ins ? ins->source_.get() : nullptr;
  // Until the source is ready, the text saved by an earlier run is used.
  if (!source || !source->IsReady()) return saved;
  std::string value = source->GetValue(key, "");
  // A key the source lacks clears its saved text too: next run starts from the default.
  if (value != saved || !Prefs::HasKey(key)) Prefs::SetString(key, value);
  return value;
}

int RemoteConfig::GetRemoteInt(const std::string& key, int current) {
  std::string text = GetRemoteString(key);
  if (text.empty()) return current;
  auto v = ParseInt(text);
  if (!v) {
    Refuse(key, text, "not a whole number");
    return current;
  }
  // For a key without a table entry the limits are those of int, so the cast at the end cannot
  // overflow. A double holds these limits exactly.
  double lo = INT_MIN, hi = INT_MAX;
  if (const auto* k = GameConst::FindRemoteKey(key)) lo = k->min, hi = k->max;
  if (static_cast<double>(*v) < lo || static_cast<double>(*v) > hi) {
    Refuse(key, text,
           "outside " + std::to_string(static_cast<long long>(lo)) + ".." + std::to_string(static_cast<long long>(hi)));
    return current;
  }
  // A range cannot express a rule about single digits, so this key gets a second check.
  if (key == "SDWEEKSRT" && !GameConst::IsValidWeekOrder(*v)) {
    Refuse(key, text, "week digits must be 1-9 without repeats");
    return current;
  }
  return static_cast<int>(*v);
}

float RemoteConfig::GetRemoteFloat(const std::string& key, float current) {
  std::string text = GetRemoteString(key);
  if (text.empty()) return current;
  auto v = ParseFloat(text);
  if (!v) {
    Refuse(key, text, "not a number");
    return current;
  }
  // Compared as double, before narrowing could round the value across a limit. A key without a
  // table entry has no range check here.
  if (const auto* k = GameConst::FindRemoteKey(key); k && (*v < k->min || *v > k->max)) {
    Refuse(key, text,
           "outside " + FormatFloat(static_cast<float>(k->min)) + ".." + FormatFloat(static_cast<float>(k->max)));
    return current;
  }
  float f = static_cast<float>(*v);
  Log::Info(key + " = " + FormatFloat(f));
  return f;
}

Color RemoteConfig::GetRemoteColor(const std::string& key, Color current) {
  std::string text = GetRemoteString(key);
  if (text.empty()) return current;
  auto c = ParseHtmlColor(text);
  if (!c) {
    Refuse(key, text, "not a colour");
    return current;
  }
  return *c;
}

// LoadNewConfig visits these names and no others, so a new key must be added here as well as to
// the table in GameConst. The list is built on first use, and the reference stays valid
// afterwards.
const std::vector<std::string_view>& RemoteConfig::LoadOrder() {
  static const std::vector<std::string_view> order = {
      "maColor",     "disColor",   "brColor",    "buColor",    "daColor",    "NATUSONG",   "NSTUSONG",    "NTPGCSADS",
      "TBTAVIDEO",   "TBTAVIDEO2", "NTPGCSRATE", "MNBGEN",     "TPGSCSA",    "MAXHEL",     "MAXHLNC",     "HINSAM",
      "HDCSAM",      "ISOPNINTU",  "ISSHADSPU",  "ISSHOWCHAR", "ISBINGAME",  "ISUSEBSER",  "NUMBCFCHAR",  "MAXWSIGAME",
      "ISSHCHSELEC", "ISCLLAPI",   "SDWEEKSRT",  "CTSBTCHPL",  "NUMLVSBING", "NUMREVIVAL", "REPLDLGTYPE", "ISGBANNERFU",
      "DGDMODE",     "DBSPEED",    "DBSIZE",     "DTPMUSIC",   "DTCDEF",     "MINTCF",     "MINDCF",      "OBOXT",
      "LINEPOSY",    "MINTSOAMN",  "MAXMTTAREA",
  };
  return order;
}

void RemoteConfig::LoadNewConfig() {
  // The texts of one configuration are kept together.
  Prefs::Batch keep;
  for (std::string_view name : LoadOrder()) {
    const GameConst::RemoteKey* k = GameConst::FindRemoteKey(name);
    // A name the table does not know is skipped silently.
    if (!k) continue;
    std::string key(name);
    // `kind` is the only record of what type `field` points to; a wrong kind would write through
    // the wrong pointer type. Passing the field's own value as `current` means a refused text
    // changes nothing, and on the second load `current` is what the first load left.
    switch (k->kind) {
      case GameConst::ValueKind::Int: {
        int* f = static_cast<int*>(k->field);
        *f = GetRemoteInt(key, *f);
        break;
      }
      case GameConst::ValueKind::Float: {
        float* f = static_cast<float*>(k->field);
        *f = GetRemoteFloat(key, *f);
        break;
      }
      case GameConst::ValueKind::Colour: {
        Color* f = static_cast<Color*>(k->field);
        *f = GetRemoteColor(key, *f);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Lifecycle

void RemoteConfig::Awake() {
  // The first instance wins. `duplicate_` keeps Update idle should it still run on the extra
  // object.
  if (ins && ins != this) {
    duplicate_ = true;
    Object::Destroy(&gameObject());
    return;
  }
  ins = this;
  Object::DontDestroyOnLoad(&gameObject());
  // A factory has to be set before Awake runs to have an effect.
  source_ = sourceFactory ? sourceFactory() : std::make_unique<JsonConfigSource>();
  LoadNewConfig();
  // Listeners are called here and once more from Update when the source is ready, so they must
  // cope with two calls.
  onRemoteConfigLoad.Invoke();
}

void RemoteConfig::Update() {
  if (isRemoteLoaded || duplicate_ || !source_) return;
  source_->Update();
  if (!source_->IsReady()) return;
  // Set before the event, so listeners can tell the second load from the first.
  isRemoteLoaded = true;
  LoadNewConfig();
  onRemoteConfigLoad.Invoke();
}

void RemoteConfig::OnDestroy() {
  // A destroyed duplicate must not unregister the instance in use.
  if (ins == this) ins = nullptr;
}

}  // namespace nf
