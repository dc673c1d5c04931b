// Registry storage, record loading and authored call lists.
#include "Engine/Reflect/Registry.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Log.h"

// Holds the process-wide tables of registered types and enums, and walks them to load, check, copy
// and save objects and to call operations by name. Loading goes from LoadRecord through LoadField
// to the field's own load closure, which returns to LoadRecord for a nested record. The
// LoadContext passed along carries the field path, so a name is pushed before anything that may
// fail and popped after success. Get builds the registry on first use, so registrars that run
// during static initialisation can rely on it in any order.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

// The maps hold raw pointers into heap objects owned by types_, so growth of that vector leaves
// them valid. Adding a name or type again redirects its lookup to the newer entry; the older one
// stays in types_.
TypeInfo& Registry::Add(std::string name, std::type_index id, std::type_index base) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->typeId = id;
  info->baseTypeId = base;
  TypeInfo* raw = info.get();
  byName_[raw->name] = raw;
  byType_[id] = raw;
  types_.push_back(std::move(info));
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByTypeId(std::type_index id) const {
  auto it = byType_.find(id);
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::AddEnum(std::type_index id, std::vector<std::pair<std::string, int>> names) {
  enums_[id] = std::move(names);
}

const std::vector<std::pair<std::string, int>>* Registry::EnumNames(std::type_index id) const {
  auto it = enums_.find(id);
  return it == enums_.end() ? nullptr : &it->second;
}

// Null for a base of void or one that is not registered, which is what ends the base walks below.
const TypeInfo* TypeInfo::base() const {
  return Registry::Get().FindByTypeId(baseTypeId);
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

// A field of the derived class hides a base field of the same name. The result points into the
// fields vector, so it is valid only while no field is added.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& o : t->operations)
      if (o->name == op) return o.get();
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
  if (const TypeInfo* b = base()) b->ForEachField(f);
  for (const auto& field : fields) f(field);
}

std::string LoadContext::FieldPath() const {
  std::string s;
  for (const auto& f : fieldPath_) {
    // An index joins without a dot: "prices", "[2]", "cost" gives prices[2].cost.
    if (!s.empty() && f[0] != '[') s += '.';
    s += f;
  }
  return s;
}

void ActionList::Invoke() const {
  for (const ActionEntry& e : entries) {
    // An entry whose target resolved to null has no op and is skipped.
    if (e.op && e.component) {
      e.op->call(e.component);
    } else if (e.object && e.call == "SetActive") {
      e.object->SetActive(e.value);
    }
  }
}

namespace reflect_detail {

// With a context an unregistered type fails the load; without one the caller gets null, which
// SaveRecord and CopyRecord accept.
const TypeInfo* RecordType(std::type_index id, LoadContext* ctx) {
  const TypeInfo* t = Registry::Get().FindByTypeId(id);
  if (!t && ctx) ctx->Fail(std::string("record type is not registered: ") + id.name());
  return t;
}

void RegistrationFault(const std::string& type, const std::string& field, const char* what) {
  std::fprintf(stderr, "registration of %s (after field '%s'): %s\n", type.c_str(), field.c_str(), what);
  std::abort();
}

namespace {

std::string Number(double d) {
  // Whole bounds are written out (a cap of 9007199254740992 must not read as 9.0072e+15).
  char text[32];
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 9007199254740992.0)
    std::snprintf(text, sizeof text, "%.0f", d);
  else
    std::snprintf(text, sizeof text, "%g", d);
  return text;
}

}  // namespace

void LoadField(const FieldInfo& f, void* obj, const Json& v, LoadContext& ctx) {
  // The value is stored first and the range is then read back from the object, so a refused value
  // has already been written when Fail throws.
  f.load(obj, v, ctx);
  if (!f.hasRange) return;
  f.numbers(obj, [&](double x, size_t index) {
    // With Above(0), a value of 0 gives !(0 > 0) and is refused, while Min(0) accepts it. The
    // negated comparisons also refuse NaN.
    const bool tooLow = f.minOpen ? !(x > f.min) : !(x >= f.min);
    const bool tooHigh = !(x <= f.max);
    if (!tooLow && !tooHigh) return;
    // SIZE_MAX marks a single number; any other index names the list element in the error. No pop
    // is needed because Fail never returns.
    if (index != SIZE_MAX) ctx.PushField("[" + std::to_string(index) + "]");
    if (tooLow)
      ctx.Fail(std::string("must be ") + (f.minOpen ? "greater than " : "at least ") + Number(f.min) +
               " (is " + Number(x) + ")");
    ctx.Fail("must be at most " + Number(f.max) + " (is " + Number(x) + ")");
  });
}

// Call this after the deferred references are resolved, or authored ones still read as null.
// Required fields of the whole base chain come first, so the checks can count on those references.
void CheckRequired(const TypeInfo* t, const void* obj, LoadContext& ctx) {
  for (const TypeInfo* type = t; type; type = type->base())
    for (const FieldInfo& f : type->fields)
      if (f.required && !f.isSet(obj)) {
        ctx.PushField(f.name);
        ctx.Fail("must be set");
      }
  for (const TypeInfo* type = t; type; type = type->base())
    for (const auto& check : type->checks) check(obj, ctx);
}

// Keys drive the loop, so a field missing from the JSON keeps the value the object already had.
// `t` must not be null.
void LoadRecord(const TypeInfo* t, void* obj, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected an object of kind " + t->name);
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = t->FindField(it.key());
    ctx.PushField(it.key());
    if (!f) ctx.Fail("unknown field of " + t->name);
    LoadField(*f, obj, it.value(), ctx);
    ctx.PopField();
  }
}

