#pragma once
// The engine log: every line is kept by an in-memory sink (read by tests and the
// on-screen console) and echoed to stderr and, when set, a log file.
// Thread-safe: any thread may log.
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The kept lines, oldest first. The sink keeps at most the last 20,000 lines.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view text, LogLevel level);
  static bool Contains(std::string_view text);
  static int Count(std::string_view text);
  static void Clear();

  // Echo to stderr (on by default; tests switch it off to keep their output quiet).
  static void SetEcho(bool echo);
  // Echo only lines at this level or above (the sink and the file keep every line).
  static void SetEchoLevel(LogLevel level);
  // Append every line to this file as well; empty closes it.
  static void SetFile(const std::string& path);
};
