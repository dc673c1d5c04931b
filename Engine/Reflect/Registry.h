// The reflection registry: every component, settings asset and authored record registers its
// game name, base type, serialised fields and the operations data may call by name.
// It serves loading from JSON, Instantiate copying, calls by name and load-time validation.
//
// Registration sits next to the class, in its .cpp:
//
//   WK_REGISTER(Timer_Update, Component) {
//     t.Field("_Timer", &Timer_Update::_Timer);
//     t.Operation("StopTimer", &Timer_Update::StopTimer);
//   }
//
// Field kinds: bool, integers, float, double, string, Vec2/Vec3/Vec4, Quat (Euler degrees),
// Color, registered enums (by name or number), std::vector of any kind, registered records,
// GameObject* / Transform* / component pointers ({"ref": "id"} or {"ref": "id#Type"}), template
// references ({"prefab": "Prefabs/X.prefab.json"}), asset pointers ({"asset": "Assets/X.asset.json"})
// and ActionList (authored lists of calls).
//
// A field may carry the range the game can use, checked on every authored value (for a list,
// on each number), and a reference may be required:
//
//   t.Field("Regrow_Time", &Prop_Data_ScriptableObject::Regrow_Time).Above(0);  // > 0
//   t.Field("_PerHit", &Fiber_Prop_Handler::_PerHit).Min(1);                      // >= 1
//   t.Field("Prefab", &Pooling_Objects_Manager::Prefab).Required();               // must be set
//
// Integers must fit their field, floats must be finite and fit theirs, enum numbers must be
// one of the enum's values.
//
// What no single field range can say (a list that must not be empty, numbers written as text)
// is a check on the whole loaded object; it names the field it refuses through the context:
//
//   t.Check([](const UpgradeScriptableObject& u, LoadContext& ctx) {
//     if (u.prices.empty()) { ctx.PushField("prices"); ctx.Fail("needs at least one price"); }
//   });
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Reflect/Asset.h"
#include "Engine/Reflect/Json.h"

class LoadContext;
struct CopyContext;

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const Json& value, LoadContext& ctx)> load;
  std::function<void(void* dst, const void* src, const CopyContext& ctx)> copy;
  std::function<Json(const void* obj)> save;  // value kinds only; references save as null

  // Authored range of a number field, or of every number of a list (Min/Above/Max/Range).
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minOpen = false;  // the value must be greater than `min`, not equal to it
  bool hasRange = false;
  // The numbers the field holds (number kinds only), for the range check.
  std::function<void(const void* obj, const std::function<void(double, size_t)>& each)> numbers;
  // A reference the content must set (Required); `isSet` exists for reference kinds only.
  bool required = false;
  std::function<bool(const void* obj)> isSet;
};

struct Operation {
  std::string name;
  std::function<void(Component*)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index typeId{typeid(void)};
  std::type_index baseTypeId{typeid(void)};
  std::vector<FieldInfo> fields;  // this class's own fields, in registration order
  std::vector<std::unique_ptr<Operation>> operations;
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<Asset>()> makeAsset;
  // Whole-object checks run once the object's fields are loaded (Check); they fail through
  // the context.
  std::vector<std::function<void(const void* obj, LoadContext& ctx)>> checks;
  uint32_t hooks = 0;
  bool isComponent = false;
  bool isAsset = false;

  const TypeInfo* base() const;
  bool IsA(const TypeInfo* other) const;
  // Searches this class, then its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const Operation* FindOperation(std::string_view op) const;
  // Base fields first, then this class's.
  void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
};

class Registry {
 public:
  static Registry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindByTypeId(std::type_index id) const;
  template <class T>
  const TypeInfo* Of() const {
    return FindByTypeId(std::type_index(typeid(T)));
  }
  TypeInfo& Add(std::string name, std::type_index id, std::type_index base);
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  // Enums: name <-> value tables, keyed by the enum's type.
  void AddEnum(std::type_index id, std::vector<std::pair<std::string, int>> names);
  const std::vector<std::pair<std::string, int>>* EnumNames(std::type_index id) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
};