Json SaveRecord(const TypeInfo* t, const void* obj) {
  Json o = Json::object();
  // Bases are visited first, so a derived field with the same name overwrites the base's value.
  if (t) t->ForEachField([&](const FieldInfo& f) { o[f.name] = f.save(obj); });
  return o;
}

void CopyRecord(const TypeInfo* t, void* dst, const void* src, const CopyContext& ctx) {
  if (!t) return;
  t->ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
}

void LoadActionList(ActionList& list, const Json& v, LoadContext& ctx) {
  if (!v.is_array()) ctx.Fail("expected an array of calls");
  list.entries.clear();
  // Sized once up front because the callbacks below keep pointers to entries; the list must not be
  // resized before they have run.
  list.entries.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Json& e = v[i];
    ctx.PushField("[" + std::to_string(i) + "]");
    if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
      ctx.Fail("expected {\"target\": ..., \"call\": \"Operation\"}");
    ActionEntry* entry = &list.entries[i];
    entry->call = e["call"].get<std::string>();
    if (e.contains("object")) {
      if (entry->call != "SetActive") ctx.Fail("objects only take the call \"SetActive\"");
      if (!e.contains("value") || !e["value"].is_boolean())
        ctx.Fail("SetActive needs \"value\": true or false");
      entry->value = e["value"].get<bool>();
      ctx.ResolveObject(e["object"], [entry](GameObject* o) { entry->object = o; });
    } else if (e.contains("target")) {
      std::string call = entry->call;
      LoadContext* c = &ctx;
      // The path is saved as text because the callback may run after this entry's path has been
      // popped.
      std::string where = ctx.FieldPath();
      ctx.ResolveComponent(
          e["target"], "Component", [](Component*) { return true; },
          [entry, call, c, where](Component* comp) {
            entry->component = comp;
            // The lookup starts at the component's own type, so inherited operations are found
            // too.
            entry->op = comp && comp->type() ? comp->type()->FindOperation(call) : nullptr;
            if (comp && !entry->op) {
              c->PushField(where);
              c->Fail("component has no operation \"" + call + "\"");
            }
          });
    } else {
      ctx.Fail("a call needs a \"target\" component or an \"object\"");
    }
    ctx.PopField();
  }
}

}  // namespace reflect_detail
