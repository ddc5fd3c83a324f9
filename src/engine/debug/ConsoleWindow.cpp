/*
 * Runs a Dear ImGui context on top of the game's own frame. Opening installs two platform hooks:
 * the event hook feeds input to ImGui and decides what the game still sees, and the present hook
 * builds and draws the window. Both share one state struct, where lines typed during the ImGui
 * frame wait until the frame is drawn and then go to DebugConsole. Hiding only clears a flag, so
 * the context and the hooks live on until Close.
 */
#include "engine/debug/ConsoleWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/ImGuiSdlRenderer.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/render/Renderer.h"

namespace nf::ConsoleWindow {
namespace {

struct State {
  bool open = false;
  bool visible = false;
  bool focusInput = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  char input[256] = {};
  std::vector<std::string> pending;  // run after the ImGui frame ends
};

State& S() {
  static State s;
  return s;
}

// Returning true keeps the event from the game.
bool OnEvent(const SDL_Event& e) {
  State& s = S();
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
    // A held F1 sends repeats; they are swallowed too, but only the first press toggles, or the
    // window would flicker.
    if (!e.key.repeat) SetVisible(!s.visible);
    return true;
  }
  // ImGui follows every event so its key and button states stay true while hidden.
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (!s.visible) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default:
      // Releases, touches and focus changes always reach the game, so
      // nothing it holds stays held.
      return false;
  }
}

void DrawWindow() {
  State& s = S();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 280), ImGuiCond_FirstUseEver);
  bool keepOpen = true;
  if (ImGui::Begin("Console", &keepOpen)) {
    // Room for the separator and the input row; the negative child height below means all the
    // space except this much.
    float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("output", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    // Read before the new lines are laid out, so the view follows fresh output only if the user
    // had not scrolled up.
    bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    for (const std::string& line : DebugConsole::output()) ImGui::TextUnformatted(line.c_str());
    if (atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::Separator();
    ImGui::PushItemWidth(-1);
    if (ImGui::InputText("##command", s.input, sizeof s.input, ImGuiInputTextFlags_EnterReturnsTrue)) {
      if (s.input[0]) s.pending.emplace_back(s.input);
      s.input[0] = 0;
      s.focusInput = true;
    }
    ImGui::PopItemWidth();
    if (s.focusInput) {
      // Enter takes the focus away from the input field, so it is asked for again. The -1 means
      // the previous widget, which ties this call to the place right after InputText.
      ImGui::SetKeyboardFocusHere(-1);
      s.focusInput = false;
    }
  }
  // ImGui requires End even when Begin returned false for a collapsed window.
  ImGui::End();
  if (!keepOpen) s.visible = false;
}

void OnPresent() {
  State& s = S();
  if (!s.open || !s.visible) return;
  ImGui_ImplSDL2_NewFrame();
  // ImGui works in window points; the renderer may have more pixels (HiDPI).
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(s.window, &ww, &wh);
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return;
  // A window of 800x600 points with a 1600x1200 output gives a scale of 2 on both axes.
  float sx = static_cast<float>(ow) / static_cast<float>(ww), sy = static_cast<float>(oh) / static_cast<float>(wh);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(ww), static_cast<float>(wh));
  io.DisplayFramebufferScale = ImVec2(sx, sy);
  ImGui::NewFrame();
  DrawWindow();
  ImGui::Render();
  ImGuiSdlRenderer::Render(ImGui::GetDrawData(), sx, sy);
  // Commands run outside the ImGui frame: one may close the console itself.
  std::vector<std::string> lines;
  // The queue is emptied before anything runs, so a command that calls Close and resets the state
  // does not touch the list being walked.
  lines.swap(s.pending);
  for (const std::string& line : lines) DebugConsole::Execute(line);
}

}  // namespace

bool Open() {
  State& s = S();
  if (s.open) return true;
  SDL_Renderer* r = Renderer::Internal::windowRenderer();
  SDL_Window* w = r ? SDL_RenderGetWindow(r) : nullptr;
  if (!w) {
    Log::Warning("Console window needs a game window");
    return false;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForSDLRenderer(w) || !ImGuiSdlRenderer::Init(r)) {
    ImGuiSdlRenderer::Shutdown();
    ImGui::DestroyContext();
    Log::Error("Console window could not start");
    return false;
  }
  s.window = w;
  s.renderer = r;
  s.open = true;
  s.visible = false;
  PlatformHooks::SetEventHook(OnEvent);
  PlatformHooks::SetPresentHook(OnPresent);
  Log::Info("Console ready (F1)");
  return true;
}

void Close() {
  State& s = S();
  if (!s.open) return;
  // The hooks go first so that no event or present reaches a context being torn down. The renderer
  // follows while the context still exists, because it clears the font's texture id there.
  PlatformHooks::SetEventHook(nullptr);
  PlatformHooks::SetPresentHook(nullptr);
  ImGuiSdlRenderer::Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  s = State{};
}

bool isOpen() { return S().open; }
bool visible() { return S().open && S().visible; }

void SetVisible(bool show) {
  State& s = S();
  if (!s.open) return;
  // Focus is requested only on the change from hidden to shown.
  if (show && !s.visible) s.focusInput = true;
  s.visible = show;
}

}  // namespace nf::ConsoleWindow
