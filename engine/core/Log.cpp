/*
 * Keeps log lines in one process-wide store and copies them to stderr and an optional file. The
 * level helpers all go through Write, which stores, echoes and flushes a line under a single lock,
 * so lines from different threads never interleave. Look-ups and settings take that same lock,
 * which is not recursive: code running while it is held must not log.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/RegularFile.h"

namespace {

struct Sink {
  std::mutex mutex;
  std::deque<LogLine> lines;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  std::FILE* file = nullptr;
};

// Built on first use, so static initialisers in other files can already log.
Sink& TheSink() {
  static Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

constexpr size_t kMaxLines = 20000;

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.lines.push_back({level, std::string(text)});
  // One line enters per call, so dropping one is enough: the 20,001st pushes out the oldest.
  if (sink.lines.size() > kMaxLines) sink.lines.pop_front();
  // The precision bounds the read, because a string_view need not end in a null.
  if (sink.echo && level >= sink.echoLevel) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  if (sink.file) {
    std::fprintf(sink.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    std::fflush(sink.file);
  }
}

std::vector<LogLine> Log::Lines() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  // Returns a copy, so the caller can walk it while other threads log.
  return {sink.lines.begin(), sink.lines.end()};
}

// Matches the whole text and the exact level, not a substring or a minimum.
bool Log::Contains(std::string_view text, LogLevel level) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  for (const LogLine& line : sink.lines)
    if (line.level == level && line.text == text) return true;
  return false;
}

bool Log::Contains(std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  for (const LogLine& line : sink.lines)
    if (line.text == text) return true;
  return false;
}

// Lines already dropped or cleared don't count.
int Log::Count(std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  int n = 0;
  for (const LogLine& line : sink.lines)
    if (line.text == text) ++n;
  return n;
}

void Log::Clear() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.lines.clear();
}

void Log::SetEcho(bool echo) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.echoLevel = level;
}

void Log::SetFile(const std::string& path) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.file) std::fclose(sink.file);
  sink.file = nullptr;
  if (path.empty()) return;
  // Never a FIFO or a device in the data folder: opening one could wait for good.
  const int fd = RegularFile::Open(path, O_WRONLY | O_APPEND | O_CREAT);
  // On success the stream owns the descriptor; if fdopen fails, it must be closed here. Either
  // failure leaves file logging off.
  if (fd >= 0 && !(sink.file = ::fdopen(fd, "a"))) ::close(fd);
}
