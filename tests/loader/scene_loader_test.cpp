// Scene files: what loads, how references resolve, and the one message a refused file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <sys/stat.h>

#include "app/game_types.h"
#include "platform/scene_loader.h"

namespace {

namespace fs = std::filesystem;

// Writes small scene files into a temporary folder, loads them and compares either the resulting
// objects or the exact error text. Test components declare their fields through describe, and the
// registry built from them tells the loader which type names a file may use. A successful load
// yields a scene whose references are already pointers; a refused one yields no scene and one line
// naming the file, the place and the reason. The later tests press on limits of depth, size and
// file count, set single fields without a file, and finally load the game's own scenes.
struct Waypoint {
  std::string tag;
  int size = 0;
  ld::GameObject* templateObject = nullptr;
  void describe(ld::FieldList& f) {
    f.add("tag", tag);
    f.add("size", size);
    f.add("templateObject", templateObject);
  }
};

class Marker : public ld::Behaviour {
  LD_COMPONENT(Marker)
 public:
  int id = 0;
  // The loader reaches the member through this name, so the string is the key a scene file must
  // use.
  void describe(ld::FieldList& f) override { f.add("id", id); }
};

/// A behaviour with one field of every kind.
class Probe : public ld::Behaviour {
  LD_COMPONENT(Probe)
 public:
  bool on = false;
  int count = 1;
  // The defaults differ from zero where a test must tell a field left unset from one overwritten
  // with zero; 2.5 is checked both after a load and after a refused change.
  float speed = 2.5f;
  std::string label = "none";
  ld::Vec2 v2{};
  ld::Vec3 v3{};
  ld::Color tint{};
  ld::GameObject* target = nullptr;
  Marker* marker = nullptr;
  std::vector<ld::GameObject*> list;
  std::vector<ld::Vec2> points;
  std::vector<Waypoint> stops;
  // Binds each JSON key to a member of this instance. A key not listed here is refused as an
  // unknown field of Probe, so a new member stays out of reach of scene files until it is added.
  void describe(ld::FieldList& f) override {
    f.add("on", on);
    f.add("count", count);
    f.add("speed", speed);
    f.add("label", label);
    f.add("v2", v2);
    f.add("v3", v3);
    f.add("tint", tint);
    f.add("target", target);
    // A component reference is written as the path of an object, and the loader looks up the
    // component of the pointer's type on it. An object without that component is refused, where a
    // plain object reference would accept it.
    f.ref("marker", marker);
    f.add("list", list);
    f.add("points", points);
    // Each array element is a JSON object read through Waypoint's own describe, so an unknown key
    // inside a record is reported with the index of that record.
    f.records("stops", stops);
  }
};

// Both types must be registered: the scenes name Probe and Marker in "type", and a name missing
// here is refused, as "Nope" is below.
ld::TypeRegistry ProbeRegistry() {
  ld::TypeRegistry r;
  r.add<Probe>();
  r.add<Marker>();
  return r;
}

/// A scenes folder in a fresh temporary directory, removed afterwards.
class TempScenes {
 public:
  TempScenes() {
    std::random_device rd;
    for (;;) {
      root_ = fs::temp_directory_path() / ("ld-loader-" + std::to_string(rd()));
      // create_directory returns false when the name already exists, so the loop draws another
      // number until the folder is new; other failures throw.
      if (fs::create_directory(root_)) break;
    }
    // The scenes folder sits one level below the root, which leaves room for files beside it that
    // an include must not reach.
    fs::create_directory(root_ / "scenes");
  }
  ~TempScenes() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes a symbolic link itself and does not follow it.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Paths are relative to the root, so files inside the scenes folder need the "scenes/" prefix.
  // An existing file is replaced.
  void write(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load reads it.
    std::ofstream(p) << text;
  }
  std::string dir() const { return (root_ / "scenes").string(); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(SceneLoader, LoadsObjectsFieldsIncludesAndReferences) {
  TempScenes t;
  t.write("scenes/play.json", R"({
    "scene": "play",
    "include": ["play/arena.json", "play/late.json"],
    "objects": [{"name": "Own", "tag": "Mine"}]
  })");
  // The arena refers to an object and a component of a later fragment.
  t.write("scenes/play/arena.json", R"({
    "objects": [{
      "name": "Arena", "position": [1, 2], "rotation": 90, "scale": [2, 2],
      "children": [{"name": "Wall", "active": false, "position": [0, 1, 3]}],
      "components": [{"type": "Probe", "on": true, "count": 7, "speed": 4, "label": "hi",
        "v2": [1, 2], "v3": [1, 2], "tint": "#ff000080", "target": "Later/Child",
        "marker": "Later", "list": ["Arena/Wall", null, "templates/Shot"],
        "points": [[0, 0], [1, 0.5]],
        "stops": [{"tag": "Red", "size": 3, "templateObject": "templates/Shot"}]}]
    }],
    "templates": [{"name": "Shot", "children": [{"name": "Tip"}],
      "components": [{"type": "Probe", "target": "templates/Shot/Tip"}]}]
  })");
  // "Inner" may name Arena/Wall as its parent because the arena file comes earlier in the include
  // list. Field references have no such order: the arena's "target" and "marker" point forward
  // into this file.
  t.write("scenes/play/late.json", R"({
    "objects": [
      {"name": "Later", "components": [{"type": "Marker", "id": 5}], "children": [{"name": "Child"}]},
      {"name": "Inner", "parent": "Arena/Wall", "position": [1, 0]}
    ]
  })");
  std::string error;
  auto scene = ld::LoadSceneFile(t.dir(), "play.json", ProbeRegistry(), error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->name(), "play");

