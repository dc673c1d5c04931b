// Engine log implementation.
#include "Engine/Core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Formats printf-style lines and hands warnings and errors to the sink if one is set, otherwise to
// stderr with a prefix. Info goes straight to stdout, past the sink, and is the only level that
// quiet mode silences.
std::function<void(const std::string&, const std::string&)> g_sink;
bool g_quiet = false;

std::string Format(const char* fmt, va_list args) {
  char buf[1024];
  // Cuts the text to 1023 characters plus the ending zero.
  vsnprintf(buf, sizeof buf, fmt, args);
  return buf;
}

void Emit(const char* level, const std::string& line, FILE* stream) {
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  // Only the first letter counts: i gives no prefix, w the warning one, others the error one.
  std::fprintf(stream, "%s%s\n", level[0] == 'i' ? "" : (level[0] == 'w' ? "warning: " : "error: "),
               line.c_str());
  std::fflush(stream);
}
}  // namespace

namespace Log {
void Info(const char* fmt, ...) {
  if (g_quiet) return;
  va_list a;
  va_start(a, fmt);
  std::string s = Format(fmt, a);
  va_end(a);
  std::printf("%s\n", s.c_str());
  std::fflush(stdout);
}
void Warning(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  std::string s = Format(fmt, a);
  va_end(a);
  Emit("warning", s, stderr);
}
void Error(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  std::string s = Format(fmt, a);
  va_end(a);
  Emit("error", s, stderr);
}
void SetSink(std::function<void(const std::string&, const std::string&)> sink) { g_sink = std::move(sink); }
void SetQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace Log
