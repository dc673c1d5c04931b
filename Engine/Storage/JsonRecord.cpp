// JSON record serializer over the reflection registry.
#include "Engine/Storage/JsonRecord.h"

namespace {

// Turns a field error into a plain failure of Read.
class RecordContext : public LoadContext {
 public:
  [[noreturn]] void Fail(const std::string& what) override {
    const std::string f = FieldPath();
    throw std::runtime_error(f.empty() ? what : f + ": " + what);
  }
  void ResolveObject(const Json&, std::function<void(GameObject*)>) override { Fail("records hold no references"); }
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

}  // namespace

namespace JsonRecord {

std::string Write(const TypeInfo* type, const void* record) {
  return reflect_detail::SaveRecord(type, record).dump();
}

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
  if (!CheckShape(type, doc, error, "")) return false;
  RecordContext ctx;
  try {
    reflect_detail::LoadRecord(type, record, doc, ctx);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace JsonRecord

namespace {

bool CheckShape(const TypeInfo* type, const Json& v, std::string* error, const std::string& where) {
  if (!v.is_object()) {
    if (error) *error = (where.empty() ? "" : where + ": ") + "expected an object";
    return false;
  }
  bool ok = true;
  type->ForEachField([&](const FieldInfo& f) {
    if (ok && !v.contains(f.name)) {
      if (error) *error = (where.empty() ? "" : where + ".") + f.name + ": missing";
      ok = false;
    }
  });
  return ok;
}

}  // namespace
