// Random bytes given to the importer as a player's audio file: the whole import (decoding,
// checks, analysis, writing the song) refuses or makes a song, never crashes; a song it makes
// must load as the game lists the player's songs.
#include <filesystem>

#include "fuzz/FuzzScratch.h"
#include "music/SongLoader.h"
#include "services/AnalyticsIds.h"
#include "tools/import/SongImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::WriteScratch("import/audio.flac", data, size);
  const auto songs = fuzz::Scratch() / "import-songs";
  std::filesystem::remove_all(songs);
  tools::ImportRequest request;
  request.audio = file;
  request.title = "Fuzzed Song";
  request.songsFolder = songs;
  request.dataDir = fuzz::Scratch() / "import-data";
  const tools::ImportOutcome outcome = tools::SongImporter::Import(request);
  if (outcome.ok) {
    const SongLoader::Result loaded = SongLoader::Load(outcome.folder, SongTypeId::UserSong);
    if (!loaded) fuzz::Finding("an imported song does not load: " + loaded.error);
  } else if (outcome.error.empty() || outcome.error.find('\n') != std::string::npos) {
    fuzz::Finding("a refusal that is not one line: " + outcome.error);
  } else if (std::filesystem::exists(songs) && !std::filesystem::is_empty(songs)) {
    fuzz::Finding("a refused import left files behind: " + outcome.error);
  }
  return 0;
}
