// Random bytes where the importer expects an audio file: decoded or refused, never a crash, and
// the game's own header check of a song's audio the same.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzScratch.h"
#include "tools/audio/AudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::WriteScratch("audio.bin", data, size);
  std::string error;
  (void)tools::AudioFile::Read(file, &error, /*mixToMono=*/size % 2 == 0);
  (void)engine::AudioClip::Readable(file, &error);
  return 0;
}
