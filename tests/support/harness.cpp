// The headless test harness (see harness.h).
#include "harness.h"

#include <filesystem>
#include <random>

#include "platform/ads.h"

namespace ld::test {

std::string SourceScenesDir() { return std::string(LD_SOURCE_DIR) + "/scenes"; }

Harness::Harness() {
  // The simulated ad network is one per process; each test starts it afresh.
  ads::Reset();
  session_.setScenesDir(SourceScenesDir());
}

// The error_code overload keeps a failed removal from throwing, which inside a destructor would
// end the whole test process.
Harness::~Harness() {
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

void Harness::setting(std::string_view key, int value) { session_.settings().setInt(key, value); }

// The folder is made on the first call and kept in tempDir_, so a later call gives the session the
// same path again.
std::string Harness::useSettingsFile() {
  if (tempDir_.empty()) {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      auto dir = base / ("ld-harness-" + std::to_string(rd()));
      std::error_code ec;
      // create_directory returns false when the name is already taken, and the loop then draws
      // another number. Only a folder created here reaches tempDir_, so the destructor never
      // deletes one that was there before.
      if (std::filesystem::create_directory(dir, ec)) {
        tempDir_ = dir.string();
        break;
      }
    }
  }
  std::string path = tempDir_ + "/settings.dat";
  session_.useSettingsFile(path);
  return path;
}

// tempDir_ stays as it was, so a file outside it is left for the caller to remove.
void Harness::useSettingsFile(const std::string& path) { session_.useSettingsFile(path); }

bool Harness::loadScene(std::string_view name) {
  // These are the numbers activeScene() is compared with in the tests; -1 marks an unknown name,
  // refused before the session is touched.
  int index = name == "menu" ? 0 : name == "play" ? 1 : -1;
  if (index < 0) {
    ADD_FAILURE() << "no scene called \"" << name << "\" (menu or play)";
    return false;
  }
  std::string error;
  if (!session_.start(index, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

bool Harness::loadFixture(SceneBuilder build, int buildIndex) {
  std::string error;
  if (!session_.startFixture(std::move(build), buildIndex, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

// Forms the whole body of a wrapper: `error` is declared before expr is evaluated, so the argument
// can name it. ADD_FAILURE does not stop the test, hence the bool for ASSERT_TRUE.
#define LD_HARNESS_CALL(expr) \
  std::string error;          \
  if (!(expr)) {              \
    ADD_FAILURE() << error;   \
    return false;             \
  }                           \
  return true;

bool Harness::press(std::string_view name) { LD_HARNESS_CALL(session_.press(name, error)) }
bool Harness::release(std::string_view name) { LD_HARNESS_CALL(session_.release(name, error)) }
bool Harness::click(std::string_view name) { LD_HARNESS_CALL(session_.click(name, error)) }
bool Harness::toggle(std::string_view name, bool on) { LD_HARNESS_CALL(session_.toggle(name, on, error)) }
bool Harness::set(std::string_view path, std::string_view typeDotField,
                  std::string_view json){LD_HARNESS_CALL(session_.setField(path, typeDotField, json, error))}
#undef LD_HARNESS_CALL

// A miss fails the test even if the caller handles the null, so this cannot probe for an object
// that may be absent.
GameObject* Harness::object(std::string_view path) {
  GameObject* o = session_.object(path);
  if (!o) ADD_FAILURE() << "no object \"" << path << "\" in the scene";
  return o;
}

// Failure is judged by the error text alone, and the value is returned either way.
Json Harness::field(std::string_view path, std::string_view typeDotField) {
  std::string error;
  auto j = session_.field(path, typeDotField, error);
  if (!error.empty()) ADD_FAILURE() << error;
  return j;
}

Json Harness::print(std::string_view path) {
  std::string error;
  auto j = session_.print(path, error);
  if (!error.empty()) ADD_FAILURE() << error;
  return j;
}

// Matches whole lines only: "saved" does not match a logged "saved twice".
bool Harness::logged(std::string_view line) const {
  for (std::string_view l : session_.log())
    if (l == line) return true;
  return false;
}

}  // namespace ld::test
