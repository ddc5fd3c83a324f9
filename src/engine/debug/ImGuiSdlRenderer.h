// Draws Dear ImGui's draw lists with SDL_RenderGeometryRaw (Debian's package
// has no compiled backend for SDL_Renderer).
#pragma once

struct SDL_Renderer;
struct ImDrawData;

namespace nf::ImGuiSdlRenderer {

/// Uploads the font atlas; false when the texture cannot be made.
bool Init(SDL_Renderer* renderer);
void Shutdown();
/// `scaleX/Y` turn ImGui's window points into the renderer's pixels.
void Render(ImDrawData* data, float scaleX, float scaleY);

}  // namespace nf::ImGuiSdlRenderer
