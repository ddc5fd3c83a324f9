/*
 * Uploads ImGui's font atlas as an SDL texture and replays ImGui's draw lists as textured
 * triangles. Init needs a current ImGui context and must come before Render, which does nothing
 * without a renderer. The renderer pointer is borrowed, while the font texture is owned here and
 * destroyed by Shutdown.
 */
#include "engine/debug/ImGuiSdlRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"

namespace nf::ImGuiSdlRenderer {
namespace {
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gFont = nullptr;
}  // namespace

bool Init(SDL_Renderer* renderer) {
  // Releases the texture of an earlier Init, so starting twice does not leak it.
  Shutdown();
  gRenderer = renderer;
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "notefall_sdl_renderer";
  // Tells ImGui that commands may carry a vertex offset, which lets one list exceed the 65536
  // vertices that 16-bit indices reach. Render must therefore honour VtxOffset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  gFont = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  // The pitch is in bytes: four for each RGBA pixel.
  if (!gFont || SDL_UpdateTexture(gFont, nullptr, pixels, w * 4) != 0) {
    Log::Error(std::string("Console font texture failed: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_SetTextureBlendMode(gFont, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(gFont, SDL_ScaleModeLinear);
  io.Fonts->SetTexID(static_cast<ImTextureID>(gFont));
  return true;
}

void Shutdown() {
  if (gFont) SDL_DestroyTexture(gFont);
  gFont = nullptr;
  gRenderer = nullptr;
  // GetIO needs a context, and Shutdown may be called when there is none.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void Render(ImDrawData* data, float scaleX, float scaleY) {
  if (!gRenderer || !data || data->CmdListsCount == 0) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(gRenderer, &outW, &outH);
  if (outW <= 0 || outH <= 0) return;

  float oldSx = 1, oldSy = 1;
  // Saved here and put back at the end, so the game's own drawing keeps its scale.
  SDL_RenderGetScale(gRenderer, &oldSx, &oldSy);
  SDL_RenderSetScale(gRenderer, scaleX, scaleY);
  ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* verts = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // Clip rectangles are in ImGui points, like the scaled renderer.
      float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
      float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
      SDL_RenderSetClipRect(gRenderer, &clip);
      // Indices count from the command's offset, so the base pointer moves forward and the vertex
      // count shrinks to match: with 1000 vertices and an offset of 600, 400 remain.
      const ImDrawVert* v = verts + cmd.VtxOffset;
      const float* xy = reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, pos));
      const float* uv = reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, uv));
      // ImGui colours are RGBA bytes in memory, the layout of SDL_Color.
      const SDL_Color* col =
          reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, col));
      int vertexCount = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
      // Position, colour and texture coordinates are interleaved in ImDrawVert, so all three
      // strides are the size of the whole vertex.
      SDL_RenderGeometryRaw(gRenderer, static_cast<SDL_Texture*>(cmd.GetTexID()), xy, sizeof(ImDrawVert), col,
                            sizeof(ImDrawVert), uv, sizeof(ImDrawVert), vertexCount, idx + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(gRenderer, nullptr);
  SDL_RenderSetScale(gRenderer, oldSx, oldSy);
}

}  // namespace nf::ImGuiSdlRenderer
