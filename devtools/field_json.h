#pragma once
// The one printer of described fields as JSON: scripts print it, tests compare it.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"

namespace ld {

/// Printed JSON keeps keys in the order written: "object" first, fields in describe order.
using Json = nlohmann::ordered_json;

/// A float as the shortest decimal that reads back as the same float (6.8, not 6.800000190734863).
Json FloatJson(float v);

/// The value of one described field in the scene-file spelling (references as name paths).
Json FieldJson(const FieldInfo& f);

/// Every described field of `c`, by field name.
Json ComponentJson(Component& c);

/// {"object": path, "active": ..., "position": [x,y,z], "rotation": degrees, "scale": [x,y,z]
/// (local), "components": {Type: {fields}}, "enabled": {Type: bool}, "state": {Type: {...}}}.
/// "state" holds what the engine keeps beyond the fields: a Rigidbody2D's velocity and
/// angularVelocity, an Animator's flags, trigger counts and lastTrigger, an AudioSource's
/// playing, paused and clip. A second component of one type is keyed "Type[1]", and so on.
Json ObjectJson(const GameObject& obj);

/// The component of `obj` that ObjectJson keys as `key` ("AudioSource", "AudioSource[1]"), or null.
Component* ComponentByKey(const GameObject& obj, std::string_view key);

}  // namespace ld
