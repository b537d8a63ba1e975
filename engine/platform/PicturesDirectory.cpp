/*
 * Runs a desktop command through a pipe to learn the folder, falling back on HOME, and builds the
 * file name separately from the local clock; the two share no state.
 */
#include "engine/platform/PicturesDirectory.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// What `xdg-user-dir PICTURES` prints, without its newline; empty when it cannot be run.
std::string XdgPicturesFolder() {
  FILE* out = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
  if (!out) return {};
  std::string text;
  // fgets takes at most 511 characters a round, so a longer line arrives in pieces that are joined
  // in text.
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), out)) text += buffer.data();
  ::pclose(out);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path PicturesDirectory::Find(const std::string& appFolder) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("HOME");
  std::error_code ec;
  const std::string xdg = XdgPicturesFolder();
  // equivalent compares the folders themselves, so a trailing slash or a link to home still counts
  // as home; home is tested first because it may be null.
  if (!xdg.empty() && fs::is_directory(xdg, ec) && !(home && fs::equivalent(xdg, home, ec))) return xdg;
  if (!home || !*home) return {};
  const fs::path folder = fs::path(home) / "Pictures" / appFolder;
  fs::create_directories(folder, ec);
  return folder;
}

std::string PicturesDirectory::TimestampedName(const std::string& prefix) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // A four-digit year gives 19 characters plus the terminator, well within 32.
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M-%S", &local);
  return prefix + " " + stamp.data() + ".png";
}

}  // namespace engine
