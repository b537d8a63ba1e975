#include "engine/platform/JsonFile.h"

#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

bool Fail(std::string* error, const std::filesystem::path& file, const std::string& problem) {
  if (error) *error = file.string() + ": " + problem;
  return false;
}

// Writes all of text to fd, retrying short writes; false with errno set on failure.
bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    Fail(error, file, "file not found");
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    Fail(error, file, "is a folder, not a file");
    return std::nullopt;
  }
  // Opened without waiting and held to a size: a FIFO or a device in a file's place is refused.
  const std::optional<std::string> text = RegularFile::Read(file, RegularFile::kMostJsonBytes, error);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message also carries line and column; the byte offset is what tools show.
    Fail(error, file, "invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {  // e.g. a number too large for a double
    Fail(error, file, std::string("invalid JSON: ") + e.what());
    return std::nullopt;
  }
}

bool JsonFile::Write(const std::filesystem::path& file, const nlohmann::json& value, std::string* error) {
  std::string text;
  try {
    text = value.dump(2) + "\n";
  } catch (const nlohmann::json::type_error& e) {  // a string that is not UTF-8
    return Fail(error, file, std::string("cannot encode: ") + e.what());
  }

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Fail(error, file, "cannot create its folder: " + ec.message());

  std::filesystem::path temp = file;
  temp += ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, file, "cannot create " + temp.string() + ": " + std::strerror(errno));
  // The data must be on disk before the rename makes it the file, or a crash could leave an
  // empty file under the real name.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int problem = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    problem = errno;
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return Fail(error, file, std::string("write failed: ") + std::strerror(problem));
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return Fail(error, file, "cannot replace it: " + ec.message());
  }
  return true;
}

}  // namespace engine