  // Includes first, in order, then the file's own objects.
  std::vector<std::string> roots;
  // Only objects without a parent are kept, which drops Wall, Child and Inner. The expected list
  // also shows that templates are not among the scene's objects, since Shot is missing from it.
  for (auto* o : scene->objects())
    if (!o->parent()) roots.push_back(o->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"Arena", "Later", "Own"}));
  EXPECT_EQ(scene->find("Own")->tag, "Mine");

  ld::GameObject* arena = scene->find("Arena");
  ASSERT_TRUE(arena);
  // The file gives two numbers for position and scale; the missing third becomes 0 for a position
  // and 1 for a scale.
  EXPECT_EQ(arena->transform().localPosition(), ld::Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(arena->transform().localRotation(), 90);
  EXPECT_EQ(arena->transform().localScale(), ld::Vec3(2, 2, 1));
  ld::GameObject* wall = scene->find("Arena/Wall");
  ASSERT_TRUE(wall);
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_EQ(wall->transform().localPosition(), ld::Vec3(0, 1, 3));
  ASSERT_TRUE(scene->find("Arena/Wall/Inner"));  // placed by "parent" from another file

  auto* p = arena->getComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->count, 7);
  // The file holds the integer 4, which a float field accepts; the reverse, 1.5 for an int, is
  // refused.
  EXPECT_FLOAT_EQ(p->speed, 4);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->v2, ld::Vec2(1, 2));
  EXPECT_EQ(p->v3, ld::Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  EXPECT_FLOAT_EQ(p->tint.g, 0);
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->target, scene->find("Later/Child"));
  EXPECT_EQ(p->marker, scene->find("Later")->getComponent<Marker>());
  // A null entry keeps its slot, so the indexes of the entries after it do not shift. The
  // "templates/" prefix picks a template instead of a scene object.
  EXPECT_EQ(p->list, (std::vector<ld::GameObject*>{wall, nullptr, scene->find("templates/Shot")}));
  EXPECT_EQ(p->points, (std::vector<ld::Vec2>{{0, 0}, {1, 0.5f}}));
  ASSERT_EQ(p->stops.size(), 1u);
  EXPECT_EQ(p->stops[0].tag, "Red");
  EXPECT_EQ(p->stops[0].size, 3);
  EXPECT_EQ(p->stops[0].templateObject, scene->find("templates/Shot"));

  ld::GameObject* shot = scene->find("templates/Shot");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(shot->isTemplate());
  // A reference inside a template is written with its full path from "templates/" and points at
  // the template's own child.
  EXPECT_EQ(shot->getComponent<Probe>()->target, scene->find("templates/Shot/Tip"));
  // ReferencePath goes the other way, from an object to the text that find and the scene files
  // accept.
  EXPECT_EQ(ld::ReferencePath(*scene->find("templates/Shot/Tip")), "templates/Shot/Tip");
  // Unset fields keep the class defaults.
  EXPECT_FLOAT_EQ(shot->getComponent<Probe>()->speed, 2.5f);
}

