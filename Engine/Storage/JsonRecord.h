// Writes and reads plain records as JSON with their members in declaration order, through
// the reflection registry (register the record with WK_REGISTER(Record, void)).
#pragma once

#include <optional>
#include <string>

#include "Engine/Reflect/Registry.h"

namespace JsonRecord {

// {"member": value, ...} in registration order; numbers as JSON numbers.
std::string Write(const TypeInfo* type, const void* record);
// Fills `record` from text. Fails (returns false with `error`) on malformed JSON, a number that
// does not fit its member, a missing or
// unknown member, or a member of the wrong kind; `record` is then left unchanged.
bool Read(const TypeInfo* type, const std::string& text, void* record, std::string* error);

template <class T>
std::string ToJson(const T& record) {
  return Write(Registry::Get().Of<T>(), &record);
}
template <class T>
std::optional<T> FromJson(const std::string& text, std::string* error = nullptr) {
  T value{};
  if (!Read(Registry::Get().Of<T>(), text, &value, error)) return std::nullopt;
  return value;
}

}  // namespace JsonRecord
