#pragma once
// What the pooled falling stars (the shooting stars and the menu's decorative ones) share.
#include "platform/object.h"

/// Starts a drop as a fresh star starts one: at rest, so the fall is gravity's alone (activation).
void StartStarDrop(ld::GameObject& star);
/// Clears the trail a star drew, so a reused star draws no streak from its last place (deactivation).
void ClearStarTrail(ld::GameObject& star);
