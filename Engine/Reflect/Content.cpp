// Strict loader of scenes, prefabs and assets, and Instantiate.
#include "Engine/Reflect/Content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "Engine/Core/Log.h"

namespace {

// Turns JSON text into scenes, prefab templates and shared assets, and copies object trees.
// StrictJsonBuilder parses the text; BuildObject then walks the document and creates objects,
// while a FileContext tracks the place for error messages and collects references by id.
// ResolveAll settles those references once all ids of the file are known, and only then does
// World::FinishBuild complete a scene's objects. Assets and prefabs are loaded by path on demand
// and cached in AssetDatabase, so one load can start others. Faults in the content are thrown as
// ContentError.
std::vector<AssetDatabase::ContentCheck>& ContentCheckTable() {
  static std::vector<AssetDatabase::ContentCheck> checks;
  return checks;
}

// Keyed by path suffix. LoadAsset walks the table in key order and stops at the first suffix that
// fits, so if two registered suffixes match a path, the one that sorts first wins.
std::map<std::string, AssetDatabase::Loader>& LoaderTable() {
  static std::map<std::string, AssetDatabase::Loader> table;
  return table;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Bounds that keep every recursive walk over content shallow; real content stays far below.
constexpr size_t kMaxJsonDepth = 128;
// A level of children costs two JSON levels, the object and its array. In a scene, 48 nested
// objects take 48 + 47 levels plus 2 for the scene itself, 97 of the 128, which leaves room for
// component fields.
constexpr int kMaxObjectDepth = 48;

// One step of a path into a JSON document: a member key or an array index.
struct JsonStep {
  std::string key;
  size_t index = 0;
  bool isKey = true;
};

// Names the place a path leads to the way load errors do: the innermost object with an
// "id", then the field path below it, a component written as its "type".
std::string Locate(const std::string& file, const Json& root, const std::vector<JsonStep>& path) {
  std::string objectId;
  std::vector<std::string> field;
  const Json* node = &root;
  if (node->is_object() && node->contains("id") && (*node)["id"].is_string())
    objectId = (*node)["id"].get<std::string>();
  for (size_t i = 0; i < path.size(); ++i) {
    const JsonStep& step = path[i];
    // Stays null once the path leaves the document, as it does for a value that was refused before
    // it was inserted. The remaining steps are then written as they stand.
    const Json* next = nullptr;
    if (step.isKey && node && node->is_object() && node->contains(step.key)) next = &(*node)[step.key];
    if (!step.isKey && node && node->is_array() && step.index < node->size()) next = &(*node)[step.index];
    if (next && next->is_object() && next->contains("id") && (*next)["id"].is_string()) {
      objectId = (*next)["id"].get<std::string>();
      field.clear();
    } else if (next && !step.isKey && next->is_object() && !field.empty() && field.back() == "components" &&
               next->contains("type") && (*next)["type"].is_string()) {
      field.back() = (*next)["type"].get<std::string>();
    } else {
      field.push_back(step.isKey ? step.key : "[" + std::to_string(step.index) + "]");
    }
    node = next;
  }
  std::string where = file;
  if (!objectId.empty()) where += ": object '" + objectId + "'";
  std::string f;
  for (const std::string& part : field) {
    // An index joins the part before it without a dot, as in "points[3].x".
    if (!f.empty() && part[0] != '[') f += '.';
    f += part;
  }
  if (!f.empty()) where += ": field '" + f + "'";
  return where;
}

// Builds the document like nlohmann's own parser, and also refuses what that parser lets
// through: a key written twice in one object (the last would silently win) and nesting deeper
// than kMaxJsonDepth; a number too large for a double is named with its place.
class StrictJsonBuilder : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Put(Json()); }
  bool boolean(bool v) override { return Put(Json(v)); }
  bool number_integer(number_integer_t v) override { return Put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
  bool string(string_t& v) override { return Put(Json(std::move(v))); }
  bool binary(binary_t&) override { return Stop("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& k) override {
    // The step is set even for a repeated key, so an error inside its value still names the right
    // place.
    path_.back() = JsonStep{k, 0, true};
    // Only the first repeated key is kept, and parsing goes on. The object's "id" or "type" may
    // come later in the text, and Locate needs them to name the place.
    if (!duplicate_ && open_.back()->contains(k)) {
      duplicate_ = true;
      duplicatePath_ = path_;
      duplicateKey_ = k;
    }
    key_ = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
    // The parser reports a number too large for a double through this same callback, told apart by
    // its exception type. Step() comes first because an array index is otherwise updated only when
    // a value is inserted.
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e)) {  // a number beyond a double
      Step();
      return Stop("number " + token + " is out of range");
    }
    parseError_ = e.what();
    return false;
  }

