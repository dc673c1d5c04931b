// Controller parsing and the loader for Content/Controllers/*.controller.json.
#include "Engine/Animation/AnimatorController.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Reflect/Content.h"

namespace {

// Turns controller documents into AnimatorController objects: parameters, states with their clips,
// and the transitions between them. FromJson checks the document and builds the lists in
// dependency order, while the Add methods build the same data from code and share the condition
// parser. Parameters, states and clips refer to one another by list index, so entries are appended
// and not reordered afterwards. Each controller loaded from a document also raises a shared record
// of the largest sizes met, from which animators reserve their storage.
[[maybe_unused]] const bool kControllerLoader = [] {
  // The constant exists so that this lambda runs during static initialization and registers the
  // loader without an explicit call.
  AssetDatabase::RegisterLoader(".controller.json", [](const std::string& path, const Json& doc, LoadContext& ctx) {
    return std::unique_ptr<Asset>(AnimatorController::FromJson(path, doc, ctx));
  });
  return true;
}();

// A plain string is shorthand for an object with an "asset" field. The cast gives null for a
// missing asset and for an asset of another type alike, so both end in the same message.
const AnimationClip* LoadClip(const Json& v, LoadContext& ctx) {
  Json ref = v;
  if (v.is_string()) ref = Json{{"asset", v.get<std::string>()}};
  auto* clip = dynamic_cast<AnimationClip*>(ctx.LoadAsset(ref));
  if (!clip) ctx.Fail("expected a clip (\"Clips/<name>.clip.json\")");
  return clip;
}

// The parsing code after a Fail call takes the checked fact for granted, here that the value is a
// number.
float Number(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("expected a number");
  return v.get<float>();
}

}  // namespace

// The returned index is what conditions, blend states and the animators' value lists use to name a
// parameter. -1 means it is not there.
int AnimatorController::FindParameter(uint32_t hash) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

namespace {
AnimatorController::Footprint& LargestFootprint() {
  // A local static is created on first use, so it is ready even if a controller is loaded during
  // static initialization.
  static AnimatorController::Footprint largest;
  return largest;
}
}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Clips are shared by pointer: two states that play the same clip get the same index, and an
// animator then binds its tracks and events once.
int AnimatorController::ClipIndex(const AnimationClip* clip) {
  auto it = std::find(clips_.begin(), clips_.end(), clip);
  if (it != clips_.end()) return static_cast<int>(it - clips_.begin());
  clips_.push_back(clip);
  return static_cast<int>(clips_.size() - 1);
}

// Returns an empty string on success and the error text otherwise, so that FromJson can report it
// through the context and AddTransition can throw it. Tokens are split at white space: "Speed >
// 0.5" gives a name, a comparison and a value, while "Speed>0.5" is read as one name. On failure
// out may be partly filled.
std::string AnimatorController::ParseCondition(const std::string& text, Condition& out) const {
  std::istringstream in(text);
  std::string name, op, value, extra;
  in >> name >> op >> value >> extra;
  if (name.empty() || !extra.empty()) return "malformed condition \"" + text + "\"";
  bool negate = false;
  if (name[0] == '!') {
    negate = true;
    name.erase(0, 1);
  }
  // Parameters must be added before the conditions that name them, because the index is resolved
  // here.
  out.parameter = FindParameter(AnimatorHash(name));
  if (out.parameter < 0) return "condition \"" + text + "\" names an unknown parameter";
  const ParamType type = parameters_[static_cast<size_t>(out.parameter)].type;
  // A name alone, or with a leading "!", tests a flag: "Open" becomes True and "!Open" becomes
  // False.
  if (op.empty()) {
    if (type != ParamType::Bool && type != ParamType::Trigger)
      return "condition \"" + text + "\" needs a comparison for a number parameter";
    if (negate && type == ParamType::Trigger) return "a trigger cannot be tested for false";
    out.test = negate ? Test::False : Test::True;
    return {};
  }
  if (negate || value.empty()) return "malformed condition \"" + text + "\"";
  if (type == ParamType::Bool || type == ParamType::Trigger)
    return "condition \"" + text + "\" compares a bool or trigger";
  if (op == "==") {
    out.test = Test::Equals;
  } else if (op == "!=") {
    out.test = Test::NotEqual;
  } else if (op == ">") {
    out.test = Test::Greater;
  } else if (op == "<") {
    out.test = Test::Less;
  } else {
    return "unknown comparison \"" + op + "\" (use == != > <)";
  }
  try {
    size_t used = 0;
    out.value = std::stof(value, &used);
    // stof stops at the first character it cannot use, so "0.5x" would pass as 0.5 without this
    // check; here 3 of 4 characters are used and it is refused. Text with no number, or one out of
    // range, throws and is caught below.
    if (used != value.size()) return "malformed number in \"" + text + "\"";
  } catch (...) {
    return "malformed number in \"" + text + "\"";
  }
  return {};
}

