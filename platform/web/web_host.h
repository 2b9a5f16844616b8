#pragma once
// What the browser build's own files share: where its files live.
namespace ld::web {

/// The preloaded game files (font, scenes), laid out as next to a desktop binary.
inline constexpr const char* kGameDir = "/game/";
/// The data folder, kept in the browser's persistent storage.
inline constexpr const char* kDataDir = "/data/";
/// The same folder without its closing slash, as the file system mounts it.
inline constexpr const char* kDataMount = "/data";

}  // namespace ld::web