  // The document, or a ContentError naming the file and the place of the fault.
  Json Finish(const std::string& file) {
    // A syntax error or a stop ends the parse early and is reported ahead of a repeated key, which
    // by itself lets the document run to its end.
    if (!parseError_.empty()) throw ContentError(file + ": malformed JSON: " + parseError_);
    if (!error_.empty()) throw ContentError(Locate(file, root_, errorPath_) + ": " + error_);
    if (duplicate_)
      throw ContentError(Locate(file, root_, duplicatePath_) + ": duplicate key \"" + duplicateKey_ + "\"");
    return std::move(root_);
  }

 private:
  // The step to the value being added (an array's next index; an object's key is set by key()).
  void Step() {
    // Must run before the value is added: with two elements present, the size 2 is the index of
    // the third.
    if (!open_.empty() && open_.back()->is_array()) path_.back() = JsonStep{"", open_.back()->size(), false};
  }
  // Puts the value into the innermost open container, or makes it the root, and returns its
  // address in the tree. Adding to a container may move its earlier elements, but those are
  // already closed, so the pointers in open_ stay valid.
  Json* Insert(Json&& v) {
    Step();
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json* top = open_.back();
    if (top->is_array()) {
      top->push_back(std::move(v));
      return &top->back();
    }
    Json& slot = (*top)[key_];
    slot = std::move(v);
    return &slot;
  }
  bool Put(Json&& v) {
    Insert(std::move(v));
    return true;
  }
  bool Open(Json&& container) {
    // Checked before the container is inserted: 128 may be open at once and the next one is
    // refused.
    if (open_.size() >= kMaxJsonDepth) {
      Step();
      return Stop("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    open_.push_back(Insert(std::move(container)));
    path_.push_back(JsonStep{});
    return true;
  }
  // open_ and path_ grow and shrink together; path_.back() in key() and Step() relies on that.
  bool Close() {
    open_.pop_back();
    path_.pop_back();
    return true;
  }
  // The false return makes the parser give up. The path is copied now, while it still leads to the
  // fault.
  bool Stop(std::string what) {
    error_ = std::move(what);
    errorPath_ = path_;
    return false;
  }

  Json root_;
  std::vector<Json*> open_;     // the containers being filled, outermost first
  std::vector<JsonStep> path_;  // path_[i]: the step from open_[i] to what is being added
  std::string key_;
  std::string parseError_, error_, duplicateKey_;
  std::vector<JsonStep> errorPath_, duplicatePath_;
  bool duplicate_ = false;
};

}  // namespace

Json AssetDatabase::ParseJson(const std::string& text, const std::string& file) {
  StrictJsonBuilder builder;
  // The result of sax_parse can be ignored: whatever stops the parse leaves a message in the
  // builder, and Finish throws it.
  Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                  /*ignore_comments=*/true);
  return builder.Finish(file);
}

// One file being loaded: its ids, its deferred references and the context of error messages.
class FileContext : public LoadContext {
 public:
  FileContext(AssetDatabase& db, World* world, std::string file, bool isAsset)
      : db_(db), world_(world), file_(std::move(file)), isAsset_(isAsset) {}

  // Never returns, so callers go on as if the tested condition held. While ResolveAll runs, the
  // walk that pushed the field names is long over, and fieldOverride_ supplies the recorded path
  // instead.
  [[noreturn]] void Fail(const std::string& what) override {
    std::string msg = file_;
    if (!objectId_.empty()) msg += ": object '" + objectId_ + "'";
    const std::string field = fieldOverride_.empty() ? FieldPath() : fieldOverride_;
    if (!field.empty()) msg += ": field '" + field + "'";
    msg += ": " + what;
    throw ContentError(msg);
  }

  // A prefab reference is settled at once, since the prefab loads from its own file. A reference
  // by id is only recorded, because the object may stand further down in this file. With "#Type"
  // the object must also have such a component, though the object itself is what gets set.
  void ResolveObject(const Json& v, std::function<void(GameObject*)> set) override {
    if (v.is_object() && v.contains("prefab") && v["prefab"].is_string()) {
      auto [path, type] = SplitType(v["prefab"].get<std::string>());
      GameObject* t = Prefab(path);
      if (!type.empty() && !PickComponent(t, RefType(type), [](Component*) { return true; }))
        Fail("prefab \"" + path + "\" has no component " + type);
      set(t);
      return;
    }
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
      Fail("expected {\"ref\": \"<object id>\"} or {\"prefab\": \"<path>\"}");
    if (isAsset_) Fail("an asset cannot reference scene objects");
    auto [ref, type] = SplitType(v["ref"].get<std::string>());
    Fixup f;
    f.ref = ref;
    f.objectId = objectId_;
    f.field = FieldPath();
    f.type = type;
    // Looked up now rather than in ResolveAll, so an unknown type is reported while its field is
    // being read.
    f.want = type.empty() ? nullptr : RefType(type);
    f.setObject = [set](GameObject* o, Component*) { set(o); };
    fixups_.push_back(std::move(f));
  }

