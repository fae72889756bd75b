/*
 * Looks up registered component types, their fields and handlers, and builds components from them.
 * A lookup that finds nothing returns null, leaving the caller to report it. The registry owns
 * each TypeInfo on the heap, and both type maps and the created components point to that one
 * record.
 */
#include "engine/scene/type_registry.h"

namespace vorn {

const char* fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::String:
      return "a string";
    case FieldKind::Vec3:
      return "an array of 3 numbers";
    case FieldKind::Color:
      return "an array of 3 or 4 numbers (r, g, b[, a])";
    case FieldKind::Object:
      return "an object path";
    case FieldKind::Component:
      return "an object path (to an object carrying the component)";
    case FieldKind::Texture:
      return "a texture name";
    case FieldKind::Material:
      return "a material name";
    case FieldKind::Mesh:
      return "a mesh name";
    case FieldKind::Sound:
      return "a sound name";
    case FieldKind::Actions:
      return "a list of actions";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // A linear scan in registration order, so the first of two equal names wins.
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
  for (auto& h : handlers)
    if (h.name == n) return &h;
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = byCpp_.find(t);
  return it == byCpp_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& t) const {
  // Abstract types and those without a default constructor have no factory, though they can still
  // be found.
  if (!t.create) return nullptr;
  auto c = t.create();
  // The component keeps a plain pointer, so the TypeInfo must outlive its use.
  c->type_ = &t;
  return c;
}

void TypeRegistry::forEach(const std::function<void(const TypeInfo&)>& fn) const {
  for (auto& [n, t] : types_) fn(*t);
}

void TypeRegistry::resetClassWide() const {
  // Runs types in name order and each type's resets in registration order.
  for (auto& [n, t] : types_)
    for (auto& reset : t->classWideResets) reset();
}

}  // namespace vorn
