/*
 * Turns the kind of an import refusal into one sentence, built from the file's name or the song's
 * title. Refused picks the sentence by kind and hands the unreadable and already-present cases to
 * NotReadable and AlreadyThere, so those read the same wherever they are used.
 */
#include "app/DropWording.h"

#include <cmath>

namespace app {

namespace fs = std::filesystem;

std::string DropWording::NotReadable(const fs::path& file) {
  return file.filename().string() + " is not an audio file we can read";
}

std::string DropWording::AlreadyThere(const std::string& title) { return title + " is already in your songs"; }

std::string DropWording::Refused(const tools::ImportRefusal& refusal, const fs::path& file, const std::string& title) {
  const std::string name = file.filename().string();
  // Rounds to whole seconds: with 61.7 s held of a promised 180.4 s, the sentence says "only 62 s
  // of its 180 s are there".
  const auto seconds = [](double s) { return std::to_string(static_cast<int>(std::lround(s))) + " s"; };
  switch (refusal.kind) {
    case tools::ImportProblem::cutOff:
      if (refusal.promisedSeconds <= refusal.heldSeconds)  // no header said how long it was
        return name + " is cut off: it stops partway, after " + seconds(refusal.heldSeconds);
      return name + " is cut off: only " + seconds(refusal.heldSeconds) + " of its " +
             seconds(refusal.promisedSeconds) + " are there";
    case tools::ImportProblem::outOfMemory: return name + " is too large to make into a song here";
    case tools::ImportProblem::unreadable: return NotReadable(file);
    case tools::ImportProblem::tooShort:
      // The limit is read from the importer's own constant, so the sentence follows when that
      // changes; the cast drops any fraction.
      return name + " is too short to play: a song needs at least " +
             std::to_string(static_cast<int>(tools::SongImporter::kShortestSong)) + " seconds";
    case tools::ImportProblem::nothingToPlayTo: return "This track has no beat to play to";
    case tools::ImportProblem::badTitle: return "Rename " + name + " first: its name cannot be a song's title";
    // Both kinds mean the title is in use, so the sentence names the title and not the file.
    case tools::ImportProblem::titleTaken:
    case tools::ImportProblem::songExists: return AlreadyThere(title);
    case tools::ImportProblem::cannotWrite: return title + " could not be saved with your songs";
    // These leave the switch for the general sentence below, which also covers a value that has no
    // case of its own.
    case tools::ImportProblem::none:
    case tools::ImportProblem::other: break;
  }
  return name + " could not be made into a song";
}

}  // namespace app
