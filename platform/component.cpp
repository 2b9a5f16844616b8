// Behaviour services: routines, scheduled calls and calls by handler name.
#include "component.h"

#include <string>

#include "object.h"
#include "routine_scheduler.h"
#include "runtime.h"

namespace ld {

int NextComponentTypeIndex() {
  static std::atomic<int> next{0};
  return next.fetch_add(1);
}

const char* TypeNameOf(const Component* c) { return c ? c->typeName() : "null"; }

Behaviour::~Behaviour() {
  if (Runtime::hasCurrent()) Runtime::current().forget(this);
}

void Behaviour::startCoroutine(Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  if (!Runtime::hasCurrent()) {
    h.destroy();
    return;
  }
  Runtime& rt = Runtime::current();
  if (!owner_ || removed_ || !owner_->activeInHierarchy() || owner_->isTemplate()) {
    // Routines belong to active objects only; one started elsewhere would never be stopped.
    rt.log(std::string("startCoroutine: ") + typeName() + " on inactive object " +
           (owner_ ? owner_->path() : std::string("(none)")));
    h.destroy();
    return;
  }
  rt.routines().start(h, this);
}

void Behaviour::stopAllCoroutines() {
  if (Runtime::hasCurrent()) Runtime::current().routines().stopAll(this);
}

void Behaviour::invoke(std::string_view name, float seconds) {
  if (Runtime::hasCurrent()) Runtime::current().schedule(this, name, seconds);
}

const HandlerInfo* FindHandler(Behaviour& b, std::string_view name, HandlerInfo& out) {
  // describe is cheap but fills vectors: one reused list keeps repeated calls allocation-free.
  thread_local FieldList scratch;
  scratch.clear();
  b.describe(scratch);
  const HandlerInfo* h = scratch.findHandler(name);
  if (!h) return nullptr;
  out = *h;
  return &out;
}

bool Behaviour::callHandler(std::string_view name) {
  HandlerInfo h;
  if (!FindHandler(*this, name, h) || !h.call) return false;
  h.call(this);
  return true;
}

}  // namespace ld
