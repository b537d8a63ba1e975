# Every library comes from Debian's packages (deps/debian-packages.txt); for the browser, from
# Debian's source packages built by deps/web-deps.sh.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# The importer decodes Ogg Vorbis songs in parts with libvorbisfile, which seeks to the exact sample.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
# FFTW's threads library holds the planner lock that lets two threads make plans at once.
find_library(FFTW3F_THREADS NAMES fftw3f_threads HINTS ${FFTW3F_LIBRARY_DIRS} REQUIRED)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
# aubio's shared library pulls in some 140 others (its own decoders and encoders, which the
# importer never uses); loading them takes longer than importing a short song. The static
# archive brings only what the importer calls.
find_library(AUBIO_ARCHIVE NAMES libaubio.a HINTS ${AUBIO_LIBRARY_DIRS})
add_library(rb_aubio INTERFACE)
if(AUBIO_ARCHIVE)
  target_include_directories(rb_aubio INTERFACE ${AUBIO_INCLUDE_DIRS})
  target_link_libraries(rb_aubio INTERFACE ${AUBIO_ARCHIVE} PkgConfig::FFTW3F m)
else()
  target_link_libraries(rb_aubio INTERFACE PkgConfig::AUBIO)
endif()
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
# Unicode: case folding, normalisation, display widths and transliteration of titles.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
