// Scene files to scenes. Pass one builds every object and template with its components and
// plain values; pass two resolves references, so a file may name an object that a later
// file defines. Any fault refuses the whole scene with one message.
#include "platform/scene_loader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace ld {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// How deep children may nest before a file is taken to be broken.
constexpr int kMaxDepth = 64;
/// How deep includes may nest.
constexpr int kMaxIncludeDepth = 16;

/// Thrown inside the loader only; LoadSceneFile turns it into the one message.
struct Refusal {
  std::string where;  // "objects[0].components[2].speed" (may be empty)
  std::string what;
};

/// How deep JSON values may nest; the children limit above needs about twice its own depth.
constexpr int kMaxJsonDepth = 512;
/// What one scene may read in all, over all its files: the game's own scenes are a few KiB.
constexpr std::uintmax_t kMaxSceneBytes = 16u << 20;
/// How many files one scene may read.
constexpr int kMaxSceneFiles = 256;
/// How much of a refused value a message shows.
constexpr size_t kShownChars = 40;

/// Appends the start of `v`'s JSON text to `out`, stopping once `out` holds more than `limit`
/// characters: a refused value can be hundreds of megabytes, or nested thousands deep.
void ShowInto(const json& v, std::string& out, size_t limit) {
  if (out.size() > limit) return;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    json head = s.size() > limit ? s.substr(0, limit) : s;
    out += head.dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  if (!v.is_structured()) {
    out += v.dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  const bool isObject = v.is_object();
  out += isObject ? '{' : '[';
  bool first = true;
  for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
    if (!first) out += ',';
    first = false;
    if (isObject) {
      ShowInto(json(it.key()), out, limit);
      out += ':';
    }
    ShowInto(*it, out, limit);
  }
  out += isObject ? '}' : ']';
}

/// `s` cut to `n` characters, marked when cut.
std::string Clip(std::string s, size_t n) {
  if (s.size() > n) s = s.substr(0, n - 3) + "...";
  return s;
}

std::string Shown(const json& v) {
  std::string s;
  ShowInto(v, s, kShownChars);
  return Clip(std::move(s), kShownChars);
}

[[noreturn]] void Refuse(const std::string& where, const std::string& what) { throw Refusal{where, what}; }

/// A text from the file, quoted and escaped, so a message stays one line whatever the file holds.
std::string Q(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

/// The JSON path of member `key` under `where`: `.key` for plain names, `[<quoted>]` otherwise.
std::string Member(const std::string& where, const std::string& key) {
  bool plain = !key.empty();
  for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  return plain ? (where.empty() ? key : where + "." + key) : where + "[" + Q(key) + "]";
}

[[noreturn]] void Expected(const std::string& where, const char* what, const json& got) {
  Refuse(where, std::string("expected ") + what + ", got " + Shown(got));
}

/// Where `text` first nests deeper than `limit` as a JSON path ("objects[0].children[3]"), or
/// nothing. The parser would take any depth, but deep values cost stack everywhere they are used.
std::optional<std::string> TooDeep(std::string_view text, int limit) {
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
  };
  std::vector<Level> levels;
  std::string lastString;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      if (j >= text.size()) return std::nullopt;  // the parser reports the open string
      lastString.assign(text.substr(i + 1, std::min<size_t>(j - i - 1, 200)));
      i = j;
    } else if (c == '[' || c == '{') {
      if (static_cast<int>(levels.size()) >= limit) {
        std::string where;
        for (const Level& l : levels)
          where = l.array ? where + "[" + std::to_string(l.index) + "]" : Member(where, l.key);
        return Clip(where, 120);
      }
      levels.push_back({c == '[', 0, {}});
    } else if (c == ']' || c == '}') {
      if (levels.empty()) return std::nullopt;
      levels.pop_back();
    } else if (c == ',' && !levels.empty()) {
      ++levels.back().index;
    } else if (c == ':' && !levels.empty()) {
      levels.back().key = lastString;
    }
  }
  return std::nullopt;
}

bool IsReferenceKind(FieldKind k) {
  return k == FieldKind::Object || k == FieldKind::Component || k == FieldKind::ObjectList;
}

float Number(const json& v, const std::string& where) {
  if (!v.is_number()) Expected(where, "a number", v);
  // 1e39 reads as a float infinity, and no speed, size or position means that.
  const float f = v.get<float>();
  if (!std::isfinite(f)) Expected(where, "a number within float range", v);
  return f;
}