// Reports and resolves what a field value names; implemented by the content loader and by
// tests. Fail() throws a ContentError naming the file, the object id and the field.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  // {"ref": "id"} or {"prefab": "path"}; `set` runs once every object of the file exists.
  virtual void ResolveObject(const Json& v, std::function<void(GameObject*)> set) = 0;
  // {"ref": "id#Type"} or {"ref": "id"} (first component that `accept`s).
  virtual void ResolveComponent(const Json& v, const char* wantedType, std::function<bool(Component*)> accept,
                                std::function<void(Component*)> set) = 0;
  // {"asset": "path"}: loaded once and shared.
  virtual Asset* LoadAsset(const Json& v) = 0;
  void PushField(std::string f) { fieldPath_.push_back(std::move(f)); }
  void PopField() { fieldPath_.pop_back(); }
  std::string FieldPath() const;

 private:
  std::vector<std::string> fieldPath_;
};

// Maps the objects and components of a template tree to their copies (Instantiate).
struct CopyContext {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* Map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* Map(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// An authored list of calls: each entry calls a named operation of a component, or sets an
// object's active flag ({"object": {"ref": "id"}, "call": "SetActive", "value": false}).
struct ActionEntry {
  Component* component = nullptr;
  GameObject* object = nullptr;
  std::string call;
  bool value = false;
  const Operation* op = nullptr;
};
struct ActionList {
  std::vector<ActionEntry> entries;
  void Invoke() const;
  bool empty() const { return entries.empty(); }
};

// --- Field codecs ------------------------------------------------------------------------

namespace reflect_detail {

// A registration block that misuses the builder: reported at start-up, then abort.
[[noreturn]] void RegistrationFault(const std::string& type, const std::string& field, const char* what);
// Loads one authored field value and checks it against the field's range.
void LoadField(const FieldInfo& f, void* obj, const Json& v, LoadContext& ctx);
// Fails on the first required reference of `t` (and its bases) that `obj` leaves unset, then
// runs the whole-object checks of `t` and its bases.
void CheckRequired(const TypeInfo* t, const void* obj, LoadContext& ctx);
void LoadRecord(const TypeInfo* t, void* obj, const Json& v, LoadContext& ctx);
void CopyRecord(const TypeInfo* t, void* dst, const void* src, const CopyContext& ctx);
const TypeInfo* RecordType(std::type_index id, LoadContext* ctx);
void LoadActionList(ActionList& list, const Json& v, LoadContext& ctx);

template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// A JSON number as F; one that is not finite or does not fit F (1e39 for a float) fails.
template <class F>
F FiniteNumber(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
    ctx.Fail(std::isfinite(d) ? "number " + v.dump() + " is out of range"
                              : std::string("number is out of range"));
  return static_cast<F>(d);
}

template <class F>
void Load(F& field, const Json& v, LoadContext& ctx) {
  if constexpr (std::is_same_v<F, bool>) {
    if (!v.is_boolean()) ctx.Fail("expected true or false");
    field = v.get<bool>();
  } else if constexpr (std::is_enum_v<F>) {
    const auto* names = Registry::Get().EnumNames(std::type_index(typeid(F)));
    if (v.is_number_integer()) {
      // A number must be one of the enum's authored values.
      const bool fits = v.is_number_unsigned() ? std::in_range<int>(v.get<uint64_t>())
                                               : std::in_range<int>(v.get<int64_t>());
      const int n = fits ? v.get<int>() : 0;
      bool known = fits && !names;
      if (fits && names)
        for (const auto& [name, val] : *names) known = known || val == n;
      if (!known) ctx.Fail("enum number " + v.dump() + " is not one of its values");
      field = static_cast<F>(n);
    } else if (v.is_string() && names) {
      for (const auto& [n, val] : *names)
        if (n == v.get<std::string>()) {
          field = static_cast<F>(val);
          return;
        }
      ctx.Fail("unknown value \"" + v.get<std::string>() + "\"");
    } else {
      ctx.Fail("expected an enum name or number");
    }
  } else if constexpr (std::is_integral_v<F>) {
    if (!v.is_number_integer()) ctx.Fail("expected an integer");
    const bool fits =
        v.is_number_unsigned() ? std::in_range<F>(v.get<uint64_t>()) : std::in_range<F>(v.get<int64_t>());
    if (!fits)
      ctx.Fail("integer " + v.dump() + " does not fit the field (" +
               std::to_string(std::numeric_limits<F>::min()) + " to " +
               std::to_string(std::numeric_limits<F>::max()) + ")");
    field = v.get<F>();
  } else if constexpr (std::is_floating_point_v<F>) {
    field = FiniteNumber<F>(v, ctx);
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!v.is_string()) ctx.Fail("expected a string");
    field = v.get<std::string>();
  } else if constexpr (std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> || std::is_same_v<F, Vec4>) {
    constexpr int n = F::length();
    if (!v.is_array() || static_cast<int>(v.size()) != n)
      ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
      if (!v[static_cast<size_t>(i)].is_number()) ctx.Fail("expected numbers");
      field[i] = FiniteNumber<float>(v[static_cast<size_t>(i)], ctx);
    }
  } else if constexpr (std::is_same_v<F, Quat>) {
    Vec3 e;
    Load(e, v, ctx);
    field = Math::Euler(e);
  } else if constexpr (std::is_same_v<F, Color>) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
          s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
      try {
        field = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
      } catch (...) {
        ctx.Fail("expected a colour \"#rrggbb\"");
      }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      for (const auto& x : v)
        if (!x.is_number()) ctx.Fail("expected colour numbers");
      field = Color(FiniteNumber<float>(v[0], ctx), FiniteNumber<float>(v[1], ctx),
                    FiniteNumber<float>(v[2], ctx), v.size() == 4 ? FiniteNumber<float>(v[3], ctx) : 1.0f);
    } else {
      ctx.Fail("expected a colour");
    }
  } else if constexpr (std::is_same_v<F, ActionList>) {
    LoadActionList(field, v, ctx);
  } else if constexpr (IsVector<F>::value) {
    if (!v.is_array()) ctx.Fail("expected an array");
    field.clear();
    field.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.PushField("[" + std::to_string(i) + "]");
      Load(field[i], v[i], ctx);
      ctx.PopField();
    }
  } else if constexpr (std::is_pointer_v<F>) {
    using T = std::remove_cv_t<std::remove_pointer_t<F>>;
    if (v.is_null()) {
      field = nullptr;
    } else if constexpr (std::is_same_v<T, GameObject>) {
      ctx.ResolveObject(v, [&field](GameObject* o) { field = o; });
    } else if constexpr (std::is_same_v<T, Transform>) {
      ctx.ResolveObject(v, [&field](GameObject* o) { field = o ? o->transform() : nullptr; });
    } else if constexpr (std::is_base_of_v<Component, T>) {
      ctx.ResolveComponent(
          v, typeid(T).name(), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
          [&field](Component* c) { field = dynamic_cast<T*>(c); });
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      Asset* a = ctx.LoadAsset(v);
      T* typed = dynamic_cast<T*>(a);
      if (a && !typed) ctx.Fail("asset \"" + a->assetPath() + "\" is of the wrong kind");
      field = typed;
    } else {
      static_assert(sizeof(T) == 0, "unsupported pointer field kind");
    }
  } else if constexpr (std::is_class_v<F>) {
    LoadRecord(RecordType(std::type_index(typeid(F)), &ctx), &field, v, ctx);
  } else {
    static_assert(sizeof(F) == 0, "unsupported field kind");
  }
}

