#pragma once
// Yardsticks run as processes of their own: the least an SDL program does before a player sees
// anything, and a program that only computes.

namespace ldbench {

/// As a whole program: opens a 1280 x 720 window with a renderer and an audio device, clears
/// and presents one frame, reads it back so it is known to be done, and closes everything.
/// 0 when it got that far, 1 (with a line on stderr) when something could not be opened.
int BareProgramFirstFrame();

/// As a whole program: a fixed amount of arithmetic (about a third of a second on one core) and
/// nothing else, so that many copies at once show what the machine itself allows. Returns 0.
int CpuLoop();

}  // namespace ldbench
