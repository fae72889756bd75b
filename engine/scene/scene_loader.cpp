/*
 * Turns a scene's JSON file, and whatever it includes, into a Scene whose components have not been
 * woken. Reading comes first: objects are built and placed, plain field values are written
 * straight into the components, and fields that name objects, components or assets are queued with
 * their place in the file. Once every file has been read, materials get their textures and the
 * queued fields are looked up, so a name may be used before it is defined. New assets are staged
 * apart and reach the scene's library only at the very end, so a failed load leaves that library
 * as it was. Every fault is thrown as a SceneFileError that tells where the bad value sits.
 */
#include "engine/scene/scene_loader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/bounded_file.h"
#include "engine/base/log.h"
#include "engine/scene/json_document.h"
#include "engine/scene/model_file.h"
#include "engine/scene/ui_action.h"

namespace vorn {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Limits that keep a hostile or broken file from exhausting the stack: the loader, the JSON
// library's printer and the scene's own tree walks all recurse (the nesting inside one file is
// limited by parseJsonDocument).
constexpr int kMaxObjectDepth = 128;  // scene objects inside one another, across includes
// Counts the scene's own file too: sixteen files may be open inside one another, and a seventeenth
// is refused.
constexpr size_t kMaxIncludeDepth = 16;

// Used to quote a bad value in an error, so it must not throw itself: bytes that are not valid
// UTF-8 are replaced rather than rejected. Text over 60 bytes is cut to 57 plus three dots, so a
// whole object given in place of a number does not flood the message.
std::string found(const json& v) {
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// Where a value sits, for messages: the file it came from and its JSON path there.
struct Where {
  std::string file;
  std::string path;
  // Each step down yields a new Where and leaves the parent's alone, so a loop can go on deriving
  // from the same `at`. Starting from an empty path, at / "objects" / 0 / "name" reads
  // "/objects/0/name".
  Where operator/(const std::string& key) const { return {file, path + "/" + key}; }
  Where operator/(size_t i) const { return {file, path + "/" + std::to_string(i)}; }
  [[noreturn]] void fail(const std::string& what) const { throw SceneFileError(file, path, what); }
  [[noreturn]] void expected(const std::string& what, const json& v) const {
    fail("expected " + what + ", found " + found(v));
  }
};

// A field whose value names something that may be defined later in the files.
struct PendingRef {
  Where at;
  Component* component;
  const FieldInfo* field;
  // The object that carries the component; paths starting with "." or ".." are followed from here.
  SceneObject* holder;
  // A copy, because the parsed document is a local of loadFile() or loadRead() and is gone by the
  // time references are resolved.
  json value;
};

// Good for one load only. The names, references and staged assets gather across all files and are
// not reset, and a throw leaves stack_ and objectDepth_ part-way.
class Loader {
 public:
  Loader(const fs::path& assetDir, const TypeRegistry& reg, Scene& scene)
      : assetDir_(assetDir), reg_(reg), scene_(scene) {}

  void loadTop(const std::string& file) {
    loadFile(
        file, [this](std::unique_ptr<SceneObject> o) { scene_.addRoot(std::move(o)); }, nullptr,
        json());
    // Materials look up their textures while both still sit in staged_. Components are then given
    // pointers to staged assets as well, so adopt() has to take the assets over without changing
    // their addresses.
    resolveMaterials();
    // By now every root has been added to the scene, so a path can lead to an object that stands
    // later in the file or in another included file.
    for (auto& r : refs_) resolve(r);
    // Only a scene that loaded whole adds its assets to the run's library.
    scene_.assets().adopt(std::move(staged_));
  }

 private:
  using Place = std::function<void(std::unique_ptr<SceneObject>)>;

  // `from` is the include entry that named the file as `named` (null for the scene's own file).
  json readJson(const std::string& file, const Where* from, const json& named) {
    BoundedRead in = readBoundedFile(assetDir_ / file);
    // An unreadable include is blamed on the entry that named it, in the including file; only the
    // scene's own file is reported under its own name.
    if (!in.ok && from)
      from->fail("expected a readable scene file, found " + found(named) + " (" + file + ": " +
                 in.error + ")");
    if (!in.ok) throw SceneFileError(file, "", "cannot read the file: " + in.error);
    return parseJsonDocument(file, in.bytes);
  }

  // Included names are relative to the file they stand in: "../levels/a.json" inside
  // "scenes/menu.json" becomes "levels/a.json". The normal form also matters to the cycle check in
  // loadFile(), which compares names as text and would otherwise take "scenes/./a.json" and
  // "scenes/a.json" for two files.
  static std::string joinRelative(const std::string& from, const std::string& inc) {
    fs::path p = fs::path(from).parent_path() / inc;
    return p.lexically_normal().generic_string();
  }

  // `place` decides where the file's objects go: to the scene's roots, or to the children of the
  // object whose list holds the include. The same file can therefore serve at either level.
  void loadFile(const std::string& file, const Place& place, const Where* from, const json& named) {
    for (auto& f : stack_)
      if (f == file) {
        // For a file a.json that includes b.json, which includes a.json again, the message shows
        // "a.json -> b.json -> a.json".
        std::string chain;
        for (auto& s : stack_) chain += s + " -> ";
        // Only an include can close a cycle, so `from` is set here.
        from->fail("expected a file that is not already being included, found " + found(named) +
                   " (include cycle " + chain + file + ")");
      }
    if (from && stack_.size() >= kMaxIncludeDepth)
      from->fail("expected includes at most " + std::to_string(kMaxIncludeDepth) +
                 " files deep, found " + found(named) + " one level further");
    // Pushed before anything inside is read, since nested includes check themselves against this
    // stack and startAsset() takes its last entry as the file being read.
    stack_.push_back(file);
    json doc = readJson(file, from, named);
    Where at{file, ""};
    if (!doc.is_object()) at.expected("a JSON object with \"objects\" and \"assets\"", doc);
    for (auto& [k, v] : doc.items())
      if (k != "objects" && k != "assets" && k != "comment")
        (at / k).fail("unknown key; expected \"objects\", \"assets\" or \"comment\"");
    if (doc.contains("assets")) loadAssets(doc["assets"], at / "assets");
    if (doc.contains("objects")) loadObjectList(doc["objects"], at / "objects", place);
    stack_.pop_back();
  }

  void loadObjectList(const json& list, const Where& at, const Place& place) {
    if (!list.is_array()) at.expected("a list of objects", list);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      // The included objects are placed here and now, before the next entry of the list, so they
      // take the include's position in scene order.
      if (e.is_object() && e.contains("include")) {
        const json& inc = e["include"];
        if (!inc.is_string()) (at / i / "include").expected("a file name", inc);
        if (e.size() != 1) (at / i).fail("an include entry takes no other keys");
        Where from = at / i / "include";
        loadFile(joinRelative(at.file, inc.get<std::string>()), place, &from, inc);
      } else if (const std::string* key = readerKey(e)) {
        loadRead(e, *key, at / i, place);
      } else {
        place(buildObject(e, at / i));
      }
    }
  }

  // A number of the file must be finite as a float: 1e300 would turn into infinity.
  static bool isFloat(const json& x) {
    if (!x.is_number()) return false;
    const double d = x.get<double>();
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
  }

  static float floatValue(const json& x, const Where& w) {
    if (!x.is_number()) w.expected("a number", x);
    if (!isFloat(x)) w.expected("a number within the range of a float", x);
    return x.get<float>();
  }

  // The key of an entry that a registered file reader stands for ({"level": FILE, "name": N}).
  const std::string* readerKey(const json& e) const {
    if (!e.is_object()) return nullptr;
    // The JSON library keeps an object's keys sorted, so with two reader keys in one entry the
    // first in that order is taken and loadRead() then refuses the other as unknown. The pointer
    // returned leads into `e` and is good only as long as `e` is.
    for (auto& [k, v] : e.items())
      if (reg_.fileReader(k) || reg_.documentReader(k)) return &k;
    return nullptr;
  }

  // Hands the entry's file to a registered reader and treats what it makes like an included scene
  // file. A document reader fills in JSON that is already built; a file reader returns text, which
  // is parsed here. When both are registered for a key, the document reader is used.
  void loadRead(const json& e, const std::string& key, const Where& at, const Place& place) {
    const json& file = e[key];
    if (!file.is_string()) (at / key).expected("a file name", file);
    std::string name;
    for (auto& [k, v] : e.items()) {
      if (k == key) continue;
      if (k != "name") (at / k).fail("unknown key; expected \"" + key + "\" and \"name\"");
      if (!v.is_string()) (at / k).expected("a name", v);
      name = v.get<std::string>();
    }
    std::string path = joinRelative(at.file, file.get<std::string>());
    json doc;
    if (const TypeRegistry::DocumentReader* reader = reg_.documentReader(key)) {
      SceneDocument made;
      (*reader)(assetDir_, path, name, made);
      doc = std::move(made.json);
    } else {
      std::string text = (*reg_.fileReader(key))(assetDir_, path, name);
      try {
        doc = json::parse(text);
      } catch (const json::parse_error& err) {
        at.fail(std::string("the reader of ") + path + " made no document (" + err.what() + ")");
      }
    }
    // Errors and relative names inside the made document count from the file that was read, not
    // from the scene file holding the entry. stack_ is left alone, so assets defined in it are
    // recorded under the file that stack_ still has on top.
    Where made{path, ""};
    // Remembered only for objectRef(), which uses it to name the right file when a path into this
    // object leads nowhere.
    if (!name.empty()) readRoots_[name] = path;
    if (doc.contains("assets")) loadAssets(doc["assets"], made / "assets");
    if (doc.contains("objects")) loadObjectList(doc["objects"], made / "objects", place);
  }

  static Vec3 vec3(const json& v, const Where& at) {
    if (!v.is_array() || v.size() != 3 || !isFloat(v[0]) || !isFloat(v[1]) || !isFloat(v[2]))
      at.expected("an array of 3 numbers", v);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  static Color color(const json& v, const Where& at) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
      at.expected(fieldKindName(FieldKind::Color), v);
    for (auto& c : v)
      if (!isFloat(c)) at.expected(fieldKindName(FieldKind::Color), v);
    // Three components mean opaque: [1, 0.5, 0] gets an alpha of 1. Values are not held to 0..1
    // here.
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
  }

  // Returns a reference into `v`, not a copy, so a caller that keeps the text beyond the document
  // must copy it.
  static const std::string& str(const json& v, const Where& at, const char* what = "a string") {
    if (!v.is_string()) at.expected(what, v);
    return v.get_ref<const std::string&>();
  }

  std::unique_ptr<SceneObject> buildObject(const json& j, const Where& at) {
    if (!j.is_object()) at.expected("an object description", j);
    auto obj = std::make_unique<SceneObject>();
    // Keys arrive sorted, not as written: "children" and "components" are handled before "name"
    // and "position". Code run from here must not count on the object already having its name or
    // its place; messages go by the JSON path instead.
    for (auto& [k, v] : j.items()) {
      Where w = at / k;
      if (k == "name") {
        obj->setName(str(v, w));
      } else if (k == "tag") {
        obj->setTag(str(v, w));
      } else if (k == "active") {
        if (!v.is_boolean()) w.expected("true or false", v);
        obj->setActive(v.get<bool>());
      } else if (k == "position") {
        obj->setLocalPosition(vec3(v, w));
      } else if (k == "rotation") {
        Vec3 e = vec3(v, w);
        obj->setLocalRotation(Quat::euler(e));
      } else if (k == "scale") {
        obj->setLocalScale(vec3(v, w));
      } else if (k == "components") {
        if (!v.is_array()) w.expected("a list of components", v);
        for (size_t i = 0; i < v.size(); ++i) buildComponent(*obj, v[i], w / i);
      } else if (k == "children") {
        SceneObject* parent = obj.get();
        // Counts the "children" lists open at this moment. Being a member, the count carries on
        // through includes, so splitting a deep tree over several files does not get round the
        // limit. A root stands at 0 and may have 128 levels below it; opening a 129th list fails.
        if (++objectDepth_ > kMaxObjectDepth)
          w.fail("expected objects at most " + std::to_string(kMaxObjectDepth) +
                 " levels deep (counting included files)");
        // The raw pointer holds good throughout the call, because `obj` keeps the parent on the
        // heap until it is returned.
        loadObjectList(
            v, w, [parent](std::unique_ptr<SceneObject> c) { parent->addChild(std::move(c)); });
        --objectDepth_;
      } else if (k != "comment") {
        w.fail(
            "unknown key; expected name, tag, active, position, rotation, scale, components or "
            "children");
      }
    }
    return obj;
  }

  void buildComponent(SceneObject& obj, const json& j, const Where& at) {
    if (!j.is_object()) at.expected("a component description with a \"type\"", j);
    if (!j.contains("type")) at.fail("expected a \"type\" naming a component type");
    const std::string& typeName = str(j["type"], at / "type", "a component type name");
    const TypeInfo* type = reg_.find(typeName);
    // A type can be registered without a way to create it; such a type is refused here just like
    // an unknown name.
    if (!type || !type->create) (at / "type").expected("a registered component type", j["type"]);
    // The component joins its object before its fields are read, because plain values are written
    // directly into it and queued references keep this pointer until the end of the load.
    Component* c = obj.addComponent(reg_.create(*type));
    for (auto& [k, v] : j.items()) {
      if (k == "type" || k == "comment") continue;
      Where w = at / k;
      // Taken before the field lookup, since it is a switch on the component itself and not one of
      // the type's registered fields.
      if (k == "enabled") {
        if (!v.is_boolean()) w.expected("true or false", v);
        c->setEnabled(v.get<bool>());
        continue;
      }
      const FieldInfo* f = type->field(k);
      if (!f) w.fail("unknown field of " + typeName + "; expected one of " + fieldNames(*type));
      if (f->isStatic()) w.fail("\"" + k + "\" is class-wide and cannot be set from a scene");
      setField(*c, obj, *f, v, w);
    }
  }

  static std::string fieldNames(const TypeInfo& type) {
    std::string names;
    for (const FieldInfo& f : type.fields)
      if (!f.isStatic()) names += f.name + ", ";
    // Each name was added with ", " after it, so the last two characters are cut: "speed, target,
    // " becomes "speed, target or enabled".
    return names.empty() ? "enabled" : names.substr(0, names.size() - 2) + " or enabled";
  }

  // An integer of the file must fit an int; a huge unsigned one must not wrap round to a small one.
  static int intValue(const json& x, const Where& w) {
    if (!x.is_number_integer()) w.expected("an integer", x);
    // The JSON library stores large positive integers as unsigned. Each kind is compared in its
    // own type, because 18446744073709551615 read as signed would come out as -1 and pass for a
    // small number.
    bool fits = x.is_number_unsigned()
                    ? x.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                    : x.get<long long>() >= INT_MIN && x.get<long long>() <= INT_MAX;
    if (!fits) w.expected("an integer that fits in 32 bits", x);
    return static_cast<int>(x.get<long long>());
  }

  // `addr` must point to a T, or to a std::vector<T> when `list` is set; the casts check nothing,
  // so the caller's T has to match the field's kind. A list from the file replaces the default
  // entries instead of adding to them.
  template <class T, class Parse>
  static void fill(void* addr, bool list, const json& v, const Where& at, FieldKind kind,
                   Parse parse) {
    if (!list) {
      *static_cast<T*>(addr) = parse(v, at);
      return;
    }
    if (!v.is_array()) at.expected(std::string("a list, each entry ") + fieldKindName(kind), v);
    auto& out = *static_cast<std::vector<T>*>(addr);
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) out.push_back(parse(v[i], at / i));
  }

