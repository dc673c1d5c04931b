// Engine log: errors and warnings go to stderr, info to stdout. Tests can capture lines.
#pragma once

#include <functional>
#include <string>

namespace Log {
void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Receives every warning and error line (without the prefix); empty to restore the default.
void SetSink(std::function<void(const std::string& level, const std::string& line)> sink);
// Silences info lines (headless tests).
void SetQuiet(bool quiet);
}  // namespace Log