  // Works like ResolveObject but hands over a component: the first one that matches the "#Type",
  // if given, and that `accept` takes. `accept` stands for the type of the field being filled, so
  // a named type that does not suit the field is refused as well.
  void ResolveComponent(const Json& v, const char* wantedType, std::function<bool(Component*)> accept,
                        std::function<void(Component*)> set) override {
    if (v.is_object() && v.contains("prefab") && v["prefab"].is_string()) {
      auto [path, type] = SplitType(v["prefab"].get<std::string>());
      const TypeInfo* want = type.empty() ? nullptr : RefType(type);
      GameObject* t = Prefab(path);
      Component* c = PickComponent(t, want, accept);
      if (!c)
        Fail("prefab \"" + path + "\" has no component of the wanted kind (" +
             (type.empty() ? wantedType : type) + ")");
      set(c);
      return;
    }
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
      Fail("expected {\"ref\": \"<object id>#<Type>\"}");
    if (isAsset_) Fail("an asset cannot reference scene objects");
    auto [ref, type] = SplitType(v["ref"].get<std::string>());
    Fixup f;
    f.ref = ref;
    f.objectId = objectId_;
    f.field = FieldPath();
    f.accept = std::move(accept);
    f.type = type;
    f.want = type.empty() ? nullptr : RefType(type);
    f.setComponent = std::move(set);
    fixups_.push_back(std::move(f));
  }

  Asset* LoadAsset(const Json& v) override {
    if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
      Fail("expected {\"asset\": \"<path>\"}");
    // Each file on the way adds its own place in front, so the message leads from the file first
    // asked for down to the one at fault.
    try {
      return db_.LoadAsset(v["asset"].get<std::string>());
    } catch (const ContentError& e) {
      Fail(std::string("in the referenced asset: ") + e.what());
    }
    return nullptr;
  }

  // A prefab named by this file: a cycle back to a prefab still being built is reported here,
  // where it closes (an asset may point back: it gets the root being built); an error inside
  // the prefab is reported with this file's place in front.
  GameObject* Prefab(const std::string& path) {
    if (isAsset_)
      if (GameObject* root = db_.PrefabInProgress(path)) return root;
    const std::string cycle = db_.PrefabCycle(path);
    if (!cycle.empty()) Fail("prefab reference cycle: " + cycle);
    try {
      return db_.LoadPrefab(path);
    } catch (const ContentError& e) {
      Fail(std::string("in the referenced prefab: ") + e.what());
    }
    return nullptr;
  }

  // "<id or path>#<Type>" split at the '#'.
  std::pair<std::string, std::string> SplitType(const std::string& ref) {
    // "door#Mover" gives {"door", "Mover"} and "door" gives {"door", ""}. "door#" is an error,
    // since it would otherwise pass for a reference without a type.
    const size_t hash = ref.find('#');
    if (hash == std::string::npos) return {ref, ""};
    if (hash + 1 == ref.size()) Fail("\"" + ref + "\" names no component type after '#'");
    return {ref.substr(0, hash), ref.substr(hash + 1)};
  }

  // The component type a "#Type" names; anything else is an error, never a silent fallback.
  const TypeInfo* RefType(const std::string& type) {
    const TypeInfo* t = Registry::Get().Find(type);
    if (!t || !t->isComponent) Fail("unknown component type \"" + type + "\" in the reference");
    return t;
  }

  // Returns the first match in component order, so with several of a kind the earliest wins. A
  // null `want` leaves the choice to `accept`; a component without type information cannot match a
  // named type.
  static Component* PickComponent(GameObject* obj, const TypeInfo* want,
                                  const std::function<bool(Component*)>& accept) {
    if (!obj) return nullptr;
    for (const auto& c : obj->components()) {
      if (want && !(c->type() && c->type()->IsA(want))) continue;
      if (accept(c.get())) return c.get();
    }
    return nullptr;
  }

  // Runs every deferred reference against the ids of the file, then checks that every
  // reference the content must set is set.
  void ResolveAll() {
    for (auto& f : fixups_) {
      // Brings back the place where the reference was written, so Fail names that object and field
      // and not the last one read.
      objectId_ = f.objectId;
      fieldOverride_ = f.field;
      auto it = ids_.find(f.ref);
      if (it == ids_.end()) Fail("no object with id '" + f.ref + "'");
      if (f.setObject) {
        if (f.want && !PickComponent(it->second, f.want, [](Component*) { return true; }))
          Fail("object '" + f.ref + "' has no component " + f.type);
        f.setObject(it->second, nullptr);
      } else {
        Component* c = PickComponent(it->second, f.want, f.accept);
        if (!c)
          Fail("object '" + f.ref + "' has no component " + (f.type.empty() ? "of the wanted kind" : f.type));
        f.setComponent(c);
      }
    }
    fixups_.clear();
    // Must be empty before the checks below: Fail prefers it to the pushed field path and would
    // name the last reference instead.
    fieldOverride_.clear();
    // Walks order_ and not ids_, whose hash order is unspecified, so objects are checked in the
    // order they were recorded. Objects inside placed prefabs are listed too, which checks them
    // with their overrides applied.
    for (const auto& [id, obj] : order_) {
      objectId_ = id;
      for (const auto& c : obj->components()) {
        if (!c->type()) continue;
        PushField(c->type()->name);
        reflect_detail::CheckRequired(c->type(), c.get(), *this);
        PopField();
      }
    }
    objectId_.clear();
  }