// One refused scene and the message it must give. The files are written together, so a case can
// spread over includes or put a file outside the scenes folder.
struct Refused {
  const char* what;
  std::map<std::string, std::string> files;  // relative to the temporary root; the scene is scenes/s.json
  std::string message;                       // with DIR standing for the scenes folder
};

TEST(SceneLoader, RefusedFilesGiveOneMessage) {
  // Deliberately left open: each case appends its fields and then closes the component, the array
  // and the object itself.
  const std::string probe = R"("components": [{"type": "Probe")";
  const std::vector<Refused> cases = {
      {"malformed JSON",
       {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"}},
       "DIR/s.json: line 3, column 18: malformed JSON: "},
      {"unknown type",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker"}, {"type": "Nope"}]}]})"}},
       "DIR/s.json: objects[0].components[1].type: unknown component type \"Nope\""},
      {"unknown field",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "sped": 1}]}]})"}},
       "DIR/s.json: objects[0].components[0].sped: unknown field \"sped\" of Probe"},
      {"wrong type",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "speed": "fast"}]}]})"}},
       "DIR/s.json: objects[0].components[0].speed: expected a number, got \"fast\""},
      {"fraction for a whole number",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "count": 1.5}]}]})"}},
       "DIR/s.json: objects[0].components[0].count: expected a whole number, got 1.5"},
      {"whole number past 64 bits",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", )" + probe + R"(, "count": 18446744073709551615}]}]})"}},
       "DIR/s.json: objects[0].components[0].count: expected a whole number that fits in 32 bits, got "
       "18446744073709551615"},
      {"number past float range",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "speed": 1e39}]}]})"}},
       "DIR/s.json: objects[0].components[0].speed: expected a number within float range, got 1e+39"},
      {"bad colour",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "tint": "#ff00zz"}]}]})"}},
       "DIR/s.json: objects[0].components[0].tint: expected a colour [r, g, b, a] or \"#rrggbb\", got "
       "\"#ff00zz\""},
      {"unknown record field",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", )" + probe + R"(, "stops": [{"tag": "x"}, {"sise": 2}]}]}]})"}},
       "DIR/s.json: objects[0].components[0].stops[1].sise: unknown field \"sise\""},
      {"missing object, in an included file",
       {{"scenes/s.json", R"({"include": ["sub/a.json"]})"},
        {"scenes/sub/a.json", R"({"objects": [{"name": "A", "children": [{"name": "B", )" + probe +
                                  R"(, "target": "Ghost"}]}]}]})"}},
       "DIR/sub/a.json: objects[0].children[0].components[0].target: unknown object \"Ghost\""},
      {"missing template",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", )" + probe + R"(, "list": ["A", "templates/Gone"]}]}]})"}},
       "DIR/s.json: objects[0].components[0].list[1]: unknown template \"templates/Gone\""},
      {"component reference to an object without it",
       {{"scenes/s.json", R"({"objects": [{"name": "A", )" + probe + R"(, "marker": "A"}]}]})"}},
       "DIR/s.json: objects[0].components[0].marker: object \"A\" has no Marker"},
      {"include leaving the folder",
       {{"scenes/s.json", R"({"include": ["../outside.json"]})"}, {"outside.json", "{}"}},
       "DIR/s.json: include[0]: include \"../outside.json\" may not leave the scenes folder"},
      {"absolute include",
       {{"scenes/s.json", R"({"include": ["/etc/hostname"]})"}},
       "DIR/s.json: include[0]: include \"/etc/hostname\" must be a relative path inside the scenes folder"},
      {"include cycle",
       {{"scenes/s.json", R"({"include": ["a.json"]})"}, {"scenes/a.json", R"({"include": ["s.json"]})"}},
       "DIR/a.json: include[0]: include \"s.json\" is already being read (an include cycle)"},
      {"missing include",
       {{"scenes/s.json", R"({"include": ["nothere.json"]})"}},
       "DIR/nothere.json: cannot open the file"},
      {"parent defined later",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B"}]})"}},
       "DIR/s.json: objects[0].parent: unknown object \"B\" (a parent must be defined earlier)"},
      {"template placed under a scene object",
       {{"scenes/s.json", R"({"objects": [{"name": "A"}], "templates": [{"name": "T", "parent": "A"}]})"}},
       "DIR/s.json: templates[0].parent: a template's parent must be a template"},
      {"unknown object key",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "postion": [0, 0]}]})"}},
       "DIR/s.json: objects[0].postion: unknown key \"postion\""},
      {"a key holding a line break stays on one line",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "bad\nkey": 1}]})"}},
       "DIR/s.json: objects[0][\"bad\\nkey\"]: unknown key \"bad\\nkey\""},
      {"object without a name",
       {{"scenes/s.json", R"({"templates": [{"tag": "x"}]})"}},
       "DIR/s.json: templates[0]: an object needs a \"name\""},
      {"position of one number",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1]}]})"}},
       "DIR/s.json: objects[0].position: expected [x, y] or [x, y, z], got [1]"},
      {"not an object at the top",
       {{"scenes/s.json", "[1, 2]"}},
       "DIR/s.json: expected a JSON object {...}, got [1,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so that a file left by an earlier one cannot satisfy an
    // include.
    TempScenes t;
    for (auto& [rel, text] : c.files) t.write(rel, text);
    std::string error;
    auto scene = ld::LoadSceneFile(t.dir(), "s.json", ProbeRegistry(), error);
    EXPECT_FALSE(scene);
    std::string expected = c.message;
    // Replaces the first DIR only; each message starts with it, so find always has a match.
    expected.replace(expected.find("DIR"), 3, t.dir());
    // A trailing space in the table marks a message compared by its beginning alone.
    if (expected.back() == ' ')  // malformed JSON: the parser's own reason follows
      EXPECT_EQ(error.substr(0, expected.size()), expected);
    else EXPECT_EQ(error, expected);
    // Holds for the parser's own text as well, which the prefix comparison above does not cover.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(SceneLoader, LinkLeadingOutOfTheFolderIsRefused) {
  TempScenes t;
  // A well-formed scene, so that the refusal can come only from where the file lies and not from
  // its content.
  t.write("secret/x.json", R"({"objects": [{"name": "Stolen"}]})");
  t.write("scenes/s.json", R"({"include": ["link/x.json"]})");
  // The include text "link/x.json" is relative and has no "..", so its spelling passes; only the
  // resolved path shows that it ends outside the folder.
  fs::create_directory_symlink(t.root() / "secret", t.root() / "scenes" / "link");
  std::string error;
  EXPECT_FALSE(ld::LoadSceneFile(t.dir(), "s.json", ProbeRegistry(), error));
  EXPECT_NE(error.find("may not leave the scenes folder"), std::string::npos) << error;
}