template <class F>
void Copy(F& dst, const F& src, const CopyContext& ctx) {
  if constexpr (std::is_pointer_v<F>) {
    using T = std::remove_cv_t<std::remove_pointer_t<F>>;
    if constexpr (std::is_same_v<T, GameObject>) {
      dst = ctx.Map(src);
    } else if constexpr (std::is_same_v<T, Transform>) {
      dst = src ? ctx.Map(src->gameObject())->transform() : nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      dst = src ? static_cast<T*>(ctx.Map(static_cast<Component*>(src))) : nullptr;
    } else {
      dst = src;
    }
  } else if constexpr (std::is_same_v<F, ActionList>) {
    dst = src;
    for (auto& e : dst.entries) {
      if (e.component) e.component = ctx.Map(e.component);
      if (e.object) e.object = ctx.Map(e.object);
    }
  } else if constexpr (IsVector<F>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
      if constexpr (std::is_same_v<typename F::value_type, bool>) {
        dst[i] = static_cast<bool>(src[i]);
      } else {
        Copy(dst[i], src[i], ctx);
      }
    }
  } else if constexpr (std::is_class_v<F> && !std::is_same_v<F, std::string> && !std::is_same_v<F, Vec2> &&
                       !std::is_same_v<F, Vec3> && !std::is_same_v<F, Vec4> && !std::is_same_v<F, Quat> &&
                       !std::is_same_v<F, Color>) {
    dst = src;  // then remap the references inside the record
    CopyRecord(RecordType(std::type_index(typeid(F)), nullptr), &dst, &src, ctx);
  } else {
    dst = src;
  }
}

