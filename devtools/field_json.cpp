// Prints described fields in the same spelling scene files use, so printed values can be pasted
// back into a scene or a script's `set` line.
#include "devtools/field_json.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decimal.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_loader.h"

namespace ld {

namespace {
using json = Json;
}  // namespace

// Parsing the shortest text back gives the double nearest to that decimal, not the widened float.
// 0.1f widened directly would print as 0.10000000149011612, while this way it prints as 0.1.
json FloatJson(float v) { return std::strtod(ShortestDecimal(v).c_str(), nullptr); }

namespace {

json Ref(const GameObject* o) { return o ? json(ReferencePath(*o)) : json(nullptr); }

json Xyz(Vec3 v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

/// What the engine keeps of a component besides its described fields: a body's motion, an
/// animator's flags and triggers, a sound channel's state; null for the rest.
json EngineState(Component& c) {
  // The first cast that matches decides the shape of the result. ObjectJson takes the null at the
  // end as "no entry", so a type added here must return a non-null value to show up.
  if (auto* body = dynamic_cast<Rigidbody2D*>(&c)) {
    Vec2 v = body->velocity();
    json out;
    out["velocity"] = json::array({FloatJson(v.x), FloatJson(v.y)});
    out["angularVelocity"] = FloatJson(body->angularVelocity());
    return out;
  }
  if (auto* an = dynamic_cast<Animator*>(&c)) {
    json flags = json::object(), triggers = json::object();
    for (const auto& [name, on] : an->flags()) flags[name] = on;
    for (const auto& [name, n] : an->triggers()) triggers[name] = n;
    json out;
    out["flags"] = std::move(flags);
    out["triggers"] = std::move(triggers);
    out["lastTrigger"] = an->lastTrigger;
    return out;
  }
  if (auto* src = dynamic_cast<AudioSource*>(&c)) {
    json out;
    out["playing"] = src->isPlaying();
    out["paused"] = src->isPaused();
    out["clip"] = src->clip;
    return out;
  }
  return nullptr;
}

}  // namespace

// `f.ptr` is untyped and only `kind` says what it points to, so the two must agree or the cast
// reads the wrong type. Records call back into this function, which lets them nest.
json FieldJson(const FieldInfo& f) {
  switch (f.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(f.ptr);
    case FieldKind::Int:
      return *static_cast<int*>(f.ptr);
    case FieldKind::Float:
      return FloatJson(*static_cast<float*>(f.ptr));
    case FieldKind::String:
      return *static_cast<std::string*>(f.ptr);
    case FieldKind::Vec2: {
      auto& v = *static_cast<Vec2*>(f.ptr);
      return json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case FieldKind::Vec3: {
      auto& v = *static_cast<Vec3*>(f.ptr);
      return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case FieldKind::Color: {
      auto& c = *static_cast<Color*>(f.ptr);
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case FieldKind::Object:
      return Ref(*static_cast<GameObject**>(f.ptr));
    // A component reference is printed as the path of its owning object, so the component's type
    // is not in the output. A field without a getter prints null, like an empty reference.
    case FieldKind::Component: {
      Component* c = f.getComponent ? f.getComponent(f.ptr) : nullptr;
      return c ? Ref(&c->gameObject()) : json(nullptr);
    }
    case FieldKind::ObjectList: {
      json out = json::array();
      for (auto* o : *static_cast<std::vector<GameObject*>*>(f.ptr)) out.push_back(Ref(o));
      return out;
    }
    case FieldKind::Vec2List: {
      json out = json::array();
      for (auto& v : *static_cast<std::vector<Vec2>*>(f.ptr))
        out.push_back(json::array({FloatJson(v.x), FloatJson(v.y)}));
      return out;
    }
    case FieldKind::Records: {
      json out = json::array();
      size_t n = f.recordCount(f.ptr);
      for (size_t i = 0; i < n; ++i) {
        // Each record gets a fresh list, so the fields of one record do not leak into the next.
        FieldList rec;
        f.recordDescribe(f.ptr, i, rec);
        json r = json::object();
        for (auto& rf : rec.fields()) r[std::string(rf.name)] = FieldJson(rf);
        out.push_back(std::move(r));
      }
      return out;
    }
  }
  return nullptr;
}

// `describe` is asked anew on each call, so the values are those of this moment. If two fields
// shared a name, the later one would overwrite the earlier.
json ComponentJson(Component& c) {
  FieldList fl;
  c.describe(fl);
  json out = json::object();
  for (auto& f : fl.fields()) out[std::string(f.name)] = FieldJson(f);
  return out;
}

json ObjectJson(const GameObject& obj) {
  json comps = json::object(), enabled = json::object(), state = json::object();
  std::map<std::string, int, std::less<>> seen;
  for (auto& c : obj.components()) {
    // Removed components are skipped before the count, so they use up no index. ComponentByKey
    // skips them too, and both must keep doing so for keys to find the component they were printed
    // for.
    if (c->removed()) continue;
    std::string key = c->typeName();
    // `n` is how many components of this type came before. For three AudioSources it is 0, 1 and
    // 2, giving "AudioSource", "AudioSource[1]" and "AudioSource[2]".
    int n = seen[key]++;
    if (n > 0) {
      key += '[';
      key += std::to_string(n);
      key += ']';
    }
    comps[key] = ComponentJson(*c);
    enabled[key] = c->enabled();
    if (json s = EngineState(*c); !s.is_null()) state[key] = std::move(s);
  }
  json out;
  out["object"] = ReferencePath(obj);
  out["active"] = obj.activeInHierarchy();
  out["position"] = Xyz(obj.transform().position());
  out["rotation"] = FloatJson(obj.transform().rotation());
  out["scale"] = Xyz(obj.transform().localScale());
  out["components"] = std::move(comps);
  out["enabled"] = std::move(enabled);
  out["state"] = std::move(state);
  return out;
}

Component* ComponentByKey(const GameObject& obj, std::string_view key) {
  std::string_view type = key;
  int index = 0;
  // "AudioSource[1]" splits into type "AudioSource" and index 1. A key without brackets keeps
  // index 0, so "AudioSource" and "AudioSource[0]" find the same component. The subtraction below
  // cannot wrap, since the closing bracket comes after position `b`.
  if (auto b = key.find('['); b != std::string_view::npos && key.back() == ']') {
    type = key.substr(0, b);
    auto digits = key.substr(b + 1, key.size() - b - 2);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets has to be a number: "[1x]" leaves a character over, "[]"
    // fails to parse, and "[-1]" parses but is refused as negative.
    if (ec != std::errc() || p != digits.data() + digits.size() || index < 0) return nullptr;
  }
  // The index is counted down only on live components of the right type, because `&&` stops before
  // it otherwise. With index 1 the first match lowers it to 0 and the second is returned.
  for (auto& c : obj.components())
    if (!c->removed() && type == c->typeName() && index-- == 0) return c.get();
  return nullptr;
}

}  // namespace ld
