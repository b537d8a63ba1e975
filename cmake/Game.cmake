# The game itself: one folder per subsystem, every .cpp in them goes into rb_game.
set(RB_GAME_FOLDERS match music rally players progress services presentation scene)
set(RB_GAME_SOURCES)
foreach(folder ${RB_GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND RB_GAME_SOURCES ${folder_sources})
endforeach()
if(RB_GAME_SOURCES)
  add_library(rb_game STATIC ${RB_GAME_SOURCES})
  target_include_directories(rb_game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(rb_game PUBLIC rb_engine PRIVATE rb_warnings)
  # The match screenshot draws through the SDL renderer.
  target_link_libraries(rb_game PUBLIC rb_engine_sdl)
endif()