  // Records an object under its id in the order of the file.
  void AddId(const std::string& id, GameObject* obj) {
    ids_[id] = obj;
    order_.emplace_back(id, obj);
  }

  void SetObjectId(const std::string& id) { objectId_ = id; }
  const std::string& objectId() const { return objectId_; }
  std::unordered_map<std::string, GameObject*>& ids() { return ids_; }
  // Root objects made so far, to drop them if the load fails.
  std::vector<GameObject*>& roots() { return roots_; }
  const std::string& file() const { return file_; }
  AssetDatabase& db() { return db_; }
  World* world() { return world_; }

 private:
  // One reference waiting for ResolveAll. Either setObject or setComponent is filled, and
  // ResolveAll tells the two kinds apart by setObject; `accept` belongs to the component kind. The
  // object id and field are copies, since the context has moved on by the time they are used.
  struct Fixup {
    std::string ref, objectId, field;
    std::function<void(GameObject*, Component*)> setObject;
    std::function<bool(Component*)> accept;
    std::string type;
    const TypeInfo* want = nullptr;  // the "#Type", when given
    std::function<void(Component*)> setComponent;
  };
  AssetDatabase& db_;
  World* world_;
  std::string file_;
  bool isAsset_;
  std::string objectId_;
  std::string fieldOverride_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<std::pair<std::string, GameObject*>> order_;
  std::vector<Fixup> fixups_;
  std::vector<GameObject*> roots_;
};

// --- Object trees ------------------------------------------------------------------------------

namespace {

const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"id",         "name",     "tag",      "layer",
                                             "active",     "position", "rotation", "scale",
                                             "components", "children", "prefab",   "overrides"};
  return keys;
}

// Fills only the fields that are written; the others keep the values the component already has,
// which lets overrides use this too. skipType is true for entries of "components", where "type"
// names the class, and false for overrides, where "type" is looked up like any other field.
void LoadComponentFields(FileContext& ctx, Component* c, const TypeInfo* type, const Json& fields,
                         bool skipType) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (skipType && it.key() == "type") continue;
    if (it.key() == "enabled") {
      ctx.PushField("enabled");
      if (!it.value().is_boolean()) ctx.Fail("expected true or false");
      c->SetEnabled(it.value().get<bool>());
      ctx.PopField();
      continue;
    }
    const FieldInfo* f = type->FindField(it.key());
    // Pushed before the test, so the message for an unknown field contains its name.
    ctx.PushField(it.key());
    if (!f) ctx.Fail("unknown field of " + type->name);
    reflect_detail::LoadField(*f, c, it.value(), ctx);
    ctx.PopField();
  }
}

// Touches only the keys that are present. That lets it serve a new object, a placed prefab that
// keeps the rest of its template's values, and a single override.
void ApplyCommon(FileContext& ctx, GameObject* obj, const Json& j) {
  auto vec = [&](const char* key, Vec3& out) {
    if (!j.contains(key)) return false;
    ctx.PushField(key);
    reflect_detail::Load(out, j[key], ctx);
    ctx.PopField();
    return true;
  };
  if (j.contains("name")) {
    ctx.PushField("name");
    if (!j["name"].is_string()) ctx.Fail("expected a string");
    obj->SetName(j["name"].get<std::string>());
    ctx.PopField();
  }
  if (j.contains("tag")) {
    ctx.PushField("tag");
    if (!j["tag"].is_string()) ctx.Fail("expected a string");
    obj->SetTag(j["tag"].get<std::string>());
    ctx.PopField();
  }
  if (j.contains("layer")) {
    ctx.PushField("layer");
    const Json& l = j["layer"];
    const AssetDatabase& db = ctx.db();
    if (l.is_number_integer()) {
      db.LayerFromName("Default");  // reads the table
      const int count = static_cast<int>(db.layerNames().size());
      // The range is tested before the conversion to int, which would cut off high bits:
      // 4294967296 would turn into 0 and pass for a valid layer.
      const bool fits = l.is_number_unsigned() ? std::in_range<int>(l.get<uint64_t>())
                                               : std::in_range<int>(l.get<int64_t>());
      if (!fits || l.get<int>() < 0 || l.get<int>() >= count)
        ctx.Fail("layer " + l.dump() + " is outside the layer table (0 to " + std::to_string(count - 1) +
                 ")");
      obj->SetLayer(l.get<int>());
    } else if (l.is_string()) {
      const int layer = db.LayerFromName(l.get<std::string>());
      // A missing table gets its own message with the full path, because the name itself may be
      // right.
      if (layer < 0 && !db.hasLayerTable())
        ctx.Fail("unknown layer \"" + l.get<std::string>() + "\": the layer table " +
                 db.FullPath("Layers.json") + " is missing");
      if (layer < 0) ctx.Fail("unknown layer \"" + l.get<std::string>() + "\" (not in Layers.json)");
      obj->SetLayer(layer);
    } else {
      ctx.Fail("expected a layer name or number");
    }
    ctx.PopField();
  }
  if (j.contains("active")) {
    ctx.PushField("active");
    if (!j["active"].is_boolean()) ctx.Fail("expected true or false");
    obj->SetActive(j["active"].get<bool>());
    ctx.PopField();
  }
  Vec3 v;
  if (vec("position", v)) obj->transform()->SetLocalPosition(v);
  if (vec("rotation", v)) obj->transform()->SetLocalEulerAngles(v);
  if (vec("scale", v)) obj->transform()->SetLocalScale(v);
}