  void setField(Component& c, SceneObject& holder, const FieldInfo& f, const json& v,
                const Where& at) {
    // Values that stand on their own are parsed and stored at once. Kinds that name something else
    // leave the switch by its default and are queued.
    void* addr = f.at(&c);
    switch (f.kind) {
      case FieldKind::Int:
        fill<int>(addr, f.list, v, at, f.kind, intValue);
        return;
      case FieldKind::Float:
        fill<float>(addr, f.list, v, at, f.kind, floatValue);
        return;
      case FieldKind::Bool:
        if (f.list) at.fail("lists of true/false are not supported");
        if (!v.is_boolean()) at.expected("true or false", v);
        *static_cast<bool*>(addr) = v.get<bool>();
        return;
      case FieldKind::String:
        fill<std::string>(addr, f.list, v, at, f.kind,
                          [](const json& x, const Where& w) { return str(x, w); });
        return;
      case FieldKind::Vec3:
        fill<Vec3>(addr, f.list, v, at, f.kind, vec3);
        return;
      case FieldKind::Color:
        fill<Color>(addr, f.list, v, at, f.kind, color);
        return;
      default:
        break;
    }
    // References are resolved once every file has been read.
    if (f.list && !v.is_array())
      at.expected(std::string("a list, each entry ") + fieldKindName(f.kind), v);
    if (f.kind == FieldKind::Actions && !v.is_array()) at.expected("a list of actions", v);
    // resolve() later walks list values by index without looking at their type again, so the list
    // checks just above have to come before this. `f` belongs to the registry's type and `c` to
    // its object, so both addresses stay good until then.
    refs_.push_back({at, &c, &f, &holder, v});
  }

