/*
 * Runs one recipe through composing, rendering and writing, in that order, and stops with false at
 * the first step that fails. A single score feeds both the renderer and the truth file.
 */
#include "tools/generate/SongGenerator.h"

#include <system_error>

#include "engine/platform/JsonFile.h"
#include "tools/audio/AudioFile.h"
#include "tools/generate/GroundTruth.h"
#include "tools/generate/SongComposer.h"
#include "tools/generate/SongRenderer.h"

namespace tools {

bool SongGenerator::Generate(const SongRecipe& recipe, const std::filesystem::path& folder, double quality,
                             Result* result, std::string* error) {
  std::error_code ec;
  // A folder that already exists is no error here, so a song can be generated again in place.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = folder.string() + ": cannot create the folder: " + ec.message();
    return false;
  }
  const Score score = SongComposer::Compose(recipe, SongRenderer::kSampleRate);
  const std::vector<float> pcm = SongRenderer::Render(score, recipe.chordSound, recipe.leadSound);
  // Copied to the caller only after both writes succeed, so a failed call leaves `result`
  // untouched.
  Result made;
  made.audio = folder / (recipe.name + ".ogg");
  made.truth = folder / "truth.json";
  made.seconds = score.length;
  if (!AudioFile::WriteOgg(made.audio, pcm, SongRenderer::kSampleRate, SongRenderer::kChannels, quality, error))
    return false;
  if (!engine::JsonFile::Write(made.truth, GroundTruth::FromScore(score).ToJson(), error)) return false;
  if (result) *result = made;
  return true;
}

}  // namespace tools
