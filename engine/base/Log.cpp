/*
 * Sends each line to stderr, the log file and the sinks, as far as each is in use, under one
 * mutex. LogCapture works through such a sink: it adds one on construction and stores the lines it
 * receives until it is destroyed.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool console = true;
  std::ofstream file;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so a static object's constructor may log too.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.console) std::cerr << Prefix(level) << line << '\n';
  // Flushed line by line so that the file holds the last words before an abort.
  if (s.file.is_open()) s.file << Prefix(level) << line << '\n' << std::flush;
  // Sinks run with the mutex held: one that logs, or adds or removes a sink, would lock it a
  // second time.
  for (auto& [id, sink] : s.sinks) sink(level, line);
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids are not handed out twice, so a stale one removes nothing.
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture(bool echoToConsole) : restoreConsole_(State().console) {
  Log::SetConsole(echoToConsole);
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    if (level != LogLevel::Info) warnings_.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  // The sink holds `this`, so it goes before the lines it writes to are destroyed.
  Log::RemoveSink(sinkId_);
  Log::SetConsole(restoreConsole_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view line) const {
  int n = 0;
  for (const auto& l : lines_) n += (l == line);
  return n;
}

void LogCapture::Clear() {
  lines_.clear();
  warnings_.clear();
}

}  // namespace engine