  // "." is the holder, "./Gun" is looked up below it, each leading ".." goes one parent up, and
  // anything else starts at the scene's roots. For "../../Hud" the loop climbs twice, leaving
  // "Hud" to be found below the grandparent.
  SceneObject* findPath(const std::string& path, SceneObject* holder) const {
    if (path == ".") return holder;
    if (path.rfind("./", 0) == 0) return holder->find(path.substr(2));
    if (path.rfind("..", 0) == 0) {
      SceneObject* cur = holder;
      std::string rest = path;
      while (rest.rfind("..", 0) == 0) {
        // Climbing past a root gives null and stays null while the rest of the dots are used up,
        // so such a path counts as not found.
        cur = cur ? cur->parent() : nullptr;
        rest = rest.size() > 2 && rest[2] == '/' ? rest.substr(3) : rest.substr(2);
      }
      if (!cur) return nullptr;
      return rest.empty() ? cur : cur->find(rest);
    }
    return scene_.find(path);
  }

  SceneObject* objectRef(const json& v, const Where& at, SceneObject* holder) const {
    const std::string& p = str(v, at, "an object path");
    SceneObject* o = findPath(p, holder);
    if (!o) {
      // A path into an object a file reader made (a level) names that file: what is missing
      // there is the file's to say, not the referring scene file's.
      const std::string root = p.substr(0, p.find('/'));
      // Applies only to paths that go below the root. If a reader made "Level1" and "Level1/Gate"
      // is missing, the message says that the level's file makes no Gate in Level1; a bare
      // "Level1" gets the general message.
      if (auto it = readRoots_.find(root); it != readRoots_.end() && root != p)
        at.fail("expected the path of an object in the scene, found " + found(v) + ": " +
                it->second + " makes no " + p.substr(root.size() + 1) + " in " + root);
      at.expected("the path of an object in the scene", v);
    }
    return o;
  }

