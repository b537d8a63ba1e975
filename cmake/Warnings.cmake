# Warnings are errors for our own code; third-party headers come in as system includes.
add_library(rb_warnings INTERFACE)
target_compile_options(rb_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                       -Wold-style-cast -Woverloaded-virtual -Werror)
# The browser build's libc++ has its coroutines under std::experimental (engine/time/Coroutine.h),
# which its clang calls deprecated; the JavaScript written inline (EM_ASM) names its arguments $0.
if(EMSCRIPTEN)
  target_compile_options(rb_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
endif()
