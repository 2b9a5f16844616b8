# The browser build (emcmake cmake, from tools/web/build.sh): SDL2, SDL2_ttf, SDL2_mixer, FreeType
# and Box2D come from the deps prefix in CMAKE_PREFIX_PATH; nlohmann-json is header-only and
# comes from LD_WEB_JSON_INCLUDE (a copy of the host's headers, never the host's include folder).
set(LD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LD_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LD_WEB_JSON_INCLUDE "" CACHE PATH "Folder holding nlohmann/json.hpp for the browser build")

find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
foreach(lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
if(NOT EXISTS "${LD_WEB_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "LD_WEB_JSON_INCLUDE must name a folder with nlohmann/json.hpp")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${LD_WEB_JSON_INCLUDE})

# Scene loading and scripts refuse bad input by throwing: the browser's own exceptions keep
# that cheap on the paths that never throw.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# The game files the page preloads, laid out as next to a desktop binary (platform/web/).
function(LdWebExecutable target)
  file(GLOB scene_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*)
  set(exports _main _ld_ready _ld_back _ld_visibility _ld_set_safe_area _ld_script _ld_frame_stats
      _ld_frame_stats_reset _ld_web_start _ld_web_share_result _ld_web_context_lost)
  list(JOIN exports "," exports)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data@/game/data"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/scenes@/game/scenes"
    "SHELL:--post-js ${CMAKE_SOURCE_DIR}/platform/web/interface.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/interface.js;${CMAKE_SOURCE_DIR}/platform/web/library.js;${scene_files}")
endfunction()