  template <class A>
  A* assetRef(const json& v, const Where& at, A* (AssetLibrary::*lookup)(const std::string&) const,
              const char* what) {
    const std::string& n = str(v, at, what);
    // This load's assets are tried first, then those of earlier scenes. The two cannot disagree,
    // because startAsset() stages nothing under a name the library already holds.
    A* a = (staged_.*lookup)(n);
    if (!a) a = (scene_.assets().*lookup)(n);
    if (!a) at.expected(std::string(what) + " defined under \"assets\"", v);
    return a;
  }

  // One element of a reference field; null entries are allowed and stay null.
  void resolveOne(PendingRef& r, void* addr, const json& v, const Where& at, long index) {
    const FieldInfo& f = *r.field;
    // The pointer type of the argument picks the type behind `addr`: a Texture* is stored in a
    // Texture* field, or appended to a std::vector<Texture*> when `index` is 0 or more. An
    // argument of the wrong pointer type would write through a wrong cast.
    auto put = [&](auto* value) {
      using P = decltype(value);
      if (index < 0)
        *static_cast<P*>(addr) = value;
      else
        static_cast<std::vector<P>*>(addr)->push_back(value);
    };
    if (v.is_null()) {
      // Null is cast to the field's own pointer type because put() chooses its storage from that
      // type, which a bare nullptr would not tell it. In a list the null is appended too, so
      // entries keep the positions they have in the file.
      switch (f.kind) {
        case FieldKind::Object:
          put(static_cast<SceneObject*>(nullptr));
          return;
        case FieldKind::Texture:
          put(static_cast<Texture*>(nullptr));
          return;
        case FieldKind::Material:
          put(static_cast<Material*>(nullptr));
          return;
        case FieldKind::Mesh:
          put(static_cast<Mesh*>(nullptr));
          return;
        case FieldKind::Sound:
          put(static_cast<SoundClip*>(nullptr));
          return;
        case FieldKind::Component:
          f.setComponent(addr, index, nullptr);
          return;
        default:
          break;
      }
    }
    switch (f.kind) {
      case FieldKind::Object:
        put(objectRef(v, at, r.holder));
        return;
      // The field holds a pointer to a particular component class that is not known here, so
      // finding the component and storing it both go through functions the field brings along.
      case FieldKind::Component: {
        SceneObject* o = objectRef(v, at, r.holder);
        Component* c = f.findOn(*o);
        if (!c) {
          const TypeInfo* t = reg_.find(f.componentType);
          at.fail("expected an object carrying a " +
                  (t ? t->name : std::string("matching component")) + ", found " + found(v) +
                  " without one");
        }
        f.setComponent(addr, index, c);
        return;
      }
      case FieldKind::Texture:
        put(assetRef(v, at, &AssetLibrary::texture, "a texture name"));
        return;
      case FieldKind::Material:
        put(assetRef(v, at, &AssetLibrary::material, "a material name"));
        return;
      case FieldKind::Mesh:
        put(assetRef(v, at, &AssetLibrary::mesh, "a mesh name"));
        return;
      case FieldKind::Sound:
        put(assetRef(v, at, &AssetLibrary::sound, "a sound name"));
        return;
      default:
        at.fail("internal: unexpected field kind");
    }
  }

