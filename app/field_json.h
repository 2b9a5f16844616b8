#pragma once
// The one printer of described fields as JSON: scripts print it, tests compare it.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"

namespace ld {

/// The value of one described field in the scene-file spelling (references as name paths).
nlohmann::json FieldJson(const FieldInfo& f);

/// Every described field of `c`, by field name.
nlohmann::json ComponentJson(Component& c);

/// {"object": path, "active": ..., "position": [x,y,z], "components": {Type: {fields}}}.
/// A second component of one type is keyed "Type[1]", a third "Type[2]", and so on.
nlohmann::json ObjectJson(const GameObject& obj);

/// The component of `obj` that ObjectJson keys as `key` ("AudioSource", "AudioSource[1]"), or null.
Component* ComponentByKey(const GameObject& obj, std::string_view key);

}  // namespace ld
