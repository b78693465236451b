#pragma once
// Reads the drawn frame back and saves it.

#include <string>

namespace engine {

class Renderer;

/// Saves the renderer's last frame as a PNG at `path`; false on failure (logged).
bool captureRendererToPng(Renderer& renderer, const std::string& path);

} // namespace engine