  void resolve(PendingRef& r) {
    void* addr = r.field->at(r.component);
    if (r.field->kind == FieldKind::Actions) {
      auto& out = *static_cast<std::vector<UiAction>*>(addr);
      out.clear();
      for (size_t i = 0; i < r.value.size(); ++i)
        out.push_back(action(r.value[i], r.at / i, r.holder));
      return;
    }
    // An index of -1 marks a single value; list entries pass their position, which is never
    // negative.
    if (!r.field->list) return resolveOne(r, addr, r.value, r.at, -1);
    // Emptied through the field because the element type is not known here. resolveOne() only
    // appends, so without this the file's entries would land behind any defaults.
    r.field->clear(addr);
    for (size_t i = 0; i < r.value.size(); ++i)
      resolveOne(r, addr, r.value[i], r.at / i, static_cast<long>(i));
  }

  UiAction action(const json& j, const Where& at, SceneObject* holder) {
    if (!j.is_object())
      at.expected("an action: {\"call\": \"TYPE.HANDLER\"} or {\"setActive\": PATH}", j);
    UiAction a;
    // "setActive" decides the form first, so an entry that holds "call" as well is refused for an
    // unknown key instead of being read half one way and half the other.
    if (j.contains("setActive")) {
      a.kind = UiAction::Kind::SetActive;
      a.object = objectRef(j["setActive"], at / "setActive", holder);
      if (j.contains("value")) {
        if (!j["value"].is_boolean()) (at / "value").expected("true or false", j["value"]);
        a.value = j["value"].get<bool>();
      }
      for (auto& [k, v] : j.items())
        if (k != "setActive" && k != "value")
          (at / k).fail("unknown key; expected setActive or value");
      return a;
    }
    if (!j.contains("call")) at.fail("expected \"call\" or \"setActive\"");
    const std::string& call = str(j["call"], at / "call", "\"TYPE.HANDLER\"");
    // Split at the last dot, so a type name may hold dots itself: "Ui.Menu.play" gives the type
    // "Ui.Menu" and the handler "play".
    size_t dot = call.rfind('.');
    if (dot == std::string::npos) (at / "call").expected("\"TYPE.HANDLER\"", j["call"]);
    a.type = reg_.find(std::string_view(call).substr(0, dot));
    if (!a.type) (at / "call").expected("a registered component type before the dot", j["call"]);
    a.handler = a.type->handler(std::string_view(call).substr(dot + 1));
    if (!a.handler) (at / "call").expected("a handler of " + a.type->name, j["call"]);
    for (auto& [k, v] : j.items())
      if (k != "call" && k != "arg" && k != "target")
        (at / k).fail("unknown key; expected call, arg or target");
    bool hasArg = j.contains("arg");
    // The handler's signature rules: an argument it does not take is as much an error as one that
    // is missing or of the wrong type. A missing one is passed on as a null value, so the message
    // ends in "found null".
    switch (a.handler->arg) {
      case ArgKind::None:
        if (hasArg) (at / "arg").expected("no argument for " + a.handler->name, j["arg"]);
        break;
      case ArgKind::Int: {
        if (!hasArg || !j["arg"].is_number_integer())
          (at / "arg")
              .expected("an integer argument for " + a.handler->name, hasArg ? j["arg"] : json());
        a.arg = intValue(j["arg"], at / "arg");
        break;
      }
      case ArgKind::String:
        if (!hasArg || !j["arg"].is_string())
          (at / "arg")
              .expected("a string argument for " + a.handler->name, hasArg ? j["arg"] : json());
        a.arg = j["arg"].get<std::string>();
        break;
    }
    if (j.contains("target")) {
      SceneObject* o = objectRef(j["target"], at / "target", holder);
      // The first matching component, as a component reference binds.
      for (auto& c : o->components())
        if (!a.target && a.type->isA(*c)) a.target = c.get();
      if (!a.target)
        (at / "target")
            .fail("expected an object carrying a " + a.type->name + ", found " +
                  found(j["target"]) + " without one");
    }
    return a;
  }