GameObject* BuildObject(FileContext& ctx, const Json& j, Transform* parent, bool asTemplate,
                        const std::string& idPrefix, int depth = 0);

// `inner` maps the prefab's own ids to the placed copies. {"lid": {"active": false, "Mover":
// {"speed": 2}}} switches off the copy of "lid" and sets one field of its Mover. Keys that
// ApplyCommon knows are taken first; any other key must name a component type the object already
// has, since overrides cannot add components.
void ApplyOverrides(FileContext& ctx, const Json& overrides,
                    const std::unordered_map<std::string, GameObject*>& inner,
                    const std::string& prefabPath) {
  if (!overrides.is_object()) ctx.Fail("\"overrides\" must be an object of inner ids");
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    auto found = inner.find(it.key());
    ctx.PushField("overrides." + it.key());
    if (found == inner.end()) ctx.Fail("prefab \"" + prefabPath + "\" has no object with this id");
    GameObject* obj = found->second;
    const Json& o = it.value();
    if (!o.is_object()) ctx.Fail("expected an object");
    for (auto f = o.begin(); f != o.end(); ++f) {
      const std::string& key = f.key();
      if (key == "name" || key == "tag" || key == "layer" || key == "active" || key == "position" ||
          key == "rotation" || key == "scale") {
        // Wrapped as a document with one key, so an override goes through the same checks as a key
        // written on the object.
        ApplyCommon(ctx, obj, Json::object({{key, f.value()}}));
        continue;
      }
      const TypeInfo* type = Registry::Get().Find(key);
      if (!type || !type->isComponent) ctx.Fail("unknown component type \"" + key + "\"");
      Component* target = nullptr;
      // The first component that is a `type` is taken, so a base class name can reach a derived
      // component. Its fields are then looked up in its own type, not in the named one.
      for (const auto& c : obj->components())
        if (c->type() && c->type()->IsA(type)) {
          target = c.get();
          break;
        }
      if (!target) ctx.Fail("the object has no component " + key);
      if (!f.value().is_object()) ctx.Fail("expected an object of fields");
      LoadComponentFields(ctx, target, target->type(), f.value(), false);
    }
    ctx.PopField();
  }
}

