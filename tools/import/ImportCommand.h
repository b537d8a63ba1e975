// The rallybeat-import command line: import one audio file as a song, or, with --evaluate,
// measure the analysis of a generated song against its ground truth and write nothing.
// Errors are one line on `err` and a non-zero exit code.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

class ImportCommand {
 public:
  // `args` without the program name. `progressBar`: draw a progress bar on `err`. `assetsDir`:
  // the game's assets found for this executable (--assets replaces it), whose bundled songs'
  // titles are refused; empty: none known.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressBar,
                 const std::filesystem::path& assetsDir = {});
};

}  // namespace tools
