// Remote tuning: values of GameConst overridden by key/text pairs from a
// configuration source, each last value kept in the preferences under its
// key so it applies from the first frame of the next run.
//
// Source: the JSON object {"KEY": "text", ...} at <data>/remote_config.json,
// or, when a URL is set (preference "remote_config_url" or the environment
// variable NOTEFALL_REMOTE_CONFIG_URL), the same JSON fetched from it over
// HTTPS (plain http only to this machine). The source is ready once it has
// been read in full; a failed read or fetch never counts as ready, so the
// saved texts of the last run stay.
//
// Every text is parsed locale-free and must be consumed whole. A value that
// does not parse, or lies outside the range where the game works (see
// GameConst::RemoteKeys), is logged and ignored: the value keeps what it had.
//
// Sections: RemoteConfigSource · RemoteConfig.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class WebRequest;

// ---------------------------------------------------------------------------
/// Where remote values come from: a readiness query and a value-as-text query.
class RemoteConfigSource {
 public:
  virtual ~RemoteConfigSource() = default;
  /// Called once a frame until ready.
  virtual void Update() {}
  virtual bool IsReady() const = 0;
  /// The key's text, or `def` when the source has none.
  virtual std::string GetValue(const std::string& key, const std::string& def) const = 0;
};

/// The file or URL source described above.
class JsonConfigSource final : public RemoteConfigSource {
 public:
  static constexpr const char* kUrlPrefKey = "remote_config_url";
  static constexpr const char* kFileName = "remote_config.json";
  /// The largest configuration taken, from the address or the file.
  static constexpr std::size_t kMaxBytes = 1u << 20;
  /// The URL from the preference, else the environment; "" when neither is set.
  static std::string ConfiguredUrl();
  /// https anywhere, http only to 127.0.0.1 or localhost.
  static bool IsAllowedUrl(std::string_view url);

  JsonConfigSource();
  void Update() override;
  bool IsReady() const override { return ready_; }
  std::string GetValue(const std::string& key, const std::string& def) const override;
  /// Reads key/text pairs from a JSON text; false (logged) when it is no object.
  bool Load(std::string_view json, const std::string& origin);

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::shared_ptr<WebRequest> request_;
  bool ready_ = false;
  bool failed_ = false;
};

// ---------------------------------------------------------------------------
class RemoteConfig : public Component {
 public:
  using ConfigLoadHandler = std::function<void()>;

  static inline RemoteConfig* ins = nullptr;
  /// Keys answered from editorValues in developer mode (--dev).
  static inline std::vector<std::string> editorKeys{"OBOXT"};
  static inline std::vector<std::string> editorValues{"2.5"};
  /// Makes the source of each new instance; the file/URL source when unset (tests swap it).
  static inline std::function<std::unique_ptr<RemoteConfigSource>()> sourceFactory;

  bool isRemoteLoaded = false;
  /// Raised after each load: once at creation (saved texts), once when the source is ready.
  Event<> onRemoteConfigLoad;

  /// Every key, in load order, overwriting each GameConst value that yields a usable text.
  static void LoadNewConfig();
  static std::string GetRemoteString(const std::string& key);
  static int GetRemoteInt(const std::string& key, int current);
  static float GetRemoteFloat(const std::string& key, float current);
  static Color GetRemoteColor(const std::string& key, Color current);

  /// Locale-free parsers of whole texts (surrounding spaces allowed).
  static std::optional<long long> ParseInt(std::string_view text);
  static std::optional<double> ParseFloat(std::string_view text);
  /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common colour name.
  static std::optional<Color> ParseHtmlColor(std::string_view text);

  /// The keys in the order they load.
  static const std::vector<std::string_view>& LoadOrder();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<RemoteConfigSource> source_;
  bool duplicate_ = false;
};

}  // namespace nf
