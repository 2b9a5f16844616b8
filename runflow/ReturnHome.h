#pragma once
// The one step that every way out of a run ends in.

/// Loads, at once, the scene one build index below the active one (the menu); logs and stays
/// when the active scene is already the first. Game thread.
void LoadSceneBelow();
