#pragma once
// The yardstick for start-up: the least an SDL program does before a player sees anything.

namespace ldbench {

/// As a whole program: opens a 1280 x 720 window with a renderer and an audio device, clears
/// and presents one frame, reads it back so it is known to be done, and closes everything.
/// 0 when it got that far, 1 (with a line on stderr) when something could not be opened.
int BareProgramFirstFrame();

}  // namespace ldbench
