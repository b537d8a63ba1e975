# The game itself: one folder per subsystem, every .cpp in them goes into rb_game. The game
# folders know the engine and each other, never SDL, the scene parts or the front-ends.
set(RB_GAME_FOLDERS match music rally players progress services presentation)
set(RB_GAME_SOURCES)
foreach(folder ${RB_GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND RB_GAME_SOURCES ${folder_sources})
endforeach()
if(RB_GAME_SOURCES)
  add_library(rb_game STATIC ${RB_GAME_SOURCES})
  target_include_directories(rb_game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(rb_game PUBLIC rb_engine PRIVATE rb_warnings)
endif()

# The scene parts on top of the game: the builders, panels, menus and visuals that put the game's
# components together, the session, the run watching and headless driving, the calibration.
file(GLOB_RECURSE RB_SCENE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scene/*.cpp)
if(RB_SCENE_SOURCES AND TARGET rb_game)
  add_library(rb_scene STATIC ${RB_SCENE_SOURCES})
  target_include_directories(rb_scene PUBLIC ${PROJECT_SOURCE_DIR})
  # Only the match screenshot draws through the engine's SDL renderer.
  target_link_libraries(rb_scene PUBLIC rb_game PRIVATE rb_engine_sdl rb_warnings)
endif()