template <size_t N>
void Numbers(const json& v, const std::string& where, size_t minCount, float (&out)[N], const char* shape) {
  if (!v.is_array() || v.size() < minCount || v.size() > N) Expected(where, shape, v);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Expected(where, shape, v);
    out[i] = v[i].get<float>();
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ParseColor(const json& v, const std::string& where) {
  const char* shape = "a colour [r, g, b, a] or \"#rrggbb\"";
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(where, shape, v);
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) Expected(where, shape, v);
      ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
  }
  float c[4] = {1, 1, 1, 1};
  Numbers(v, where, 3, c, shape);
  return {c[0], c[1], c[2], c[3]};
}

/// A reference value met while building, resolved once every file is in.
struct PendingRef {
  FieldInfo field;
  json value;
  std::string file;
  std::string where;
};

/// Assigns values to described fields. With `pending` set, references are queued; without, they
/// resolve in `scene` at once.
struct Assigner {
  Scene& scene;
  std::vector<PendingRef>* pending = nullptr;
  std::string file;

  GameObject* Lookup(const json& v, const std::string& where) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) Expected(where, "an object path or null", v);
    const std::string& path = v.get_ref<const std::string&>();
    GameObject* o = scene.find(path);
    if (!o) {
      bool tpl = path.rfind("templates/", 0) == 0;
      Refuse(where, std::string(tpl ? "unknown template " : "unknown object ") + Q(path));
    }
    return o;
  }

  void Resolve(const FieldInfo& f, const json& v, const std::string& where) {
    switch (f.kind) {
      case FieldKind::Object:
        *static_cast<GameObject**>(f.ptr) = Lookup(v, where);
        return;
      case FieldKind::Component: {
        GameObject* o = Lookup(v, where);
        void* before = *static_cast<void**>(f.ptr);
        f.setComponent(f.ptr, o);
        if (o && !f.getComponent(f.ptr)) {
          *static_cast<void**>(f.ptr) = before;  // a refused change leaves the field as it was
          Refuse(where, "object " + Q(v.get<std::string>()) + " has no " + f.componentType);
        }
        return;
      }
      case FieldKind::ObjectList: {
        if (!v.is_array()) Expected(where, "a list of object paths", v);
        std::vector<GameObject*> list;
        for (size_t i = 0; i < v.size(); ++i)
          list.push_back(Lookup(v[i], where + "[" + std::to_string(i) + "]"));
        *static_cast<std::vector<GameObject*>*>(f.ptr) = std::move(list);
        return;
      }
      default:
        return;
    }
  }

  void Assign(const FieldInfo& f, const json& v, const std::string& where) {
    if (IsReferenceKind(f.kind)) {
      // Shape checks now, so a wrong type is reported where it was written.
      if (f.kind == FieldKind::ObjectList ? !v.is_array() : !(v.is_null() || v.is_string()))
        Expected(where, f.kind == FieldKind::ObjectList ? "a list of object paths" : "an object path or null",
                 v);
      if (pending) pending->push_back({f, v, file, where});
      else Resolve(f, v, where);
      return;
    }
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) Expected(where, "true or false", v);
        *static_cast<bool*>(f.ptr) = v.get<bool>();
        return;
      case FieldKind::Int: {
        if (!v.is_number_integer()) Expected(where, "a whole number", v);
        // Above the signed 64-bit range a value reads back negative: check it as unsigned first.
        const bool tooBig = v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX;
        long long n = tooBig ? 0 : v.get<long long>();
        if (tooBig || n < INT32_MIN || n > INT32_MAX)
          Expected(where, "a whole number that fits in 32 bits", v);
        *static_cast<int*>(f.ptr) = static_cast<int>(n);
        return;
      }
      case FieldKind::Float:
        *static_cast<float*>(f.ptr) = Number(v, where);
        return;
      case FieldKind::String:
        if (!v.is_string()) Expected(where, "a string", v);
        *static_cast<std::string*>(f.ptr) = v.get<std::string>();
        return;
      case FieldKind::Vec2: {
        float c[2] = {0, 0};
        Numbers(v, where, 2, c, "[x, y]");
        *static_cast<Vec2*>(f.ptr) = {c[0], c[1]};
        return;
      }
      case FieldKind::Vec3: {
        float c[3] = {0, 0, 0};
        Numbers(v, where, 2, c, "[x, y, z] or [x, y]");
        *static_cast<Vec3*>(f.ptr) = {c[0], c[1], c[2]};
        return;
      }
      case FieldKind::Color:
        *static_cast<Color*>(f.ptr) = ParseColor(v, where);
        return;
      case FieldKind::Vec2List: {
        if (!v.is_array()) Expected(where, "a list of points [[x, y], ...]", v);
        std::vector<Vec2> pts;
        for (size_t i = 0; i < v.size(); ++i) {
          float c[2] = {0, 0};
          Numbers(v[i], where + "[" + std::to_string(i) + "]", 2, c, "[x, y]");
          pts.push_back({c[0], c[1]});
        }
        *static_cast<std::vector<Vec2>*>(f.ptr) = std::move(pts);
        return;
      }
      case FieldKind::Records: {
        if (!v.is_array()) Expected(where, "a list of records", v);
        for (size_t i = 0; i < v.size(); ++i)
          if (!v[i].is_object()) Expected(where + "[" + std::to_string(i) + "]", "a record {...}", v[i]);
        f.recordResize(f.ptr, v.size());
        for (size_t i = 0; i < v.size(); ++i) {
          FieldList rec;
          f.recordDescribe(f.ptr, i, rec);
          std::string at = where + "[" + std::to_string(i) + "]";
          for (auto& [key, val] : v[i].items()) {
            const FieldInfo* rf = rec.find(key);
            if (!rf) Refuse(Member(at, key), "unknown field " + Q(key));
            Assign(*rf, val, Member(at, key));
          }
        }
        return;
      }
      default:
        return;
    }
  }
};

