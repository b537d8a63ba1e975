# Reads every #include of the sources under ROOT and fails on an arrow the layers forbid:
#   engine/        knows only engine/ (and its code outside an sdl/ folder not the SDL layer)
#   cli/           the engine and itself
#   game folders   the engine outside its SDL layer, and each other
#   scene/         the engine, the game folders and itself
#   tools/         the engine, cli/ and itself
#   app/           anything; the front-ends sit on top
# SDL's own headers are included only in the engine's sdl/ folders, app/ and tools/ (the
# importer's waveform picture).
# Run as: cmake -DROOT=<source tree> [-DEXPECT=N] -P CheckLayers.cmake
# It succeeds when exactly EXPECT forbidden arrows are found (0 unless told), so the same script
# also proves on a small tree of bad includes that it catches each of them.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers: give -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()

set(GAME_FOLDERS match music rally players progress services presentation)
set(PROJECT_FOLDERS engine cli scene tools app ${GAME_FOLDERS})

# The top folders a file in `layer` may include from.
set(ALLOWED_engine engine)
set(ALLOWED_cli engine cli)
set(ALLOWED_game engine ${GAME_FOLDERS})
set(ALLOWED_scene engine scene ${GAME_FOLDERS})
set(ALLOWED_tools engine cli tools)
set(ALLOWED_app ${PROJECT_FOLDERS})

set(found 0)
foreach(top ${PROJECT_FOLDERS})
  if(NOT IS_DIRECTORY ${ROOT}/${top})
    continue()
  endif()
  set(layer ${top})
  if(top IN_LIST GAME_FOLDERS)
    set(layer game)
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(in_sdl_layer FALSE)
    if(source MATCHES "^engine/.*/sdl/")
      set(in_sdl_layer TRUE)
    endif()
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
      set(why "")
      if(line MATCHES "<SDL")
        if(NOT in_sdl_layer AND NOT layer STREQUAL "app" AND NOT layer STREQUAL "tools")
          set(why "SDL outside the engine's SDL layer and the front-ends")
        endif()
      elseif(line MATCHES "\"" AND target MATCHES "^([a-z]+)/")
        set(target_top ${CMAKE_MATCH_1})
        if(target_top IN_LIST PROJECT_FOLDERS)
          if(NOT target_top IN_LIST ALLOWED_${layer})
            set(why "${layer} may not include from ${target_top}/")
          elseif(layer STREQUAL "engine" AND NOT in_sdl_layer AND target MATCHES "^engine/.*/sdl/")
            set(why "the engine outside its SDL layer may not include the SDL layer")
          elseif(layer STREQUAL "game" AND target MATCHES "^engine/.*/sdl/")
            set(why "the game may not include the engine's SDL layer")
          endif()
        endif()
      endif()
      if(why)
        message("forbidden: ${source} -> ${target} (${why})")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT found EQUAL EXPECT)
  message(FATAL_ERROR "CheckLayers: ${found} forbidden include(s) under ${ROOT}, expected ${EXPECT}")
endif()
message("CheckLayers: ${found} forbidden include(s) under ${ROOT}, as expected")
