/*
 * Turns a script's REF text into an object, material, texture, number or text. The part before the
 * first colon is read as a field, a type name or an object path, in that order of trial; the :N
 * steps after it then walk down through children. Whatever does not resolve throws, so callers
 * need no check for a missing result, only for one of the wrong kind.
 */
#include "app/script/ref.h"

#include <charconv>
#include <sstream>

#include "engine/scene/ui_action.h"

namespace vorn {
namespace {

[[noreturn]] void bad(const std::string& ref, const std::string& why) {
  throw ScriptError{2, "REF " + ref + " does not resolve: " + why};
}

// True only when the whole of s is a number: "12" passes, while "12x", "-1" and the empty string
// do not. On false, out must not be used.
bool parseIndex(std::string_view s, size_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

SceneObject* findPath(Runtime& rt, std::string_view path) {
  for (Scene* s : rt.scenes())
    if (SceneObject* o = s->find(path)) return o;
  return nullptr;
}

// The caller makes sure that head contains a dot. For "Foo.items[2]" the type name is Foo, the
// index 2, and rest is cut down to items before the field lookup.
RefValue fieldValue(Runtime& rt, const std::string& ref, std::string_view head) {
  size_t dot = head.find('.');
  std::string typeName(head.substr(0, dot));
  std::string_view rest = head.substr(dot + 1);
  std::optional<size_t> index;
  if (size_t br = rest.find('['); br != std::string_view::npos) {
    if (rest.back() != ']') bad(ref, "expected TYPE.field[index]");
    size_t i;
    if (!parseIndex(rest.substr(br + 1, rest.size() - br - 2), i)) bad(ref, "bad index");
    index = i;
    rest = rest.substr(0, br);
  }
  const TypeInfo* type = rt.registry().find(typeName);
  if (!type) bad(ref, "no component type " + typeName);
  const FieldInfo* f = type->field(rest);
  if (!f) bad(ref, typeName + " has no field " + std::string(rest));
  Component* c = nullptr;
  // A static field has no owner, so it can be read with no live component, and c stays null for
  // it.
  if (!f->isStatic()) {
    c = liveComponent(*type);
    if (!c) bad(ref, "no live " + typeName + " in the loaded scenes");
  }
  void* addr = f->at(c);
  if (f->list && !index) bad(ref, std::string(rest) + " is a list: add [index]");
  if (!f->list && index) bad(ref, std::string(rest) + " is not a list");
  size_t i = index.value_or(0);
  if (f->list && i >= f->size(addr))
    bad(ref, "index " + std::to_string(i) + " is past the end of " + std::string(rest) + " (" +
                 std::to_string(f->size(addr)) + " entries)");
  RefValue v;
  // The argument is a null pointer that only carries the element type and is not dereferenced; the
  // bounds check above must come first, because the vector is indexed unchecked.
  auto elem = [&](auto* scalar) -> decltype(*scalar) {
    using T = std::remove_reference_t<decltype(*scalar)>;
    if (f->list) return (*static_cast<std::vector<T>*>(addr))[i];
    return *static_cast<T*>(addr);
  };
  switch (f->kind) {
    case FieldKind::Int:
      v.number = elem(static_cast<int*>(nullptr));
      break;
    case FieldKind::Float:
      v.number = elem(static_cast<float*>(nullptr));
      break;
    case FieldKind::Bool:
      v.number = *static_cast<bool*>(addr) ? 1 : 0;
      break;
    case FieldKind::String:
      v.text = elem(static_cast<std::string*>(nullptr));
      break;
    case FieldKind::Object:
    case FieldKind::Component:
      v.object = f->objectAt(addr, i);
      if (!v.object) bad(ref, "the field holds no object");
      break;
    case FieldKind::Material:
      v.material = elem(static_cast<Material**>(nullptr));
      break;
    case FieldKind::Texture:
      v.texture = elem(static_cast<Texture**>(nullptr));
      break;
    default:
      bad(ref, "that kind of field cannot be read by a script");
  }
  return v;
}

}  // namespace

// Tests the members in a fixed order and words the first one set. Both error messages and
// expect-static use the result, so a change of wording can break scripts.
std::string RefValue::describe() const {
  std::ostringstream o;
  if (object)
    o << object->path();
  else if (material)
    o << "material " << material->name;
  else if (texture)
    o << texture->name;
  else if (number)
    o << *number;
  else if (text)
    o << '"' << *text << '"';
  else
    o << "nothing";
  return o.str();
}

RefValue resolveRef(Runtime& rt, const std::string& ref) {
  if (ref.empty()) bad(ref, "empty");
  // Split off ":N" child steps (an object path never contains ':').
  std::string_view all(ref);
  size_t colon = all.find(':');
  std::string_view head = all.substr(0, colon);
  RefValue v;
  size_t slash = head.find('/');
  std::string_view first = head.substr(0, slash);
  // Without a slash, a dot means TYPE.field. A bare name that is both a type and an object path
  // goes to the object, since the type branch is taken only when findPath comes up empty.
  if (first.find('.') != std::string_view::npos && slash == std::string_view::npos) {
    v = fieldValue(rt, ref, head);
  } else if (const TypeInfo* t =
                 slash == std::string_view::npos ? rt.registry().find(head) : nullptr;
             t && !findPath(rt, head)) {
    Component* c = liveComponent(*t);
    if (!c) bad(ref, "no live " + t->name + " in the loaded scenes");
    v.object = &c->object();
  } else {
    v.object = findPath(rt, head);
    if (!v.object) bad(ref, "no object at that path in the loaded scenes");
  }
  // Each turn takes one :N. In "A/B:1:0" the colon is at 3, child 1 is taken, the colon moves to 3
  // + 1 + 1 = 5, and child 0 of that child ends the loop.
  while (colon != std::string_view::npos) {
    std::string_view rest = all.substr(colon + 1);
    size_t next = rest.find(':');
    size_t n;
    if (!parseIndex(rest.substr(0, next), n)) bad(ref, "expected :N with a child number");
    if (!v.object) bad(ref, ":N needs an object");
    SceneObject* child = v.object->child(n);
    if (!child)
      bad(ref, v.object->path() + " has " + std::to_string(v.object->childCount()) + " children");
    v.object = child;
    colon = next == std::string_view::npos ? next : colon + 1 + next;
  }
  return v;
}

SceneObject& resolveObject(Runtime& rt, const std::string& ref) {
  RefValue v = resolveRef(rt, ref);
  if (!v.object) bad(ref, "it names " + v.describe() + ", not an object");
  return *v.object;
}

}  // namespace vorn
