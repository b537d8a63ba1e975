// Draws the engine's current scene once into an offscreen picture of the given size and
// writes it as a PNG: the screenshot of a running match, with or without a window. On a
// failure (no scene, an unwritable file) it warns and returns false. Main thread only.
#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

bool SaveMatchScreenshot(engine::Engine& engine, const std::filesystem::path& file, int width = 540, int height = 960);
