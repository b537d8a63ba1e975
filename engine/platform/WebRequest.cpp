/*
 * Turns a path or file URL into the bytes of a local file, and hands web URLs to PendingRequest.
 * ReadLocal first decodes a URL into a plain path, so both spellings share the checks and the size
 * limit that follow. Its failures go through Failure, which logs a warning and returns the same
 * text in the result. Get checks only the scheme, and its refusal is put in the result without a
 * warning.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/RegularFile.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]);
    if (std::tolower(a) != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" at the end is refused, while "%41" gives 4 * 16 + 1 = 65, an
    // "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// The file a file:// URL names, or the reason it names none here.
std::optional<std::string> FileUrlPath(std::string_view url, std::string& why) {
  std::string_view rest = url.substr(std::string_view("file:").size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    // The length check makes this a whole match; the prefix test alone would also take
    // "localhost.example" for this machine.
    const bool local = host.empty() || (host.size() == 9 && StartsWithNoCase(host, "localhost"));
    if (!local) {
      why = "names another host";
      return std::nullopt;
    }
    if (slash == std::string_view::npos) {
      why = "has no path";
      return std::nullopt;
    }
    // Drops the host but keeps the slash after it: "localhost/abs/ids.json" leaves
    // "/abs/ids.json".
    rest.remove_prefix(slash);
  }
  // A URL without "//" comes straight here: "file:/abs/ids.json" passes, "file:ids.json" does not.
  if (!rest.starts_with('/')) {
    why = "has no absolute path";
    return std::nullopt;
  }
  // Decoding comes after the host is split off, so an escaped slash (%2F) cannot change where the
  // path begins.
  auto decoded = PercentDecode(rest);
  if (!decoded) why = "has a broken %-escape";
  return decoded;
}

WebResult Failure(std::string message) {
  Log::Warning("WEB: " + message);
  WebResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

WebResult WebRequest::ReadLocal(const std::string& pathOrFileUrl) {
  std::string path = pathOrFileUrl;
  if (StartsWithNoCase(pathOrFileUrl, "file:")) {
    std::string why;
    auto fromUrl = FileUrlPath(pathOrFileUrl, why);
    if (!fromUrl) return Failure("cannot read " + pathOrFileUrl + ": the URL " + why);
    path = std::move(*fromUrl);
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return Failure("cannot read " + path + ": " + ec.message());
  if (fs::is_directory(status)) return Failure("cannot read " + path + ": it is a folder");

  // Without waiting on a FIFO, and no more than a local file such as this ever holds.
  constexpr std::size_t kMostBytes = std::size_t{8} << 20;
  std::string why;
  std::optional<std::string> body = RegularFile::Read(path, kMostBytes, &why);
  // `why` already starts with the path, so it is not added again as in the messages above.
  if (!body) return Failure("cannot read " + why);
  WebResult result;
  result.body = std::move(*body);
  result.success = true;
  return result;
}

bool WebRequest::IsWebUrl(const std::string& url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::shared_ptr<PendingRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  if (!IsWebUrl(url)) {
    WebResult refused;
    refused.error = "not an http:// or https:// URL: " + url;
    return PendingRequest::Completed(url, std::move(refused));
  }
  return PendingRequest::Start(url, timeoutSeconds);
}

}  // namespace engine
