/*
 * Filters links before they reach the platform, and keeps process-wide tallies of what was asked
 * for. OpenURL runs a link through IsOpenableURL, then either counts and logs a refusal or records
 * the link and hands it to the running engine, if there is one. Quit counts the request and passes
 * it on to the engine.
 */
#include "engine/services/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nf {
namespace {

struct AppState {
  int opened = 0, refused = 0, quits = 0;
  std::vector<std::string> urls;
};

AppState& S() {
  static AppState s;
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Printable text only: a space, a quote or a control byte in a link is how
// links smuggle extra arguments into whatever opens them.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out.size() > 200 ? out.substr(0, 200) + "..." : out;
}

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  // Bytes are compared as unsigned, because a signed char holding a UTF-8 byte would be negative
  // and fall under the 0x20 limit.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (StartsWithNoCase(url, scheme)) {
      std::string_view rest = url.substr(scheme.size());
      size_t hostEnd = rest.find_first_of("/?#");
      std::string_view host = rest.substr(0, hostEnd);
      return !host.empty() && host.front() != ':' && host.find('@') == std::string_view::npos;
    }
  // The scheme itself is 9 characters long, so at least one more must follow.
  if (StartsWithNoCase(url, "market://")) return url.size() > 9;
  return false;
}

bool Application::OpenURL(std::string_view url) {
  AppState& s = S();
  if (!IsOpenableURL(url)) {
    ++s.refused;
    Log::Warning("OpenURL refused: " + Printable(url));
    return false;
  }
  ++s.opened;
  s.urls.emplace_back(url);
  Log::Info("OpenURL: " + std::string(url));
  // Without an engine the link still counts as accepted and OpenURL still returns true.
  if (Engine* engine = Engine::Instance()) engine->platform().OpenURL(std::string(url));
  return true;
}

void Application::Quit() {
  ++S().quits;
  Log::Info("Application quit requested");
  Engine::Quit();
}

int Application::openUrlCount() { return S().opened; }
int Application::refusedUrlCount() { return S().refused; }
const std::vector<std::string>& Application::openedUrls() { return S().urls; }
int Application::quitCount() { return S().quits; }
// Also empties the list behind openedUrls, so a reference obtained earlier then shows no links.
void Application::ResetCounters() { S() = AppState{}; }

}  // namespace nf
