// JSON types used for authored content and saved records (member order is kept).
#pragma once

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Parses text that may hold // and /* */ comments; throws nlohmann::json::parse_error.
inline Json ParseJsonWithComments(const std::string& text) {
  return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}
