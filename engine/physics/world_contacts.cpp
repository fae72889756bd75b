// After each step: the pairs that began touching, and the enter callbacks they cause.
#include <algorithm>

#include "engine/physics/ground_surface.h"
#include "engine/physics/terrain_surfaces.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene_object.h"

namespace vorn::physics_detail {
namespace {

uint64_t pairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// The collider the wheel's ray hit in the step, null for none.
Collider* groundOf(const btWheelInfo& w, const WheelRaycaster& rays) {
  if (!w.m_raycastInfo.m_isInContact) return nullptr;
  const btCollisionObject* ground = rays.hitFrom(w.m_raycastInfo.m_hardPointWS);
  if (!ground) return nullptr;
  auto* c = static_cast<Collider*>(ground->getUserPointer());
  return c && c->component ? c : nullptr;
}

// The surface of the terrain cell under the wheel, -1 off a terrain with surfaces.
int cellUnder(Collider* c, const btWheelInfo& w) {
  if (!c) return -1;
  c->lookUpSurfaces();
  return c->terrainSurfaces ? c->terrainSurfaces->surfaceAt(toVec(w.m_raycastInfo.m_contactPointWS))
                            : -1;
}

// What the wheel stands on: a body's GroundSurface names it, a terrain's TerrainSurfaces names
// the cell under the wheel; anything else is dirt.
Surface surfaceOf(const Collider* c, int cell) {
  if (!c) return Surface::Dirt;
  if (c->groundSurface) return c->groundSurface->kind();
  if (c->terrainSurfaces) return c->terrainSurfaces->kindOf(cell);
  return Surface::Dirt;
}

// Sorts the pairs' impulses by key and sums those of a pair's several manifolds into one entry.
void sumImpulses(std::vector<std::pair<uint64_t, float>>& v) {
  std::sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  size_t out = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (out > 0 && v[out - 1].first == v[i].first)
      v[out - 1].second += v[i].second;
    else
      v[out++] = v[i];
  }
  v.resize(out);
}

// The impulse summed for `key`, 0 for a pair that took none.
float impulseOf(const std::vector<std::pair<uint64_t, float>>& v, uint64_t key) {
  auto it =
      std::lower_bound(v.begin(), v.end(), key,
                       [](const std::pair<uint64_t, float>& e, uint64_t k) { return e.first < k; });
  return it != v.end() && it->first == key ? it->second : 0;
}

}  // namespace

void Collider::lookUpSurfaces() {
  const size_t n = owner().components().size();
  if (n == surfacesSeenAt) return;
  surfacesSeenAt = n;
  groundSurface = owner().getComponent<GroundSurface>();
  terrainSurfaces = owner().getComponent<TerrainSurfaces>();
}

void WheelRaycaster::noteHit(const btVector3& from, const btCollisionObject* object) {
  // Each step casts one ray per wheel; a few steps' worth is plenty to find this step's.
  if (hits_.size() >= 64) hits_.erase(hits_.begin(), hits_.begin() + 32);
  hits_.push_back({from, object});
}

const btCollisionObject* WheelRaycaster::hitFrom(const btVector3& from) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->from == from) return it->object;
  return nullptr;
}

void WorldImpl::collectContacts() {
  contacts.begin();
  lastImpulses.swap(impulses);
  impulses.clear();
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
    if (!trig) {
      float impulse = 0;
      for (int p = 0; p < points; ++p) impulse += m->getContactPoint(p).getAppliedImpulse();
      impulses.emplace_back(pairKey(a->id, b->id), impulse);
    }
  }
  sumImpulses(impulses);
  events_.clear();
  const std::vector<std::pair<int, int>>& began = contacts.finish();
  noteVehicleContacts(began);
  for (auto [x, y] : began) {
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

void WorldImpl::noteVehicleContacts(const std::vector<std::pair<int, int>>& began) {
  for (auto& r : vehicles) {
    r->impact = 0;
    if (!r->inWorld || !r->vehicle) continue;
    int n = r->vehicle->getNumWheels();
    r->ground.assign(static_cast<size_t>(n), Surface::Dirt);
    r->groundId.assign(static_cast<size_t>(n), 0);
    r->groundCell.assign(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
      const btWheelInfo& w = r->vehicle->getWheelInfo(i);
      Collider* c = groundOf(w, *r->raycaster);
      const size_t at = static_cast<size_t>(i);
      r->groundCell[at] = cellUnder(c, w);
      r->ground[at] = surfaceOf(c, r->groundCell[at]);
      r->groundId[at] = c ? c->id : 0;
    }
  }
  for (auto [x, y] : began) {
    Collider* a = find(x);
    Collider* b = find(y);
    if (!a || !b || !a->rigid || !b->rigid) continue;
    uint64_t key = pairKey(x, y);
    float impulse = std::max(impulseOf(impulses, key), impulseOf(lastImpulses, key));
    // The impulse over the pair's combined inverse mass is the closing speed it took away.
    float speed = impulse * (a->rigid->getInvMass() + b->rigid->getInvMass());
    for (auto& r : vehicles)
      if (r->chassis == a || r->chassis == b) r->impact = std::max(r->impact, speed);
  }
}

void WorldImpl::dispatch() {
  // The step's events are set aside before any callback runs; both lists keep their room from
  // step to step.
  dispatching_.swap(events_);
  events_.clear();
  for (const Event& e : dispatching_) {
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
  dispatching_.clear();
}

}  // namespace vorn::physics_detail
