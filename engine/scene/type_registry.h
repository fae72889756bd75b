// The reflection table: each component type registers its name, its scene fields and its
// handlers once. The scene loader, button wiring and the automation script all read this table.
//
//   registry.add<Garage_Vorn_Kx>("Garage_Vorn_Kx")
//       .field("VehiclePrice", &Garage_Vorn_Kx::VehiclePrice)
//       .handler("Buy", &Garage_Vorn_Kx::Buy)
//       .staticField("_index", &Garage_Vorn_Kx::_index);
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vorn {

enum class FieldKind {
  Int,
  Float,
  Bool,
  String,
  Vec3,
  Color,
  Object,
  Component,
  Texture,
  Material,
  Mesh,
  Sound,
  Actions
};

struct UiAction;
struct SceneDocument;  // json_document.h

const char* fieldKindName(FieldKind k);

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool list = false;
  std::type_index componentType = typeid(void);  // for Component refs
  // Address of the field (or of the std::vector for a list) in a component; null for statics.
  std::function<void*(Component&)> address;
  void* staticAddress = nullptr;
  bool isStatic() const { return staticAddress != nullptr; }
  void* at(Component* c) const { return staticAddress ? staticAddress : address(*c); }

  // Typed access generated per field, for the loader and the automation script.
  std::function<size_t(void*)> size;               // list length (1 for a scalar)
  std::function<void(void*)> clear;                // empty a list
  std::function<Component*(SceneObject&)> findOn;  // Component refs: the component to bind
  std::function<void(void*, long, Component*)> setComponent;  // index -1 = scalar, else append
  std::function<SceneObject*(void*, size_t)> objectAt;        // Object/Component refs
};

using HandlerArg = std::variant<std::monostate, int, std::string>;
enum class ArgKind { None, Int, String };

struct HandlerInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const HandlerArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isA;
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  // Puts the type's class-wide state back as at program start: every static field, and what
  // the type keeps besides (see TypeBuilder::classWide).
  std::vector<std::function<void()>> classWideResets;

  const FieldInfo* field(std::string_view n) const;
  const HandlerInfo* handler(std::string_view n) const;
};

template <class T>
struct FieldTraits;

namespace detail {
template <class U>
constexpr FieldKind kindOf() {
  using P = std::remove_pointer_t<U>;
  if constexpr (std::is_same_v<U, int>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<U, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<U, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<U, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<U, Vec3>)
    return FieldKind::Vec3;
  else if constexpr (std::is_same_v<U, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<U, SceneObject*>)
    return FieldKind::Object;
  else if constexpr (std::is_same_v<U, Texture*>)
    return FieldKind::Texture;
  else if constexpr (std::is_same_v<U, Material*>)
    return FieldKind::Material;
  else if constexpr (std::is_same_v<U, Mesh*>)
    return FieldKind::Mesh;
  else if constexpr (std::is_same_v<U, SoundClip*>)
    return FieldKind::Sound;
  else if constexpr (std::is_same_v<U, UiAction>)
    return FieldKind::Actions;
  else {
    static_assert(std::is_pointer_v<U> && std::is_base_of_v<Component, P>,
                  "unsupported scene field type");
    return FieldKind::Component;
  }
}
template <class U>
struct ListOf {
  using Elem = U;
  static constexpr bool list = false;
};
template <class U>
struct ListOf<std::vector<U>> {
  using Elem = U;
  static constexpr bool list = true;
};
// Action lists are one field of their own kind, not a list of fields.
template <>
struct ListOf<std::vector<UiAction>> {
  using Elem = UiAction;
  static constexpr bool list = false;
};
}  // namespace detail

