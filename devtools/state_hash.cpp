// State hashes for replays (see state_hash.h).
#include "devtools/state_hash.h"

#include <cstring>
#include <unordered_map>

#include "platform/object.h"
#include "platform/scene.h"

namespace ld {

namespace {

/// Builds one part's hash from raw values; floats go in by their bit patterns.
struct Hasher {
  uint64_t h = kStateHashStart;
  // Each call carries on from the running hash, so the order of the calls is part of the result.
  void bytes(const void* p, std::size_t n) { h = Fnv1a(p, n, h); }
  void u8(uint8_t v) { bytes(&v, 1); }
  void i32(int32_t v) { bytes(&v, 4); }
  // Bits rather than values: 0.0f and -0.0f compare equal but go in as different bytes.
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    bytes(&bits, 4);
  }
  // The length goes first to keep neighbouring strings apart: "ab" then "c" feeds other bytes than
  // "a" then "bc".
  void str(std::string_view s) {
    i32(static_cast<int32_t>(s.size()));
    bytes(s.data(), s.size());
  }
  // An object counts by its path, since an address would differ from run to run; null goes in as
  // one 0xff byte.
  void object(const GameObject* o) {
    if (o) str(o->path());
    else u8(0xff);
  }
};

// Feeds one field into `h`, the kind's number first, so renumbering FieldKind changes the hashes.
// Records recurse into the same hasher, which makes a whole record list a single part.
void HashField(const FieldInfo& f, Hasher& h) {
  h.u8(static_cast<uint8_t>(f.kind));
  switch (f.kind) {
    case FieldKind::Bool:
      h.u8(*static_cast<bool*>(f.ptr) ? 1 : 0);
      break;
    case FieldKind::Int:
      h.i32(*static_cast<int*>(f.ptr));
      break;
    case FieldKind::Float:
      h.f32(*static_cast<float*>(f.ptr));
      break;
    case FieldKind::String:
      h.str(*static_cast<std::string*>(f.ptr));
      break;
    case FieldKind::Vec2: {
      auto& v = *static_cast<Vec2*>(f.ptr);
      h.f32(v.x), h.f32(v.y);
      break;
    }
    case FieldKind::Vec3: {
      auto& v = *static_cast<Vec3*>(f.ptr);
      h.f32(v.x), h.f32(v.y), h.f32(v.z);
      break;
    }
    case FieldKind::Color: {
      auto& c = *static_cast<Color*>(f.ptr);
      h.f32(c.r), h.f32(c.g), h.f32(c.b), h.f32(c.a);
      break;
    }
    case FieldKind::Object:
      h.object(*static_cast<GameObject**>(f.ptr));
      break;
    case FieldKind::Component: {
      // A component counts as its object's path; a null one, or a field without getComponent, goes
      // in as the null mark.
      Component* c = f.getComponent ? f.getComponent(f.ptr) : nullptr;
      h.object(c ? &c->gameObject() : nullptr);
      break;
    }
    case FieldKind::ObjectList:
      for (GameObject* o : *static_cast<std::vector<GameObject*>*>(f.ptr)) h.object(o);
      break;
    case FieldKind::Vec2List:
      for (Vec2 v : *static_cast<std::vector<Vec2>*>(f.ptr)) h.f32(v.x), h.f32(v.y);
      break;
    case FieldKind::Records: {
      std::size_t n = f.recordCount(f.ptr);
      h.i32(static_cast<int32_t>(n));
      FieldList inner;
      for (std::size_t i = 0; i < n; ++i) {
        inner.clear();
        f.recordDescribe(f.ptr, i, inner);
        for (const FieldInfo& g : inner.fields()) HashField(g, h);
      }
      break;
    }
  }
}

// Mixes the high half into the low one: 0x0000000100000003 gives 3 ^ 1 = 2.
uint32_t Fold(uint64_t h) { return static_cast<uint32_t>(h ^ (h >> 32)); }

// Fills the parts in a fixed order: active flags, transform, then for each component a head and
// its fields. PartNames walks the same way, so a change to the order or to the skip test here is
// needed there too.
void HashObject(const GameObject& o, ObjectHash& out, FieldList& fields) {
  out.parts.clear();
  Hasher active;
  active.u8(o.activeSelf()), active.u8(o.activeInHierarchy());
  out.parts.push_back(Fold(active.h));

  Hasher tf;
  const Transform& t = o.transform();
  Vec3 p = t.localPosition(), s = t.localScale();
  tf.f32(p.x), tf.f32(p.y), tf.f32(p.z), tf.f32(t.localRotation()), tf.f32(s.x), tf.f32(s.y), tf.f32(s.z);
  out.parts.push_back(Fold(tf.h));

  for (auto& c : o.components()) {
    if (c->removed() || dynamic_cast<const ToolBehaviour*>(c.get())) continue;
    Hasher head;
    head.str(c->typeName()), head.u8(c->enabled());
    out.parts.push_back(Fold(head.h));
    fields.clear();
    c->describe(fields);
    for (const FieldInfo& f : fields.fields()) {
      // A fresh hasher for each field, so a changed field shows in its own part.
      Hasher h;
      HashField(f, h);
      out.parts.push_back(Fold(h.h));
    }
  }
  out.hash = Fnv1a(out.parts.data(), out.parts.size() * sizeof(uint32_t), kStateHashStart);
}

}  // namespace

void HashScene(const Scene& scene, StateHash& out) {
  std::unordered_map<std::string, int> seen;
  FieldList fields;
  std::size_t n = 0;
  for (const GameObject* o : scene.objects()) {
    if (o->isTemplate() || !o->activeInHierarchy()) continue;
    if (out.objects.size() <= n) out.objects.emplace_back();
    ObjectHash& oh = out.objects[n++];
    oh.path = o->path();
    // Counted under the plain path, before the suffix goes on: three active objects at "A/B"
    // become "A/B", "A/B#2" and "A/B#3".
    if (int k = ++seen[oh.path]; k > 1) {
      oh.path += '#';
      oh.path += std::to_string(k);
    }
    HashObject(*o, oh, fields);
  }
  // Drops what a longer earlier call left behind: 5 entries before and 3 objects now leave 3.
  out.objects.resize(n);
  uint64_t total = kStateHashStart;
  for (const ObjectHash& oh : out.objects) {
    total = Fnv1a(oh.path.data(), oh.path.size(), total);
    total = Fnv1a(&oh.hash, sizeof oh.hash, total);
  }
  out.total = total;
}

// Name i belongs to part i only while `obj` has the components and described fields it had when
// hashed. With one component X of two fields, index 2 is "X (enabled)" and 3 and 4 are the fields.
std::vector<std::string> PartNames(const GameObject& obj) {
  std::vector<std::string> names{"active", "transform"};
  FieldList fields;
  for (auto& c : obj.components()) {
    if (c->removed() || dynamic_cast<const ToolBehaviour*>(c.get())) continue;
    std::string type = c->typeName();
    names.push_back(type + " (enabled)");
    fields.clear();
    c->describe(fields);
    for (const FieldInfo& f : fields.fields()) names.push_back(type + "." + std::string(f.name));
  }
  return names;
}

}  // namespace ld
