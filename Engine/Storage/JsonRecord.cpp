// JSON record serializer over the reflection registry.
#include "Engine/Storage/JsonRecord.h"

namespace {

// Turns a field error into a plain failure of Read.
class RecordContext : public LoadContext {
 public:
  // Puts the field path, if there is one, before the message; Read catches the exception and
  // returns its text as the error.
  [[noreturn]] void Fail(const std::string& what) override {
    const std::string f = FieldPath();
    throw std::runtime_error(f.empty() ? what : f + ": " + what);
  }
  void ResolveObject(const Json&, std::function<void(GameObject*)>) override {
    Fail("records hold no references");
  }
  void ResolveComponent(const Json&, const char*, std::function<bool(Component*)>,
                        std::function<void(Component*)>) override {
    Fail("records hold no references");
  }
  Asset* LoadAsset(const Json&) override {
    Fail("records hold no references");
    return nullptr;
  }
};

bool CheckShape(const TypeInfo* type, const Json& v, std::string* error, const std::string& where);

// The stored text must have exactly the members the record writes, at every depth, and
// every number must read back as itself.
bool SameShape(const Json& stored, const Json& written, const std::string& where, std::string* error) {
  // Prefixes the position reached by the recursion, as in "items[2].pos: missing", and returns
  // false so that callers can return its result directly.
  auto fail = [&](const std::string& what) {
    if (error) *error = (where.empty() ? "" : where + ": ") + what;
    return false;
  };
  if (written.is_object()) {
    if (!stored.is_object()) return fail("expected an object");
    // This pass finds missing members and descends into the present ones; the pass after it finds
    // members that only the stored text has.
    for (auto it = written.begin(); it != written.end(); ++it) {
      if (!stored.contains(it.key())) return fail(it.key() + ": missing");
      if (!SameShape(stored[it.key()], it.value(), where.empty() ? it.key() : where + "." + it.key(), error))
        return false;
    }
    for (auto it = stored.begin(); it != stored.end(); ++it)
      if (!written.contains(it.key())) return fail(it.key() + ": unknown member");
  } else if (written.is_array()) {
    if (!stored.is_array() || stored.size() != written.size()) return fail("expected an array");
    for (size_t i = 0; i < written.size(); ++i)
      if (!SameShape(stored[i], written[i], where + "[" + std::to_string(i) + "]", error)) return false;
  } else if (written.is_number() && stored != written) {
    // A number that does not fit its member (an int past 32 bits) would be read as another one.
    return fail(stored.dump() + " does not fit its member");
  }
  return true;
}

}  // namespace

namespace JsonRecord {

std::string Write(const TypeInfo* type, const void* record) {
  return reflect_detail::SaveRecord(type, record).dump();
}

// Parses the text, checks the top-level members, loads the record, then saves it again and
// compares the result with the document. That round trip finds what loading may let through, such
// as unknown members or a number changed by its member's type.
bool Read(const TypeInfo* type, const std::string& text, void* record, std::string* error) {
  if (!type) {
    if (error) *error = "record type is not registered";
    return false;
  }
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  // Runs before loading, so a missing top-level member is reported before any field is filled.
  if (!CheckShape(type, doc, error, "")) return false;
  RecordContext ctx;
  try {
    reflect_detail::LoadRecord(type, record, doc, ctx);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  // The document is the stored side and the fresh save the written side, so the record's own
  // output decides which members are expected.
  return SameShape(doc, reflect_detail::SaveRecord(type, record), "", error);
}

}  // namespace JsonRecord

namespace {

// Looks only at whether the top-level names are present; kinds, nested members and unknown names
// are left to the later steps.
bool CheckShape(const TypeInfo* type, const Json& v, std::string* error, const std::string& where) {
  if (!v.is_object()) {
    if (error) *error = (where.empty() ? "" : where + ": ") + "expected an object";
    return false;
  }
  bool ok = true;
  type->ForEachField([&](const FieldInfo& f) {
    // Testing ok first keeps the error on the first missing field, since the walk goes on over the
    // rest.
    if (ok && !v.contains(f.name)) {
      if (error) *error = (where.empty() ? "" : where + ".") + f.name + ": missing";
      ok = false;
    }
  });
  return ok;
}

}  // namespace