// Builds one object and, recursively, its children. The object is either a copy of a prefab with
// changes or made from its own components; the two forms cannot be mixed. Nothing is finished
// here: references wait for ResolveAll, and scene objects for FinishBuild.
GameObject* BuildObject(FileContext& ctx, const Json& j, Transform* parent, bool asTemplate,
                        const std::string& idPrefix, int depth) {
  const std::string saved = ctx.objectId();
  if (!j.is_object()) ctx.Fail("expected an object");
  std::string id;
  if (j.contains("id")) {
    if (!j["id"].is_string()) ctx.Fail("\"id\" must be a string");
    id = j["id"].get<std::string>();
  }
  // Set before the checks so that they name this object. One without an id is shown below its
  // parent, as "door/?".
  ctx.SetObjectId(id.empty() ? saved + "/?" : id);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!ObjectKeys().count(it.key())) ctx.Fail("unknown object key \"" + it.key() + "\"");
  if (id.empty()) ctx.Fail("every object needs an \"id\"");
  const std::string fullId = idPrefix + id;
  // Ids are unique across the whole file, including the "<placement id>/<inner id>" names of
  // prefabs placed so far.
  if (ctx.ids().count(fullId)) ctx.Fail("duplicate id");
  if (depth >= kMaxObjectDepth)
    ctx.Fail("children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");

  World* world = ctx.world();
  GameObject* obj = nullptr;
  if (j.contains("prefab")) {
    if (asTemplate) ctx.Fail("prefabs cannot be nested inside prefab files");
    if (!j["prefab"].is_string()) ctx.Fail("\"prefab\" must be a path");
    const std::string path = j["prefab"].get<std::string>();
    const std::string cycle = ctx.db().PrefabCycle(path);
    if (!cycle.empty()) ctx.Fail("prefab reference cycle: " + cycle);
    GameObject* tmpl = nullptr;
    try {
      tmpl = ctx.db().LoadPrefab(path);
    } catch (const ContentError& e) {
      ctx.Fail(std::string("in the placed prefab: ") + e.what());
    }
    CopyContext map;
    // The unbuilt form is needed because the overrides and the scene's references have yet to be
    // applied; the copy is finished with the rest of the scene.
    obj = InstantiateUnbuilt(tmpl, parent, map);
    // Only objects without a parent are listed; BuildScene finishes or drops whole trees from
    // their roots.
    if (!parent) ctx.roots().push_back(obj);
    ctx.AddId(fullId, obj);
    obj->SetName(tmpl->name());
    // Inner ids, reachable as "<placement id>/<inner id>".
    std::unordered_map<std::string, GameObject*> inner;
    // If "box" has a child "lid" and is placed as "box1", the child is known as "box1/lid" to the
    // scene and as "lid" to the overrides. The root has an inner id as well, so "box1" and
    // "box1/box" are the same object.
    for (const auto& [from, to] : map.objects) {
      const std::string* innerId = ctx.db().TemplateId(from);
      if (innerId) {
        inner[*innerId] = to;
        ctx.AddId(fullId + "/" + *innerId, to);
      }
    }
    // The placement's own keys come first, so an override that names the prefab's root wins over
    // them.
    ApplyCommon(ctx, obj, j);
    if (j.contains("overrides")) ApplyOverrides(ctx, j["overrides"], inner, path);
    if (j.contains("components") || j.contains("children"))
      ctx.Fail("a prefab placement takes \"overrides\", not components or children");
  } else {
    obj = asTemplate ? world->CreateTemplate(id, parent) : world->CreateUnbuilt(id, parent);
    if (!parent && !asTemplate) ctx.roots().push_back(obj);
    // Recorded before any component is read, so an asset used by this prefab can refer back to the
    // root while it is being built.
    if (!parent && asTemplate) ctx.db().SetPrefabRoot(obj);
    // Registered before the children, so a child cannot take its ancestor's id.
    ctx.AddId(fullId, obj);
    if (asTemplate) ctx.db().SetTemplateId(obj, id);
    ApplyCommon(ctx, obj, j);
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) ctx.Fail("\"components\" must be an array");
      for (size_t i = 0; i < comps.size(); ++i) {
        const Json& cj = comps[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          ctx.Fail("component " + std::to_string(i) + " needs a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = Registry::Get().Find(typeName);
        if (!type || !type->isComponent) ctx.Fail("unknown component type \"" + typeName + "\"");
        if (!type->makeComponent) ctx.Fail("component type \"" + typeName + "\" cannot be created");
        Component* c = obj->AddComponent(type);
        ctx.PushField(typeName);
        // Passes true because `cj` still contains the "type" key that chose the class.
        LoadComponentFields(ctx, c, type, cj, true);
        ctx.PopField();
      }
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) ctx.Fail("\"children\" must be an array");
      for (const Json& k : kids) BuildObject(ctx, k, obj->transform(), asTemplate, idPrefix, depth + 1);
      ctx.SetObjectId(id);
    }
  }
  // Errors found later in the parent must name the parent again.
  ctx.SetObjectId(saved);
  return obj;
}

void FreeUnbuilt(World& world, GameObject* root) {
  // A failed load leaves no live objects: unbuilt trees never ran, so they are simply dropped.
  if (root) world.DestroyImmediate(root);
}

}  // namespace

// --- AssetDatabase ---------------------------------------------------------------------------

void AssetDatabase::RegisterLoader(const std::string& suffix, Loader loader) {
  // Registering a suffix again replaces its earlier loader.
  LoaderTable()[suffix] = std::move(loader);
}

void AssetDatabase::RegisterContentCheck(ContentCheck check) {
  ContentCheckTable().push_back(std::move(check));
}

std::string AssetDatabase::ReadFile(const std::string& fullPath) {
  // Binary mode keeps the bytes as they are, without newline conversion on any platform.
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) throw ContentError(fullPath + ": cannot open file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json AssetDatabase::ReadJson(const std::string& relative) const {
  return ParseJson(ReadFile(FullPath(relative)), relative);
}

bool AssetDatabase::hasLayerTable() const {
  return static_cast<bool>(std::ifstream(FullPath("Layers.json")));
}