TEST(SceneLoader, DeepNestingIsRefusedNotACrash) {
  TempScenes t;
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 2000; ++i) text += R"({"name": "n", "children": [)";
  // Closes what the loop above opened, so the text is well-formed JSON and depth is the one reason
  // left to refuse it.
  for (int i = 0; i < 2000; ++i) text += "]}";
  text += "]}";
  t.write("scenes/s.json", text);
  std::string error;
  EXPECT_FALSE(ld::LoadSceneFile(t.dir(), "s.json", ProbeRegistry(), error));
  EXPECT_NE(error.find("nest too deeply"), std::string::npos) << error;
}

TEST(SceneLoader, HostileFilesAreRefusedQuickly) {
  TempScenes t;
  // Overwrites s.json, expects a refusal and returns the message from "/s.json" on. The substr
  // relies on the message starting with the folder path; a shorter message would throw. Other
  // files written to the folder stay for later calls.
  auto load = [&](const std::string& text) {
    t.write("scenes/s.json", text);
    std::string error;
    EXPECT_FALSE(ld::LoadSceneFile(t.dir(), "s.json", ProbeRegistry(), error));
    return error.substr(t.dir().size());
  };
  // Deep arrays where an object belongs: refused while reading, naming where it went deep.
  std::string deep = R"({"objects": [)" + std::string(75000, '[') + std::string(75000, ']') + "]}";
  std::string error = load(deep);
  // 27 characters end inside the fourth index: 9 for "/s.json: ", 7 for "objects", 9 for three
  // times "[0]" and 2 for "[0".
  EXPECT_EQ(error.substr(0, 27), "/s.json: objects[0][0][0][0") << error;
  EXPECT_NE(error.find("...: values nest too deeply (more than 512 levels)"), std::string::npos) << error;
  // A huge wrong value is shown by its start only.
  error = load(R"({"objects": [[")" + std::string(1 << 20, '7') + R"(", 1]]})");
  // The quoted value keeps its first 37 characters, the bracket, the quote and 35 sevens; with the
  // three dots it takes 40.
  EXPECT_EQ(error, "/s.json: objects[0]: expected an object {...}, got [\"" + std::string(35, '7') + "...");
  // A number past every range: the library's own message quotes it, and is cut too.
  error = load(R"({"objects": [)" + std::string(1 << 20, '7') + R"(]})");
  // The wording belongs to the JSON library, so only the length is checked: a million digits must
  // not reach the message.
  EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  error = load(R"({"objects": [{"name": ")" + std::string(1 << 20, 'x') + R"(", "components": 3}]})");
  // The 40 characters stop after "expected". The huge name belongs to the same object, yet the
  // place is given by index, which keeps the message short.
  EXPECT_EQ(error.substr(0, 40), "/s.json: objects[0].components: expected");
  EXPECT_LT(error.size(), 200u);

  // More than the whole budget in one file.
  EXPECT_EQ(load(R"({"scene": ")" + std::string((16 << 20) + 1, 'x') + R"("})"),
            "/s.json: the scene's files hold more than 16 MiB");
  // A folder, a pipe: refused before they are opened.
  fs::create_directory(t.root() / "scenes" / "dir.json");
  // Opening a pipe for reading normally blocks until someone opens it for writing, so a loader
  // that opened first would hang the test here instead of failing it.
  ASSERT_EQ(mkfifo((t.root() / "scenes" / "pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(load(R"({"include": ["dir.json"]})"), "/dir.json: is not a regular file");
  EXPECT_EQ(load(R"({"include": ["pipe.json"]})"), "/pipe.json: is not a regular file");
  // Too many files, each small.
  std::string many = R"({"include": [)";
  for (int i = 0; i < 300; ++i) {
    t.write("scenes/m/" + std::to_string(i) + ".json", "{}");
    many += (i ? ", \"m/" : "\"m/") + std::to_string(i) + ".json\"";
  }
  // s.json counts as the first file, and m/0 to m/254 bring the total to 256. m/255 is the 257th
  // and the one named, although 44 more are listed after it.
  EXPECT_EQ(load(many + "]}"), "/m/255.json: the scene reads more than 256 files");
}

TEST(SceneLoader, AFragmentIncludedManyTimesIsReadOnce) {
  // Thirteen files, each including the next six times: 6^12 reads if nothing stopped them.
  TempScenes t;
  for (int i = 0; i < 13; ++i) {
    std::string text = R"({"objects": [{"name": "F)" + std::to_string(i) + R"("}])";
    // The last file includes nothing, which ends the chain without a cycle.
    if (i < 12) {
      std::string next = "\"f" + std::to_string(i + 1) + ".json\"";
      text += R"(, "include": [)" + next;
      for (int k = 0; k < 5; ++k) text += ", " + next;
      text += "]";
    }
    t.write("scenes/f" + std::to_string(i) + ".json", text + "}");
  }
  // The same file under two spellings, then one that f0 has already pulled in. Comparing the
  // include texts alone would read f0 twice.
  t.write("scenes/s.json", R"({"include": ["f0.json", "./f0.json", "f1.json"]})");
  std::string error;
  auto scene = ld::LoadSceneFile(t.dir(), "s.json", ProbeRegistry(), error);
  ASSERT_TRUE(scene) << error;
  int objects = 0;
  // Each file adds one object named F and its number, so a file read twice would push the count
  // above 13.
  for (auto* o : scene->objects()) objects += o->name[0] == 'F';
  EXPECT_EQ(objects, 13);
}

TEST(SceneLoader, SetFieldFromJsonLeavesTheFieldOnRefusal) {
  ld::Scene scene("s");
  ld::GameObject& a = scene.createObject("A");
  auto& probe = a.addComponent<Probe>();
  ld::GameObject& b = scene.createObject("B");
  auto& marker = b.addComponent<Marker>();
  ld::FieldList fl;
  // The list now refers to the members of this probe, so a field set through it changes the probe
  // directly.
  probe.describe(fl);
  std::string error;

  // The value is JSON text, so a string carries its own quotes; the bare word fast further down is
  // not JSON at all.
  ASSERT_TRUE(ld::SetFieldFromJson(*fl.find("marker"), "\"B\"", scene, error)) << error;
  EXPECT_EQ(probe.marker, &marker);
  // A exists but carries only a Probe. The earlier pointer to B's marker must survive the refusal
  // and not be cleared.
  EXPECT_FALSE(ld::SetFieldFromJson(*fl.find("marker"), "\"A\"", scene, error));
  EXPECT_EQ(error, "object \"A\" has no Marker");
  EXPECT_EQ(probe.marker, &marker);

  EXPECT_FALSE(ld::SetFieldFromJson(*fl.find("speed"), "fast", scene, error));  // not JSON
  // The first number is valid and the second is not, so writing while parsing would leave x at 1.
  // The check below expects v2 untouched.
  EXPECT_FALSE(ld::SetFieldFromJson(*fl.find("v2"), "[1, \"x\"]", scene, error));
  // No file is involved, so the message has neither a path nor a place in front of the reason.
  EXPECT_EQ(error, "expected [x, y], got [1,\"x\"]");
  EXPECT_FLOAT_EQ(probe.speed, 2.5f);
  EXPECT_EQ(probe.v2, ld::Vec2());
}

// Uses the game's own registry, so a component type, field name or reference in the shipped scenes
// that no longer matches the code fails here with the loader's message.
TEST(SceneLoader, TheGameScenesLoad) {
  const ld::TypeRegistry registry = MakeGameRegistry();
  for (const char* file : {"menu.json", "play.json"}) {
    SCOPED_TRACE(file);
    std::string error;
    auto scene = ld::LoadSceneFile(std::string(LD_SOURCE_DIR) + "/scenes", file, registry, error);
    EXPECT_TRUE(scene) << error;
  }
}

}  // namespace
