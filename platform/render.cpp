// Field descriptions of the visual components and the animator's flags and triggers.
#include "render.h"

namespace ld {

// Lists the visual components' fields under the names scene files use, and keeps the animator's
// flags and triggers in small vectors searched by name. Setters append a name on first use, so
// both lists keep first-use order; getters never add one.
void SpriteRenderer::describe(FieldList& f) {
  f.add("shape", shape);
  f.add("color", color);
  f.add("materialColor", materialColor);
  f.add("material", material);
  f.add("size", size);
  f.add("sortingOrder", sortingOrder);
}

void TrailRenderer::describe(FieldList& f) {
  f.add("material", material);
  f.add("startColor", startColor);
  f.add("endColor", endColor);
  f.add("time", time);
  f.add("width", width);
}

void ParticleSystem::describe(FieldList& f) {
  f.add("startColor", startColor);
  f.add("count", count);
  f.add("speed", speed);
  f.add("lifetime", lifetime);
  f.add("size", size);
  f.add("playOnActivate", playOnActivate);
}

void Animator::describe(FieldList& f) { f.add("tween", tween); }

void Animator::setTrigger(const std::string& name) {
  lastTrigger = name;
  // Runtime advances this clock each frame, so firing the same trigger again restarts it from
  // zero.
  sinceTrigger = 0;
  for (auto& [n, count] : triggers_)
    if (n == name) {
      ++count;
      return;
    }
  // Counts start at 1: firing "shake" twice leaves one entry holding 2.
  triggers_.emplace_back(name, 1);
}

void Animator::setBool(const std::string& name, bool v) {
  for (auto& [n, value] : flags_)
    if (n == name) {
      value = v;
      return;
    }
  flags_.emplace_back(name, v);
}

bool Animator::getBool(const std::string& name) const {
  for (auto& [n, value] : flags_)
    if (n == name) return value;
  return false;
}

int Animator::triggerCount(const std::string& name) const {
  for (auto& [n, count] : triggers_)
    if (n == name) return count;
  return 0;
}

void Camera::describe(FieldList& f) {
  f.add("size", size);
  f.add("background", background);
}

// The running age is engine state, so only the lifetime is described.
void AutoRemove::describe(FieldList& f) { f.add("lifetime", lifetime); }

}  // namespace ld