// Reads Layers.json on the first call and then answers from memory. A layer's number is its
// position in the list: with ["Default", "Water"], "Water" is 1. An unknown name gives -1, and
// without the file the names already in layers_ stay in use.
int AssetDatabase::LayerFromName(const std::string& name) const {
  if (!layersRead_) {
    auto* self = const_cast<AssetDatabase*>(this);
    self->layersRead_ = true;
    if (hasLayerTable()) {
      const Json doc = ReadJson("Layers.json");
      if (!doc.is_object())
        throw ContentError("Layers.json: expected {\"layers\": [...], \"ignore\": [...]}");
      // "ignore" is accepted as a key, but its content is not read here.
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignore")
          throw ContentError("Layers.json: unknown key \"" + it.key() + "\"");
      if (doc.contains("layers")) {
        const Json& list = doc["layers"];
        if (!list.is_array() || list.empty())
          throw ContentError("Layers.json: field 'layers': expected a list of names");
        std::vector<std::string> names;
        for (const auto& l : list) {
          if (!l.is_string()) throw ContentError("Layers.json: field 'layers': expected names");
          if (std::find(names.begin(), names.end(), l.get<std::string>()) != names.end())
            throw ContentError("Layers.json: field 'layers': \"" + l.get<std::string>() +
                               "\" is listed twice");
          names.push_back(l.get<std::string>());
        }
        // Replaced only after the whole list has passed, so a faulty table never leaves half its
        // names behind.
        self->layers_ = std::move(names);
      }
    }
  }
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

// Returns the cached asset, or loads it through the loader for its suffix, or else by its "type".
// The cache owns the asset and callers get a plain pointer. References to scene objects are
// refused in assets, so nothing is left for ResolveAll and required fields are checked right here.
Asset* AssetDatabase::LoadAsset(const std::string& path) {
  auto it = assets_.find(path);
  if (it != assets_.end()) return it->second.get();
  const Json doc = ReadJson(path);
  FileContext ctx(*this, World::Current(), path, true);
  std::unique_ptr<Asset> asset;
  for (const auto& [suffix, loader] : LoaderTable()) {
    if (EndsWith(path, suffix)) {
      asset = loader(path, doc, ctx);
      break;
    }
  }
  Asset* raw = nullptr;
  // Also reached when a matching loader returned nothing.
  if (!asset) {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
      ctx.Fail("an asset needs a \"type\"");
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || !type->isAsset || !type->makeAsset) ctx.Fail("unknown asset type \"" + typeName + "\"");
    asset = type->makeAsset();
    asset->type_ = type;
    asset->assetPath_ = path;
    raw = asset.get();
    assets_[path] = std::move(asset);  // cached before its fields, so assets may refer to each other
    try {
      for (auto f = doc.begin(); f != doc.end(); ++f) {
        if (f.key() == "type") continue;
        const FieldInfo* field = type->FindField(f.key());
        ctx.PushField(f.key());
        if (!field) ctx.Fail("unknown field of " + typeName);
        reflect_detail::LoadField(*field, raw, f.value(), ctx);
        ctx.PopField();
      }
      reflect_detail::CheckRequired(type, raw, ctx);
    } catch (...) {
      // A half-filled asset must leave the cache, or the next request for this path would return
      // it as if it were complete.
      assets_.erase(path);
      throw;
    }
  } else {
    asset->assetPath_ = path;
    raw = asset.get();
    // Cached only after its loader is done, unlike an asset made by type, so such an asset cannot
    // be found in the cache by what its own loader loads.
    assets_[path] = std::move(asset);
  }
  // Runs on the first load only, not when the cache answers. If two assets refer to each other,
  // the inner one gets here while the outer one is still being filled, so OnLoaded must not count
  // on the fields of referenced assets.
  raw->OnLoaded();
  return raw;
}

// Builds a prefab's template tree once and returns the same root from then on; Instantiate makes
// the copies. The template's references are resolved here, against the ids of the prefab's own
// file.
GameObject* AssetDatabase::LoadPrefab(const std::string& path) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) return it->second;
  const Json doc = ReadJson(path);
  World* world = World::Current();
  FileContext ctx(*this, world, path, false);
  // Entered before the build so that PrefabCycle can see it, and removed on success and failure
  // alike; a leftover entry would make later requests look like cycles.
  loadingPrefabs_.push_back({path, nullptr});
  GameObject* root = nullptr;
  try {
    root = BuildObject(ctx, doc, nullptr, true, "");
    ctx.ResolveAll();
  } catch (...) {
    loadingPrefabs_.pop_back();
    throw;
  }
  loadingPrefabs_.pop_back();
  // Cached only when complete. Until then the prefab is found only through loadingPrefabs_.
  prefabs_[path] = root;
  prefabIds_[path] = ctx.ids();
  return root;
}

// Returns an empty string when `path` is not being built. While a, b and c are loading inside one
// another, asking for b gives "b -> c -> b"; a is left out because it is not part of the loop.
std::string AssetDatabase::PrefabCycle(const std::string& path) const {
  const auto first = std::find_if(loadingPrefabs_.begin(), loadingPrefabs_.end(),
                                  [&](const PrefabBuild& b) { return b.path == path; });
  if (first == loadingPrefabs_.end()) return "";
  std::string cycle;
  for (auto it = first; it != loadingPrefabs_.end(); ++it) cycle += it->path + " -> ";
  return cycle + path;
}