/// Reads one file of a scene and everything it includes.
class Loader {
 public:
  Loader(const std::string& scenesDir, const TypeRegistry& registry) : registry_(registry) {
    shownRoot_ = scenesDir;
    while (shownRoot_.size() > 1 && shownRoot_.back() == '/') shownRoot_.pop_back();
    std::error_code ec;
    root_ = fs::weakly_canonical(fs::path(scenesDir), ec);
    if (ec) root_ = fs::path(scenesDir);
  }

  std::string shown(const std::string& rel) const { return shownRoot_ + "/" + rel; }

  /// Parses `rel`; refusals carry the file name in `file_`.
  json read(const std::string& rel) {
    file_ = shown(rel);
    if (++filesRead_ > kMaxSceneFiles)
      Refuse("", "the scene reads more than " + std::to_string(kMaxSceneFiles) + " files");
    std::string text;
    switch (files::ReadRegularFile((root_ / rel).string(), kMaxSceneBytes - bytesRead_, text)) {
      case files::ReadStatus::Ok:
        break;
      case files::ReadStatus::NotRegular:
        Refuse("", "is not a regular file");
      case files::ReadStatus::TooLarge:
        Refuse("", "the scene's files hold more than " + std::to_string(kMaxSceneBytes >> 20) + " MiB");
      default:
        Refuse("", "cannot open the file");
    }
    bytesRead_ += text.size();
    if (auto where = TooDeep(text, kMaxJsonDepth))
      Refuse(*where, "values nest too deeply (more than " + std::to_string(kMaxJsonDepth) + " levels)");
    try {
      return json::parse(text);
    } catch (const json::parse_error& e) {
      size_t line = 1, col = 1;
      for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++line;
          col = 1;
        } else {
          ++col;
        }
      }
      std::string why = e.what();
      if (auto p = why.find(": "); p != std::string::npos) why = why.substr(p + 2);
      Refuse("", "line " + std::to_string(line) + ", column " + std::to_string(col) +
                     ": malformed JSON: " + Clip(why, 160));
    }
  }

  /// Checks an include and returns its path relative to the scenes folder.
  std::string includePath(const std::string& fromRel, const json& inc, const std::string& where) {
    if (!inc.is_string()) Expected(where, "a file path", inc);
    const std::string& s = inc.get_ref<const std::string&>();
    fs::path p(s);
    for (char c : s)
      if (static_cast<unsigned char>(c) < 0x20)
        Refuse(where, "include " + Q(s) + " holds a control character");
    if (s.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
      Refuse(where, "include " + Q(s) + " must be a relative path inside the scenes folder");
    for (auto& part : p)
      if (part == "..") Refuse(where, "include " + Q(s) + " may not leave the scenes folder");
    fs::path rel = (fs::path(fromRel).parent_path() / p).lexically_normal();
    // A link inside the folder must not lead out of it either.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(root_ / rel, ec);
    auto [r, q] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (ec || r != root_.end()) Refuse(where, "include " + Q(s) + " may not leave the scenes folder");
    return rel.generic_string();
  }

  /// Loads `rel` into the scene (includes first, then its own objects and templates).
  void loadFile(const std::string& rel, const json& doc) {
    std::string file = shown(rel);
    if (stack_.size() >= kMaxIncludeDepth) Refuse("", "includes nest too deeply");
    stack_.push_back(rel);
    file_ = file;
    if (!doc.is_object()) Expected("", "a JSON object {...}", doc);
    for (auto& [key, val] : doc.items()) {
      if (key == "scene") {
        if (!val.is_string()) Expected("scene", "a string", val);
      } else if (key != "include" && key != "objects" && key != "templates") {
        Refuse(Member("", key), "unknown key " + Q(key));
      }
    }
    if (auto it = doc.find("include"); it != doc.end()) {
      if (!it->is_array()) Expected("include", "a list of file paths", *it);
      for (size_t i = 0; i < it->size(); ++i) {
        std::string where = "include[" + std::to_string(i) + "]";
        std::string inc = includePath(rel, (*it)[i], where);
        for (auto& open : stack_)
          if (open == inc) Refuse(where, "include " + Q(inc) + " is already being read (an include cycle)");
        // A fragment two files include is read once: its objects are in the scene already.
        if (!loaded_.insert(inc).second) continue;
        json sub = read(inc);
        loadFile(inc, sub);
        file_ = file;
      }
    }
    for (const char* list : {"objects", "templates"}) {
      auto it = doc.find(list);
      if (it == doc.end()) continue;
      if (!it->is_array()) Expected(list, "a list of objects", *it);
      bool tpl = std::string_view(list) == "templates";
      for (size_t i = 0; i < it->size(); ++i) {
        file_ = file;
        loadObject((*it)[i], nullptr, tpl, std::string(list) + "[" + std::to_string(i) + "]", 0);
      }
    }
    stack_.pop_back();
  }

  void loadObject(const json& j, GameObject* parent, bool tpl, const std::string& where, int depth) {
    if (depth > kMaxDepth) Refuse(where, "objects nest too deeply");
    if (!j.is_object()) Expected(where, "an object {...}", j);
    for (auto& [key, val] : j.items()) {
      static const char* known[] = {"name",     "tag",   "active",     "parent",  "position",
                                    "rotation", "scale", "components", "children"};
      bool ok = false;
      for (auto* k : known) ok = ok || key == k;
      if (!ok) Refuse(Member(where, key), "unknown key " + Q(key));
    }
    auto name = j.find("name");
    if (name == j.end()) Refuse(where, "an object needs a \"name\"");
    if (!name->is_string() || name->get_ref<const std::string&>().empty())
      Expected(where + ".name", "a non-empty name", *name);
    const std::string& nm = name->get_ref<const std::string&>();
    if (nm.find('/') != std::string::npos) Refuse(where + ".name", "a name may not hold '/'");

    if (auto p = j.find("parent"); p != j.end()) {
      if (parent) Refuse(where + ".parent", "only root objects of a file may name a parent");
      if (!p->is_string()) Expected(where + ".parent", "an object path", *p);
      const std::string& path = p->get_ref<const std::string&>();
      parent = scene_->find(path);
      if (!parent)
        Refuse(where + ".parent", std::string("unknown ") + (tpl ? "template " : "object ") + Q(path) +
                                      " (a parent must be defined earlier)");
      if (parent->isTemplate() != tpl)
        Refuse(where + ".parent",
               tpl ? "a template's parent must be a template" : "an object's parent may not be a template");
    }
    GameObject& obj = tpl ? scene_->createTemplate(nm, parent) : scene_->createObject(nm, parent);

    if (auto t = j.find("tag"); t != j.end()) {
      if (!t->is_string()) Expected(where + ".tag", "a string", *t);
      obj.tag = t->get<std::string>();
    }
    bool active = true;
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) Expected(where + ".active", "true or false", *a);
      active = a->get<bool>();
    }
    // Switched off before anything is attached, so no hook sees a half-built object.
    if (!active) obj.setActive(false);
    if (auto p = j.find("position"); p != j.end()) {
      float c[3] = {0, 0, 0};
      Numbers(*p, where + ".position", 2, c, "[x, y] or [x, y, z]");
      obj.transform().setLocalPosition({c[0], c[1], c[2]});
    }
    if (auto r = j.find("rotation"); r != j.end())
      obj.transform().setLocalRotation(Number(*r, where + ".rotation"));
    if (auto s = j.find("scale"); s != j.end()) {
      float c[3] = {1, 1, 1};
      Numbers(*s, where + ".scale", 2, c, "[x, y] or [x, y, z]");
      obj.transform().setLocalScale({c[0], c[1], c[2]});
    }
    if (auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array()) Expected(where + ".components", "a list of components", *cs);
      for (size_t i = 0; i < cs->size(); ++i)
        loadComponent(obj, (*cs)[i], where + ".components[" + std::to_string(i) + "]");
    }
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) Expected(where + ".children", "a list of objects", *ch);
      for (size_t i = 0; i < ch->size(); ++i)
        loadObject((*ch)[i], &obj, tpl, where + ".children[" + std::to_string(i) + "]", depth + 1);
    }
  }

  void loadComponent(GameObject& obj, const json& j, const std::string& where) {
    if (!j.is_object()) Expected(where, "a component {\"type\": ...}", j);
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) Refuse(where, "a component needs a \"type\"");
    const std::string& tn = type->get_ref<const std::string&>();
    std::unique_ptr<Component> c = registry_.create(tn);
    if (!c) Refuse(where + ".type", "unknown component type " + Q(tn));
    FieldList fl;
    c->describe(fl);
    Assigner assign{*scene_, &pending_, file_};
    for (auto& [key, val] : j.items()) {
      if (key == "type") continue;
      const FieldInfo* f = fl.find(key);
      if (!f && key == "enabled") {
        if (!val.is_boolean()) Expected(where + ".enabled", "true or false", val);
        c->setEnabled(val.get<bool>());
        continue;
      }
      if (!f) Refuse(Member(where, key), "unknown field " + Q(key) + " of " + tn);
      assign.Assign(*f, val, Member(where, key));
    }
    obj.attach(std::move(c));
  }

  void resolveAll() {
    Assigner assign{*scene_, nullptr, {}};
    for (auto& r : pending_) {
      file_ = r.file;
      assign.Resolve(r.field, r.value, r.where);
    }
  }

  const TypeRegistry& registry_;
  fs::path root_;
  std::string shownRoot_;
  std::string file_;
  std::vector<std::string> stack_;
  std::set<std::string> loaded_;
  std::uintmax_t bytesRead_ = 0;
  int filesRead_ = 0;
  std::vector<PendingRef> pending_;
  Scene* scene_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> LoadSceneFile(const std::string& scenesDir, const std::string& fileName,
                                     const TypeRegistry& registry, std::string& error) {
  Loader loader(scenesDir, registry);
  std::unique_ptr<Scene> scene;
  try {
    loader.loaded_.insert(fs::path(fileName).lexically_normal().generic_string());
    json doc = loader.read(fileName);
    std::string name = fs::path(fileName).stem().string();
    if (doc.is_object())
      if (auto it = doc.find("scene"); it != doc.end() && it->is_string()) name = it->get<std::string>();
    scene = std::make_unique<Scene>(name);
    loader.scene_ = scene.get();
    loader.loadFile(fileName, doc);
    loader.resolveAll();
  } catch (const Refusal& r) {
    error = loader.file_ + ": " + (r.where.empty() ? "" : r.where + ": ") + r.what;
    return nullptr;
  } catch (const std::exception& e) {
    // Library faults (a bad UTF-8 string, an allocation) still refuse cleanly.
    // Their texts may quote a whole value from the file.
    error = loader.file_ + ": " + Clip(e.what(), 160);
    return nullptr;
  }
  return scene;
}

bool SetFieldFromJson(const FieldInfo& f, std::string_view jsonText, Scene& scene, std::string& error) {
  if (TooDeep(jsonText, kMaxJsonDepth)) {
    error = "the value nests too deeply (more than " + std::to_string(kMaxJsonDepth) + " levels)";
    return false;
  }
  json v = json::parse(jsonText, nullptr, false);
  if (v.is_discarded()) {
    error = "not a JSON value: " + std::string(jsonText);
    return false;
  }
  try {
    Assigner assign{scene, nullptr, {}};
    assign.Assign(f, v, "");
  } catch (const Refusal& r) {
    error = r.where.empty() ? r.what : r.where + ": " + r.what;
    return false;
  }
  return true;
}

std::string ReferencePath(const GameObject& obj) {
  std::string p = obj.name;
  for (auto* q = obj.parent(); q; q = q->parent()) p = q->name + "/" + p;
  return obj.isTemplate() ? "templates/" + p : p;
}

}  // namespace ld