  void loadAssets(const json& j, const Where& at) {
    if (!j.is_object()) at.expected("an object of asset tables", j);
    for (auto& [k, v] : j.items()) {
      Where w = at / k;
      if (!v.is_object()) w.expected("an object mapping names to definitions", v);
      for (auto& [name, def] : v.items()) {
        Where d = w / name;
        if (!def.is_object()) d.expected("an asset definition object", def);
        if (k == "textures")
          addTexture(name, def, d);
        else if (k == "materials")
          addMaterial(name, def, d);
        else if (k == "meshes")
          addMesh(name, def, d);
        else if (k == "sounds")
          addSound(name, def, d);
        else
          w.fail("unknown asset table; expected textures, materials, meshes or sounds");
      }
    }
  }

  // Refuses a key before `fn` sees it. The callbacks rely on this: their last else branch takes
  // whatever allowed key is left without testing its name.
  template <class Fn>
  static void keys(const json& def, const Where& at, std::initializer_list<const char*> allowed,
                   Fn fn) {
    for (auto& [k, v] : def.items()) {
      bool ok = false;
      for (auto* a : allowed) ok |= k == a;
      if (!ok) (at / k).fail("unknown key of this asset");
      fn(k, v, at / k);
    }
  }

  // A name defined twice in one load is a fault. True when the run's library already holds the
  // asset from an earlier scene: the definition is still read (and checked) but the object in the
  // library stays as it is; a definition that differs from the first is one warning.
  bool startAsset(AssetKind kind, const std::string& name, const json& def, const Where& at,
                  const char* what) {
    // Kind and name form the key together, so a texture and a material may share a name. Including
    // a file that defines assets twice in one load fails here on its second pass.
    if (!definedHere_.insert({kind, name}).second)
      at.fail(std::string("a ") + what + " of this name is already defined");
    // Keys are sorted in this text and layout is gone, so two definitions that differ only in key
    // order or spacing compare equal. Numbers compare as written out: 1 and 1.0 count as
    // different.
    std::string text = def.dump();
    const AssetLibrary& run = scene_.assets();
    if (!run.has(kind, name)) {
      staged_.noteDefinition(kind, name, {std::move(text), stack_.back()});
      return false;
    }
    const AssetLibrary::Definition* first = run.definitionOf(kind, name);
    if (first && first->text != text)
      Log::warning(stack_.back() + ": the " + what + " \"" + name +
                   "\" differs from its definition in " + first->file +
                   "; the run keeps the first");
    return true;
  }