// Null means that the prefab is not being built or that its root does not exist yet.
GameObject* AssetDatabase::PrefabInProgress(const std::string& path) const {
  for (const PrefabBuild& b : loadingPrefabs_)
    if (b.path == path) return b.root;
  return nullptr;
}

// Null for an object that is not part of a prefab template.
const std::string* AssetDatabase::TemplateId(const GameObject* obj) const {
  auto it = templateIds_.find(obj);
  return it == templateIds_.end() ? nullptr : &it->second;
}

// Works in two stages, so a scene loads whole or not at all. First all objects are built,
// references resolved and content checks run, while every root is still unbuilt; a failure there
// drops the roots and passes the error on. Only then are the roots finished.
void AssetDatabase::BuildScene(World& world, const std::string& path, const Json& doc) {
  FileContext ctx(*this, &world, path, false);
  std::vector<GameObject*>& roots = ctx.roots();
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("a scene needs \"objects\": [...]");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") ctx.Fail("unknown scene key \"" + it.key() + "\"");
    for (const Json& j : doc["objects"]) BuildObject(ctx, j, nullptr, false, "");
    ctx.ResolveAll();
    // Runs after the references are set and before anything is finished, so a failed check can
    // still refuse the whole scene.
    for (const ContentCheck& check : ContentCheckTable()) check(*this);
  } catch (...) {
    for (GameObject* r : roots) FreeUnbuilt(world, r);
    throw;
  }
  for (GameObject* r : roots) world.FinishBuild(r);
}

void AssetDatabase::LoadScene(World& world, const std::string& name) {
  // The name "Main" becomes "Scenes/Main.scene.json".
  const std::string path = "Scenes/" + name + ".scene.json";
  BuildScene(world, path, ReadJson(path));
}

// --- Instantiate ---------------------------------------------------------------------------

namespace {

// First half of a copy: creates the objects and components and notes each original with its copy
// in `map`. Component fields are left for InstantiateUnbuilt, because a field may refer to a part
// of the tree that has not been copied yet.
GameObject* CopyTree(World& world, const GameObject* src, Transform* parent, CopyContext& map) {
  GameObject* dst = world.CreateUnbuilt(src->name(), parent);
  dst->SetTag(src->tag());
  dst->SetLayer(src->layer());
  // The object's own flag is copied, not the state it gets from its parents, so a copy under
  // another parent follows that parent.
  dst->SetActive(src->activeSelf());
  const Transform* st = src->transform();
  dst->transform()->SetLocalPosition(st->localPosition());
  dst->transform()->SetLocalRotation(st->localRotation());
  dst->transform()->SetLocalScale(st->localScale());
  map.objects[src] = dst;
  for (const auto& c : src->components()) {
    const TypeInfo* type = c->type();
    if (!type || !type->makeComponent) {
      // Such a component gets no entry in the map, so the field pass passes over it too.
      Log::Warning("Instantiate: a component of '%s' has no registered type and is not copied",
                   src->name().c_str());
      continue;
    }
    Component* copy = dst->AddComponent(type);
    copy->SetEnabled(c->enabled());
    map.components[c.get()] = copy;
  }
  for (const Transform* child : st->children()) CopyTree(world, child->gameObject(), dst->transform(), map);
  return dst;
}

}  // namespace

// Copies the tree, then the fields. By the second step the map is complete, so f.copy can find the
// copy of any object or component in the tree, whatever their order. The caller must call
// FinishBuild on the result, or leave that to BuildScene as a placed prefab does.
GameObject* InstantiateUnbuilt(const GameObject* original, Transform* parent, CopyContext& map) {
  World& world = *World::Current();
  GameObject* root = CopyTree(world, original, parent, map);
  for (const auto& entry : map.components) {
    const Component* from = entry.first;
    Component* to = entry.second;
    from->type()->ForEachField([&](const FieldInfo& f) { f.copy(to, from, map); });
  }
  return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  CopyContext map;
  GameObject* root = InstantiateUnbuilt(original, parent, map);
  // Added once only: a copy of "Crate" is "Crate(Clone)", and a copy of that keeps the name.
  // Children keep their names.
  if (original->name().find("(Clone)") == std::string::npos) root->SetName(original->name() + "(Clone)");
  World::Current()->FinishBuild(root);
  return root;
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  if (!original) return nullptr;
  CopyContext map;
  GameObject* root = InstantiateUnbuilt(original, parent, map);
  if (original->name().find("(Clone)") == std::string::npos) root->SetName(original->name() + "(Clone)");
  // Set before FinishBuild, so whatever runs as the object is completed finds it in its final
  // place and not at the original's.
  root->transform()->SetPosition(position);
  root->transform()->SetRotation(rotation);
  World::Current()->FinishBuild(root);
  return root;
}