Json SaveRecord(const TypeInfo* t, const void* obj);

template <class F>
Json Save(const F& field) {
  if constexpr (std::is_same_v<F, bool> || std::is_integral_v<F> || std::is_floating_point_v<F> ||
                std::is_same_v<F, std::string>) {
    return Json(field);
  } else if constexpr (std::is_enum_v<F>) {
    return Json(static_cast<int>(field));
  } else if constexpr (std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> || std::is_same_v<F, Vec4>) {
    Json a = Json::array();
    for (int i = 0; i < F::length(); ++i) a.push_back(field[i]);
    return a;
  } else if constexpr (std::is_same_v<F, Color>) {
    return Json::array({field.r, field.g, field.b, field.a});
  } else if constexpr (IsVector<F>::value) {
    Json a = Json::array();
    for (const auto& e : field) {
      if constexpr (std::is_same_v<typename F::value_type, bool>) {
        a.push_back(static_cast<bool>(e));
      } else {
        a.push_back(Save(e));
      }
    }
    return a;
  } else if constexpr (std::is_pointer_v<F> || std::is_same_v<F, Quat> || std::is_same_v<F, ActionList>) {
    return Json();
  } else if constexpr (std::is_class_v<F>) {
    return SaveRecord(RecordType(std::type_index(typeid(F)), nullptr), &field);
  } else {
    return Json();
  }
}

}  // namespace reflect_detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class Owner>
  TypeBuilder& Field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f;
    f.name = name;
    f.load = [member](void* obj, const Json& v, LoadContext& ctx) {
      reflect_detail::Load(static_cast<T*>(obj)->*member, v, ctx);
    };
    f.copy = [member](void* dst, const void* src, const CopyContext& ctx) {
      reflect_detail::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
    };
    f.save = [member](const void* obj) { return reflect_detail::Save(static_cast<const T*>(obj)->*member); };
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
      f.numbers = [member](const void* obj, const std::function<void(double, size_t)>& each) {
        each(static_cast<double>(static_cast<const T*>(obj)->*member), SIZE_MAX);
      };
    } else if constexpr (reflect_detail::IsVector<F>::value) {
      using E = typename F::value_type;
      if constexpr (std::is_arithmetic_v<E> && !std::is_same_v<E, bool>)
        f.numbers = [member](const void* obj, const std::function<void(double, size_t)>& each) {
          const F& list = static_cast<const T*>(obj)->*member;
          for (size_t i = 0; i < list.size(); ++i) each(static_cast<double>(list[i]), i);
        };
    } else if constexpr (std::is_pointer_v<F>) {
      f.isSet = [member](const void* obj) { return static_cast<const T*>(obj)->*member != nullptr; };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The authored range of the field registered just before (a number or a list of numbers):
  //   t.Field("Regrow_Time", &P::Regrow_Time).Above(0);   t.Field("_Radius", &X::_Radius).Min(0);
  TypeBuilder& Min(double v) { return Bound(v, false, Last().max); }
  TypeBuilder& Above(double v) { return Bound(v, true, Last().max); }
  TypeBuilder& Max(double v) { return Bound(Last().min, Last().minOpen, v); }
  TypeBuilder& Range(double lo, double hi) { return Bound(lo, false, hi); }
  // The reference registered just before must be set by the content (checked at load).
  TypeBuilder& Required() {
    if (!Last().isSet) RegistrationFault("Required() needs a reference field");
    Last().required = true;
    return *this;
  }

  // A check of the whole loaded object: `fn(const T&, LoadContext&)` fails through the context.
  template <class Fn>
  TypeBuilder& Check(Fn fn) {
    info_.checks.push_back([fn](const void* obj, LoadContext& ctx) { fn(*static_cast<const T*>(obj), ctx); });
    return *this;
  }

  template <class Owner>
  TypeBuilder& Operation(const char* name, void (Owner::*fn)()) {
    auto op = std::make_unique<::Operation>();
    op->name = name;
    op->call = [fn](Component* c) { (static_cast<T*>(c)->*fn)(); };
    info_.operations.push_back(std::move(op));
    return *this;
  }

 private:
  FieldInfo& Last() {
    if (info_.fields.empty()) RegistrationFault("a range or Required() must follow a Field()");
    return info_.fields.back();
  }
  TypeBuilder& Bound(double lo, bool loOpen, double hi) {
    FieldInfo& f = Last();
    if (!f.numbers) RegistrationFault("a range needs a number field");
    f.min = lo;
    f.minOpen = loOpen;
    f.max = hi;
    f.hasRange = true;
    return *this;
  }
  [[noreturn]] void RegistrationFault(const char* what) {
    reflect_detail::RegistrationFault(info_.name, info_.fields.empty() ? "" : info_.fields.back().name, what);
  }
  TypeInfo& info_;
};