  void addTexture(const std::string& name, const json& def, const Where& at) {
    bool reused = startAsset(AssetKind::Texture, name, def, at, "texture");
    Texture t;
    t.name = name;
    keys(def, at, {"file", "color", "checker", "color2"},
         [&](const std::string& k, const json& v, const Where& w) {
           if (k == "file")
             t.file = str(v, w);
           else if (k == "color")
             t.color = color(v, w);
           else if (k == "color2")
             t.color2 = color(v, w);
           else {
             if (!v.is_number_integer() || intValue(v, w) < 0)
               w.expected("a whole number of squares", v);
             t.checker = intValue(v, w);
           }
         });
    if (!reused) staged_.addTexture(std::move(t));
  }

  void addMaterial(const std::string& name, const json& def, const Where& at) {
    bool reused = startAsset(AssetKind::Material, name, def, at, "material");
    Material m;
    m.name = name;
    keys(def, at, {"color", "texture", "surfaceMap", "surfaces", "surfaceColors", "tileMetres"},
         [&](const std::string& k, const json& v, const Where& w) {
           if (k == "color") {
             m.color = color(v, w);
           } else if (k == "surfaceColors") {
             // Checked before the loop, so the material never receives more than six colours or an
             // empty list.
             if (!v.is_array() || v.empty() || v.size() > 6)
               w.expected("a list of 1 to 6 colours", v);
             for (size_t i = 0; i < v.size(); ++i) m.surfaceColors.push_back(color(v[i], w / i));
           } else if (k == "tileMetres") {
             if (!v.is_number() || !(v.get<float>() > 0)) w.expected("a positive number", v);
             m.tileMetres = v.get<float>();
           } else if (k == "surfaces") {
             if (!v.is_array() || v.empty() || v.size() > 6)
               w.expected("a list of 1 to 6 texture names", v);
             // Texture names are kept for later because tables are read in sorted order, which
             // puts "materials" ahead of "textures", and a texture may also come from a file not
             // read yet.
             materialTextures_.push_back({name, v, w, k, reused});
           } else {
             materialTextures_.push_back({name, v, w, k, reused});
           }
         });
    if (!reused) staged_.addMaterial(std::move(m));
  }

  void resolveMaterials() {
    // A material the run already holds keeps the textures it has now (a garage paint, say); its
    // texture names are still checked.
    for (auto& [mat, v, w, key, reused] : materialTextures_) {
      // A null material means check only: the lookups below still run and fail on an unknown name,
      // but nothing is stored.
      Material* m = reused ? nullptr : staged_.material(mat);
      if (key == "texture") {
        Texture* t = assetRef(v, w, &AssetLibrary::texture, "a texture name");
        if (m) m->mainTexture = t;
      } else if (key == "surfaceMap") {
        Texture* t = assetRef(v, w, &AssetLibrary::texture, "a texture name");
        if (m) m->surfaceMap = t;
      } else {
        std::vector<Texture*> list;
        for (size_t i = 0; i < v.size(); ++i)
          list.push_back(assetRef(v[i], w / i, &AssetLibrary::texture, "a texture name"));
        if (m) m->surfaces = std::move(list);
      }
    }
  }