class TypeRegistry;

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f = describe<F>(std::move(name));
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field kept inside a part of the component (a shop family's record, say): `get` returns a
  // reference to it, given the component.
  template <class Get>
  TypeBuilder& fieldAt(std::string name, Get get) {
    using F = std::remove_reference_t<std::invoke_result_t<Get&, T&>>;
    FieldInfo f = describe<F>(std::move(name));
    f.address = [get](Component& c) -> void* { return &get(static_cast<T&>(c)); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class F>
  TypeBuilder& staticField(std::string name, F* address) {
    FieldInfo f = describe<F>(std::move(name));
    f.staticAddress = address;
    info_.fields.push_back(std::move(f));
    // Class-wide fields start value-initialised (0, false, empty).
    info_.classWideResets.push_back([address] { *address = F{}; });
    return *this;
  }
  // Class-wide state the type keeps outside its static fields (a liveness handle, a private
  // ticket): how to put it back as at program start. Installed wiring is not state.
  TypeBuilder& classWide(std::function<void()> reset) {
    info_.classWideResets.push_back(std::move(reset));
    return *this;
  }
  TypeBuilder& handler(std::string name, void (T::*fn)()) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::None,
         [fn](Component& c, const HandlerArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& handler(std::string name, void (T::*fn)(int)) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::Int,
         [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); }});
    return *this;
  }
  TypeBuilder& handler(std::string name, void (T::*fn)(const std::string&)) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::String, [fn](Component& c, const HandlerArg& a) {
           (static_cast<T&>(c).*fn)(std::get<std::string>(a));
         }});
    return *this;
  }
  // Handlers that are calls rather than members: one operation of a family with the member's
  // number bound, registered under its own name.
  TypeBuilder& handlerCall(std::string name, std::function<void(T&)> fn) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::None,
         [fn = std::move(fn)](Component& c, const HandlerArg&) { fn(static_cast<T&>(c)); }});
    return *this;
  }
  TypeBuilder& handlerCall(std::string name, std::function<void(T&, int)> fn) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::Int, [fn = std::move(fn)](Component& c, const HandlerArg& a) {
           fn(static_cast<T&>(c), std::get<int>(a));
         }});
    return *this;
  }
  // Handlers whose result the buttons ignore (e.g. a query that also loads).
  template <class R>
  TypeBuilder& handler(std::string name, R (T::*fn)()) {
    info_.handlers.push_back(
        {std::move(name), ArgKind::None,
         [fn](Component& c, const HandlerArg&) { (void)(static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  template <class F>
  FieldInfo describe(std::string name) {
    using L = detail::ListOf<F>;
    using E = typename L::Elem;
    constexpr FieldKind kind = detail::kindOf<E>();
    FieldInfo f;
    f.name = std::move(name);
    f.kind = kind;
    f.list = L::list;
    if constexpr (L::list) {
      f.size = [](void* a) { return static_cast<F*>(a)->size(); };
      f.clear = [](void* a) { static_cast<F*>(a)->clear(); };
    } else {
      f.size = [](void*) -> size_t { return 1; };
      f.clear = [](void*) {};
    }
    if constexpr (kind == FieldKind::Component) {
      using C = std::remove_pointer_t<E>;
      f.componentType = typeid(C);
      f.findOn = [](SceneObject& o) -> Component* { return o.getComponent<C>(); };
      f.setComponent = [](void* a, long i, Component* c) {
        C* typed = dynamic_cast<C*>(c);
        if constexpr (L::list) {
          (void)i;
          static_cast<F*>(a)->push_back(typed);
        } else {
          (void)i;
          *static_cast<E*>(a) = typed;
        }
      };
    }
    if constexpr (kind == FieldKind::Component || kind == FieldKind::Object) {
      f.objectAt = [](void* a, size_t i) -> SceneObject* {
        E e;
        if constexpr (L::list) {
          auto& v = *static_cast<F*>(a);
          if (i >= v.size()) return nullptr;
          e = v[i];
        } else {
          e = *static_cast<E*>(a);
        }
        if (!e) return nullptr;
        if constexpr (kind == FieldKind::Component)
          return &e->object();
        else
          return e;
      };
    }
    return f;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(T);
    info->isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->create = []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        c->hooks_ = Component::hooksOf<T>();
        return c;
      };
    TypeInfo& ref = *info;
    byCpp_[typeid(T)] = &ref;
    types_[name] = std::move(info);
    return TypeBuilder<T>(ref);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  // Makes a component of the named type, tagged with its TypeInfo; null for unknown names.
  std::unique_ptr<Component> create(const TypeInfo& t) const;
  void forEach(const std::function<void(const TypeInfo&)>& fn) const;
  // Every registered type's class-wide state back as at program start (between tests, which
  // share one process).
  void resetClassWide() const;

  // A reader of a data file that stands for scene objects in a scene file, as
  // {"KEY": "file.json", "name": "Root"}: given the asset directory, the file (relative to it)
  // and the root's name, it returns the scene-file document (JSON text, "assets" and "objects")
  // the file stands for. It reports a bad file by throwing SceneFileError.
  using FileReader = std::function<std::string(const std::filesystem::path& assetDir,
                                               const std::string& file, const std::string& name)>;
  void addFileReader(std::string key, FileReader reader) {
    documentReaders_.erase(key);
    readers_[std::move(key)] = std::move(reader);
  }
  const FileReader* fileReader(std::string_view key) const {
    auto it = readers_.find(key);
    return it == readers_.end() ? nullptr : &it->second;
  }
  // The same for a reader that builds the document in memory: it fills `out` (see
  // json_document.h) and the loader takes the document as it is, never printed and parsed again.
  // A key has one reader: adding either kind replaces the other.
  using DocumentReader =
      std::function<void(const std::filesystem::path& assetDir, const std::string& file,
                         const std::string& name, SceneDocument& out)>;
  void addDocumentReader(std::string key, DocumentReader reader) {
    readers_.erase(key);
    documentReaders_[std::move(key)] = std::move(reader);
  }
  const DocumentReader* documentReader(std::string_view key) const {
    auto it = documentReaders_.find(key);
    return it == documentReaders_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, FileReader, std::less<>> readers_;
  std::map<std::string, DocumentReader, std::less<>> documentReaders_;
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::map<std::type_index, TypeInfo*> byCpp_;
};

}  // namespace vorn