template <class T, class Base>
struct Registrar {
  Registrar(const char* name, void (*body)(TypeBuilder<T>&)) {
    TypeInfo& info = Registry::Get().Add(name, std::type_index(typeid(T)), std::type_index(typeid(Base)));
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent = true;
      info.hooks = HookMaskOf<T>();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      info.isAsset = true;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.makeAsset = [] { return std::unique_ptr<Asset>(new T()); };
    }
    TypeBuilder<T> builder(info);
    if (body) body(builder);
  }
};

template <class E>
struct EnumRegistrar {
  EnumRegistrar(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, int>> list;
    for (const auto& [n, v] : names) list.emplace_back(n, static_cast<int>(v));
    Registry::Get().AddEnum(std::type_index(typeid(E)), std::move(list));
  }
};

#define WK_CONCAT_INNER(a, b) a##b
#define WK_CONCAT(a, b) WK_CONCAT_INNER(a, b)

// Registers class `Type` (derived from `Base`; use `void` for a plain record) with its fields.
#define WK_REGISTER(Type, Base)                                                      \
  static void WK_CONCAT(WkRegister_, Type)(TypeBuilder<Type> & t);                   \
  [[maybe_unused]] static const Registrar<Type, Base> WK_CONCAT(wkRegistrar_, Type)( \
      #Type, &WK_CONCAT(WkRegister_, Type));                                         \
  static void WK_CONCAT(WkRegister_, Type)([[maybe_unused]] TypeBuilder<Type> & t)

// Registers the names an enum is authored with: WK_ENUM(Ease, {{"Linear", Ease::Linear}, ...}).
#define WK_ENUM(Type, ...) \
  [[maybe_unused]] static const EnumRegistrar<Type> WK_CONCAT(wkEnum_, __LINE__)(__VA_ARGS__)
