#pragma once
// The lookup shared by both pool keepers: the first free copy of the first pool with the tag,
// growing a pool by one copy when it may. Pool records only need tag, templateObject, size,
// WillGrow and PooledObjects, so both keepers' record types fit.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace pooling {

/// Describes one pool record's fields for scene files; both keepers' records use it.
template <class P>
void DescribePool(P& p, ld::FieldList& f) {
  f.add("tag", p.tag);
  f.add("templateObject", p.templateObject);
  f.add("size", p.size);
  f.add("WillGrow", p.WillGrow);
  f.add("PooledObjects", p.PooledObjects);
}

/// A new inactive copy of `original` in `scene`, or null when there is no template.
inline ld::GameObject* MakeInactiveCopy(ld::Scene& scene, ld::GameObject* original) {
  if (!original) return nullptr;
  const auto& t = original->transform();
  ld::GameObject* copy = scene.instantiate(original, t.position(), t.rotation());
  if (copy) copy->setActive(false);
  return copy;
}

/// The first copy in `list` that is not active, or null.
inline ld::GameObject* FirstFree(const std::vector<ld::GameObject*>& list) {
  for (ld::GameObject* o : list)
    if (o && !o->activeSelf()) return o;
  return nullptr;
}

/// Fills every pool with `size` inactive copies, in list order; call once, on the keeper's first frame.
template <class P>
void FillPools(ld::Scene& scene, std::vector<P>& pools) {
  for (P& p : pools) {
    if (!p.templateObject) {
      ld::Log::write("pool \"" + p.tag + "\" has no template object");
      continue;
    }
    for (int i = 0; i < p.size; ++i)
      if (ld::GameObject* c = MakeInactiveCopy(scene, p.templateObject)) p.PooledObjects.push_back(c);
  }
}

/// Lookup with growth: the first free copy of the first pool tagged `tag` that has one or may
/// grow; an empty tag or no such pool answers null. May be called at any time.
template <class P>
ld::GameObject* SpawnWithGrowth(ld::Scene& scene, std::vector<P>& pools, const std::string& tag) {
  if (tag.empty()) return nullptr;
  for (P& p : pools) {
    if (p.tag != tag) continue;
    if (ld::GameObject* free = FirstFree(p.PooledObjects)) return free;
    if (!p.WillGrow) continue;  // a later pool with the same tag may still serve
    ld::GameObject* grown = MakeInactiveCopy(scene, p.templateObject);
    if (!grown) continue;
    p.PooledObjects.push_back(grown);
    return grown;
  }
  return nullptr;
}

}  // namespace pooling