  void addMesh(const std::string& name, const json& def, const Where& at) {
    bool reused = startAsset(AssetKind::Mesh, name, def, at, "mesh");
    Mesh m;
    m.name = name;
    keys(def, at, {"shape", "size", "params", "model", "part"},
         [&](const std::string& k, const json& v, const Where& w) {
           if (k == "shape")
             m.shape = str(v, w);
           else if (k == "model")
             m.model = str(v, w);
           else if (k == "part")
             m.part = str(v, w);
           else if (k == "size")
             m.size = vec3(v, w);
           else
             fill<float>(&m.params, true, v, w, FieldKind::Float, floatValue);
         });
    // "model" and "part" must come together, and they override any "shape" given beside them.
    if (!m.model.empty() || !m.part.empty()) {
      if (m.model.empty() || m.part.empty())
        at.fail("a model mesh needs both \"model\" and \"part\"");
      m.shape = "model";
      // A mesh the run already holds keeps its geometry: the file is not read again.
      if (!reused) m.geometry = modelPart(m.model, m.part, at);
    }
    if (!reused) staged_.addMesh(std::move(m));
  }

  // Node `part` of a model file, each file read once per load.
  std::shared_ptr<const ModelNode> modelPart(const std::string& file, const std::string& part,
                                             const Where& at) {
    // Many meshes usually draw parts of the same model file, so the parsed model is kept under its
    // file name. A file that cannot be loaded throws before an entry is made.
    auto it = models_.find(file);
    if (it == models_.end()) {
      try {
        it =
            models_.emplace(file, std::make_shared<Model>(loadModel(assetDir_ / file, file))).first;
      } catch (const ModelFileError& e) {
        (at / "model").fail(e.what());
      }
    }
    // A node without primitives, such as one that only groups others, is refused like a missing
    // name because it would draw nothing.
    const ModelNode* node = it->second->node(part);
    if (!node || node->primitives.empty())
      (at / "part")
          .fail("expected the name of a node with a mesh in " + file + ", found \"" + part + "\"");
    // Shares the file's model, so that the node lives as long as any mesh drawing it.
    return std::shared_ptr<const ModelNode>(it->second, node);
  }

  void addSound(const std::string& name, const json& def, const Where& at) {
    bool reused = startAsset(AssetKind::Sound, name, def, at, "sound");
    SoundClip s;
    s.name = name;
    keys(def, at, {"file", "frequency", "seconds"},
         [&](const std::string& k, const json& v, const Where& w) {
           if (k == "file")
             s.file = str(v, w);
           else {
             // isFloat() goes first because reading a float from a value that is not a number
             // would throw the JSON library's own error, without the place in the file.
             if (!isFloat(v) || v.get<float>() <= 0) w.expected("a positive number", v);
             (k == "frequency" ? s.frequency : s.seconds) = v.get<float>();
           }
         });
    if (!reused) staged_.addSound(std::move(s));
  }

  struct MaterialTexture {
    std::string material;
    // Copied for the same reason as in PendingRef: the document is gone when resolveMaterials()
    // runs.
    json value;
    Where at;
    std::string key;  // texture, surfaceMap or surfaces
    bool reused;
  };

  // This and the two references below belong to the caller, so a Loader must not outlive the call
  // that made it.
  const fs::path& assetDir_;
  const TypeRegistry& reg_;
  Scene& scene_;
  // The files being read, outermost first, with the current one last.
  std::vector<std::string> stack_;
  int objectDepth_ = 0;
  std::vector<PendingRef> refs_;
  std::map<std::string, std::string> readRoots_;  // root object name -> the file read into it
  std::vector<MaterialTexture> materialTextures_;
  // Shared ownership lets a mesh's geometry keep its whole model alive after the Loader is gone.
  std::map<std::string, std::shared_ptr<Model>> models_;
  AssetLibrary staged_;  // this load's new assets, adopted by the run's library at the end
  std::set<std::pair<AssetKind, std::string>> definedHere_;
};

}  // namespace

// The scene comes back with no systems attached and nothing awake; Runtime::applyLoad() does both
// afterwards, in that order. Without a library the scene uses its own, and the loaded assets go
// there.
std::unique_ptr<Scene> loadSceneFile(const fs::path& assetDir, const std::string& file,
                                     const std::string& name, int buildIndex,
                                     const TypeRegistry& registry, AssetLibrary* library) {
  auto scene = std::make_unique<Scene>(name, buildIndex, library);
  try {
    Loader(assetDir, registry, *scene).loadTop(file);
  } catch (const SceneFileError&) {
    // The Loader and its staged assets are already destroyed when this runs, so components may
    // hold pointers to assets that no longer exist. The scene must therefore go without running
    // any hook that could follow them.
    scene->abandon();
    throw;
  } catch (const std::exception& e) {
    // Whatever else escapes (the JSON library's own checks, memory) is still a bad file to the
    // caller, reported the same way, never an abort.
    scene->abandon();
    // The path is left empty because such an error does not tell where in the file it arose.
    // Runtime::applyLoad() catches only SceneFileError, so anything else let through here would
    // escape from the frame loop.
    throw SceneFileError(file, "", std::string("cannot be loaded: ") + e.what());
  }
  return scene;
}

}  // namespace vorn
