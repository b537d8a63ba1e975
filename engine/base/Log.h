// The game's log: information and warning lines to stderr, optionally to a file, and to any
// capture a test installs. Main-thread use; the sink list is guarded so a worker may log too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Also append every line to this file (empty path: stop writing to a file). False when the
  // file cannot be opened for appending (errno says why); the log then goes to no file.
  static bool SetFile(const std::string& path);
  // Lines to stderr on or off (tests and benchmarks silence it).
  static void SetConsole(bool on);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects the lines logged while it lives; for tests.
class LogCapture {
 public:
  explicit LogCapture(bool echoToConsole = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view line) const;  // lines equal to `line`
  void Clear();

 private:
  int sinkId_;
  bool restoreConsole_;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
};

}  // namespace engine
