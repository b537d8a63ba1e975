/*
 * Tries a short list of parent folders in order and returns the first folder mkdtemp can make.
 * Make lists the runtime directory only when NotPrivate returns an empty string for it, then adds
 * the temporary folder behind it, so a refused runtime directory still leaves a parent to try.
 */
#include "app/DemoFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/OutputFile.h"

namespace fs = std::filesystem;

namespace app {

namespace {

fs::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all count as not set: TMPDIR=tmp gives an empty path, and
  // Make falls back to /tmp.
  if (!value || !*value || value[0] != '/') return {};
  return value;
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string DemoFolder::NotPrivate(const fs::path& folder) {
  struct stat info {};
  // lstat describes a link itself; stat would follow it, and the symbolic link test below could
  // not match.
  if (::lstat(folder.c_str(), &info) != 0) return engine::OutputFile::Reason(errno);
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (info.st_uid != ::getuid())
    return "it belongs to another user (uid " + std::to_string(info.st_uid) + "), not to you (uid " +
           std::to_string(::getuid()) + ")";
  // 077 covers the group and other bits: mode 0700 passes, while 0750 leaves 050 and is refused.
  if ((info.st_mode & 077) != 0) return "others may use it (mode " + Octal(info.st_mode) + ")";
  return "";
}

std::optional<fs::path> DemoFolder::Make(std::string* note, std::string* error) {
  std::vector<fs::path> bases;
  if (const fs::path runtime = FromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty()) {
    if (const std::string why = NotPrivate(runtime); why.empty())
      bases.push_back(runtime);
    else if (note)
      *note = "XDG_RUNTIME_DIR (" + runtime.string() + ") is not a private folder of yours: " + why +
              "; the demo makes its folder in the temporary folder instead";
  }
  const fs::path tmp = FromEnvironment("TMPDIR");
  bases.push_back(tmp.empty() ? fs::path("/tmp") : tmp);
  std::string last;
  for (const fs::path& base : bases) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and `name`
    // holds the real path afterwards.
    std::string name = (base / "rallybeat-demo-XXXXXX").string();
    if (::mkdtemp(name.data())) return fs::path(name);
    last = "cannot make the demo's folder in " + base.string() + ": " + engine::OutputFile::Reason(errno);
  }
  if (error) *error = last;
  return std::nullopt;
}

}  // namespace app
