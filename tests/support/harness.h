#pragma once
// The headless test harness: load a scene or a fixture, step frames, drive input, read state.
