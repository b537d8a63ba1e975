# Run at every build (cmake -P): writes OUT, a header with the project's version and, when the
# sources are a git checkout, the commit they were built from ("-modified" with uncommitted
# changes). The file is only replaced when it changes, so an unchanged build recompiles nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=... -P WriteBuildVersion.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
file(WRITE "${OUT}.new" "// Written by cmake/WriteBuildVersion.cmake at build time.\n#pragma once\n"
     "#define RB_VERSION \"${VERSION}\"\n#define RB_COMMIT \"${commit}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
