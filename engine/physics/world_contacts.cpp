// After each step: the pairs that began touching, and the enter callbacks they cause.
#include <algorithm>

#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {

void WorldImpl::collectContacts() {
  contacts.begin();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    if (a->kind == ColliderKind::Trigger && b->kind == ColliderKind::Trigger) continue;
    Collider* trig =
        a->kind == ColliderKind::Trigger ? a : (b->kind == ColliderKind::Trigger ? b : nullptr);
    if (trig) {
      Collider* other = trig == a ? b : a;
      if (trig->carrier && other->body == trig->carrier) continue;
    }
    float d = m->getContactPoint(0).getDistance();
    for (int p = 1; p < points; ++p) d = std::min(d, m->getContactPoint(p).getDistance());
    contacts.add(a->id, b->id, d);
  }
  events_.clear();
  for (auto [x, y] : contacts.finish()) {
    Collider* a = find(x);
    Collider* b = find(y);
    if (!a || !b) continue;
    if (a->kind == ColliderKind::Trigger)
      events_.push_back({x, y, true});
    else if (b->kind == ColliderKind::Trigger)
      events_.push_back({y, x, true});
    else
      events_.push_back({x, y, false});
  }
}

void WorldImpl::dispatch() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    // Looked up again before every call: a handler may have switched either party off.
    auto live = [this, &e]() {
      Collider* a = find(e.a);
      Collider* b = find(e.b);
      return a && b && takesPart(*a->component) && takesPart(*b->component);
    };
    auto send = [&live](SceneObject& receiver, SceneObject& other, bool trigger) {
      for (size_t i = 0; i < receiver.components().size(); ++i) {
        if (!live()) return;
        Component& comp = *receiver.components()[i];
        if (!comp.enabled()) continue;
        if (trigger)
          comp.onTriggerEnter(other);
        else
          comp.onCollisionEnter(other);
      }
    };
    if (!live()) continue;
    SceneObject& first = find(e.a)->owner();
    SceneObject& second = find(e.b)->owner();
    if (e.trigger) {
      send(second, first, true);  // the body's object hears of the trigger first
      send(first, second, true);
    } else {
      send(first, second, false);
      send(second, first, false);
    }
  }
}

}  // namespace vorn::physics_detail