// Does not look for duplicates; FromJson does that before calling. With two equal hashes
// FindParameter returns the earlier entry.
int AnimatorController::AddParameter(const std::string& name, ParamType type, float defaultValue) {
  parameters_.push_back({name, AnimatorHash(name), type, defaultValue});
  return static_cast<int>(parameters_.size() - 1);
}

int AnimatorController::AddClipState(const std::string& name, const AnimationClip* clip, float speed) {
  State s;
  s.name = name;
  s.speed = speed;
  // A single motion needs no blend, so its threshold is not used to choose anything.
  s.motions.push_back({ClipIndex(clip), 0});
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size() - 1);
}

// Motions may be given in any order. They are sorted by threshold because the animator's search
// for the bracketing pair expects ascending values: 3, 0, 1 becomes 0, 1, 3. The stable sort keeps
// motions of equal threshold in the order given.
int AnimatorController::AddBlendState(const std::string& name, const std::string& parameter,
                                      const std::vector<std::pair<float, const AnimationClip*>>& motions,
                                      float speed) {
  State s;
  s.name = name;
  s.speed = speed;
  s.blendParameter = FindParameter(AnimatorHash(parameter));
  // Thrown before the clips or the state are added, so a failed call leaves the controller as it
  // was.
  if (s.blendParameter < 0) throw std::invalid_argument("unknown blend parameter " + parameter);
  for (const auto& [threshold, clip] : motions) s.motions.push_back({ClipIndex(clip), threshold});
  std::stable_sort(s.motions.begin(), s.motions.end(),
                   [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size() - 1);
}

// The returned reference lets the caller adjust further settings, such as toSelf. It points into
// the transition list, so it must not be kept past the next AddTransition, which may move the
// storage. A bad condition throws before the transition is added.
AnimatorController::Transition& AnimatorController::AddTransition(int from, int to, float fade,
                                                                  const std::vector<std::string>& when,
                                                                  float exitTime) {
  Transition t;
  t.from = from;
  t.to = to;
  t.fade = fade;
  t.exitTime = exitTime;
  for (const std::string& w : when) {
    Condition c;
    const std::string err = ParseCondition(w, c);
    if (!err.empty()) throw std::invalid_argument(err);
    t.conditions.push_back(c);
  }
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// The order of the sections matters: blend states and conditions look up parameters, and the
// default state and transitions look up states, whatever order the document lists them in.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const std::string& /*path*/, const Json& doc,
                                                                 LoadContext& ctx) {
  if (!doc.is_object()) ctx.Fail("a controller is an object with \"parameters\", \"states\" and \"transitions\"");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Unknown fields are refused, so a misspelled optional one is reported instead of being
    // silently ignored.
    static const char* const known[] = {"parameters", "default", "swapFade", "states", "transitions"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known))
      ctx.Fail("unknown controller field \"" + it.key() + "\"");
  }
  auto c = std::make_unique<AnimatorController>();

  if (doc.contains("parameters")) {
    ctx.PushField("parameters");
    const Json& ps = doc["parameters"];
    if (!ps.is_object()) ctx.Fail("expected {\"<name>\": \"float\" | \"int\" | \"bool\" | \"trigger\"}");
    for (auto p = ps.begin(); p != ps.end(); ++p) {
      ctx.PushField(p.key());
      std::string type;
      float def = 0;
      if (p->is_string()) {
        type = p->get<std::string>();
      } else if (p->is_object() && p->contains("type") && (*p)["type"].is_string()) {
        type = (*p)["type"].get<std::string>();
        if (p->contains("default")) {
          const Json& d = (*p)["default"];
          // Values are stored as floats whatever their type, so true becomes 1 and false 0. The
          // short string form leaves the default at 0.
          def = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : Number(d, ctx);
        }
      } else {
        ctx.Fail("expected a parameter type");
      }
      ParamType pt = ParamType::Float;
      if (type == "float") {
        pt = ParamType::Float;
      } else if (type == "int") {
        pt = ParamType::Int;
      } else if (type == "bool") {
        pt = ParamType::Bool;
      } else if (type == "trigger") {
        pt = ParamType::Trigger;
      } else {
        ctx.Fail("unknown parameter type \"" + type + "\"");
      }
      // The check compares hashes, so it also refuses two different names that hash alike, which
      // later lookups could not tell apart.
      if (c->FindParameter(AnimatorHash(p.key())) >= 0) ctx.Fail("parameter defined twice");
      c->AddParameter(p.key(), pt, def);
      ctx.PopField();
    }
    ctx.PopField();
  }

  ctx.PushField("states");
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    ctx.Fail("a controller needs at least one state");
  for (size_t i = 0; i < doc["states"].size(); ++i) {
    const Json& s = doc["states"][i];
    ctx.PushField("[" + std::to_string(i) + "]");
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) ctx.Fail("a state needs a \"name\"");
    const std::string name = s["name"].get<std::string>();
    // A state of this name could not be told from the any-state marker in a transition's "from".
    if (name == "Any") ctx.Fail("\"Any\" is reserved for any-state transitions");
    if (c->FindState(name) >= 0) ctx.Fail("state \"" + name + "\" defined twice");
    const float speed = s.contains("speed") ? Number(s["speed"], ctx) : 1.0f;
    for (auto f = s.begin(); f != s.end(); ++f)
      if (f.key() != "name" && f.key() != "speed" && f.key() != "clip" && f.key() != "blend" && f.key() != "motions")
        ctx.Fail("unknown state field \"" + f.key() + "\"");
    // The two sides are equal when both fields are present or both are missing, and either case is
    // an error.
    if (s.contains("clip") == s.contains("motions")) ctx.Fail("a state has either a \"clip\" or \"blend\" with \"motions\"");
    if (s.contains("clip")) {
      ctx.PushField("clip");
      c->AddClipState(name, LoadClip(s["clip"], ctx), speed);
      ctx.PopField();
    } else {
      if (!s.contains("blend") || !s["blend"].is_string()) ctx.Fail("a blend state names its float parameter in \"blend\"");
      const std::string param = s["blend"].get<std::string>();
      const int pi = c->FindParameter(AnimatorHash(param));
      if (pi < 0) ctx.Fail("unknown blend parameter \"" + param + "\"");
      // A bool or trigger holds just 0 or 1, so it could not move gradually between thresholds.
      if (c->parameters_[static_cast<size_t>(pi)].type != ParamType::Float &&
          c->parameters_[static_cast<size_t>(pi)].type != ParamType::Int)
        ctx.Fail("a blend parameter is a number");
      ctx.PushField("motions");
      const Json& ms = s["motions"];
      if (!ms.is_array() || ms.empty()) ctx.Fail("expected [[threshold, clip], ...]");
      std::vector<std::pair<float, const AnimationClip*>> motions;
      for (const Json& m : ms) {
        if (!m.is_array() || m.size() != 2) ctx.Fail("expected [threshold, clip]");
        motions.emplace_back(Number(m[0], ctx), LoadClip(m[1], ctx));
      }
      ctx.PopField();
      c->AddBlendState(name, param, motions, speed);
    }
    ctx.PopField();
  }
  ctx.PopField();

  if (doc.contains("default")) {
    if (!doc["default"].is_string()) ctx.Fail("\"default\" names a state");
    c->defaultState_ = c->FindState(doc["default"].get<std::string>());
    if (c->defaultState_ < 0) ctx.Fail("unknown default state");
  }
  // Negative fades become 0, which the animator treats as a cut to the new set.
  if (doc.contains("swapFade")) c->swapFade_ = std::max(0.0f, Number(doc["swapFade"], ctx));

  if (doc.contains("transitions")) {
    ctx.PushField("transitions");
    const Json& ts = doc["transitions"];
    if (!ts.is_array()) ctx.Fail("expected a list of transitions");
    for (size_t i = 0; i < ts.size(); ++i) {
      const Json& t = ts[i];
      ctx.PushField("[" + std::to_string(i) + "]");
      if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["from"].is_string() || !t["to"].is_string())
        ctx.Fail("a transition needs \"from\" and \"to\" state names");
      for (auto f = t.begin(); f != t.end(); ++f)
        if (f.key() != "from" && f.key() != "to" && f.key() != "fade" && f.key() != "exitTime" &&
            f.key() != "when" && f.key() != "toSelf")
          ctx.Fail("unknown transition field \"" + f.key() + "\"");
      Transition tr;
      const std::string from = t["from"].get<std::string>();
      // "Any" is tested by name again in the check below, so that kAnyState is not mistaken for a
      // failed lookup.
      tr.from = from == "Any" ? kAnyState : c->FindState(from);
      if (from != "Any" && tr.from < 0) ctx.Fail("unknown state \"" + from + "\"");
      tr.to = c->FindState(t["to"].get<std::string>());
      if (tr.to < 0) ctx.Fail("unknown state \"" + t["to"].get<std::string>() + "\"");
      if (t.contains("fade")) tr.fade = std::max(0.0f, Number(t["fade"], ctx));
      if (t.contains("exitTime")) tr.exitTime = Number(t["exitTime"], ctx);
      if (t.contains("toSelf")) {
        if (!t["toSelf"].is_boolean()) ctx.Fail("\"toSelf\" is true or false");
        tr.toSelf = t["toSelf"].get<bool>();
      }
      if (t.contains("when")) {
        if (!t["when"].is_array()) ctx.Fail("\"when\" is a list of conditions");
        for (const Json& w : t["when"]) {
          if (!w.is_string()) ctx.Fail("a condition is a string such as \"State == 1\"");
          Condition cond;
          const std::string err = c->ParseCondition(w.get<std::string>(), cond);
          if (!err.empty()) ctx.Fail(err);
          tr.conditions.push_back(cond);
        }
      }
      // With neither, ConditionsHold would be true at once and the state would be left on the
      // first step.
      if (tr.conditions.empty() && tr.exitTime < 0) ctx.Fail("a transition needs conditions or an exit time");
      c->transitions_.push_back(std::move(tr));
      ctx.PopField();
    }
    ctx.PopField();
  }
  // Merged field by field, so the record may match no single controller: sets with 4 parameters
  // and 10 clips, and 8 parameters and 3 clips, give 8 and 10. Controllers built through the Add
  // methods do not pass here, and animators grow their lists for them as needed.
  const Footprint f = c->footprint();
  Footprint& widest = LargestFootprint();
  widest.parameters = std::max(widest.parameters, f.parameters);
  widest.clips = std::max(widest.clips, f.clips);
  widest.tracksPerClip = std::max(widest.tracksPerClip, f.tracksPerClip);
  widest.eventsPerClip = std::max(widest.eventsPerClip, f.eventsPerClip);
  widest.events = std::max(widest.events, f.events);
  widest.partNames = std::max(widest.partNames, f.partNames);
  return c;
}

// Measures what an animator needs to bind this controller. Tracks and events per clip are maxima,
// because they size one inner list per clip, while events is the total over the clips, which share
// one call list. Part names are counted once however many clips use them, matching one slot per
// part.
AnimatorController::Footprint AnimatorController::footprint() const {
  Footprint f;
  f.parameters = parameters_.size();
  f.clips = clips_.size();
  std::vector<const std::string*> names;
  for (const AnimationClip* clip : clips_) {
    if (!clip) continue;
    f.tracksPerClip = std::max(f.tracksPerClip, clip->tracks().size());
    f.eventsPerClip = std::max(f.eventsPerClip, clip->events().size());
    f.events += clip->events().size();
    for (const auto& track : clip->tracks())
      if (std::find_if(names.begin(), names.end(), [&](const std::string* n) { return *n == track.part; }) ==
          names.end())
        names.push_back(&track.part);
  }
  f.partNames = names.size();
  return f;
}

// Returns the live record, which grows as more controllers load. An animator that reserved earlier
// keeps its smaller storage until a binding needs more.
const AnimatorController::Footprint& AnimatorController::largestLoaded() {
  return LargestFootprint();
}
