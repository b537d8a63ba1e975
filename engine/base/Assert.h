// Programmer and scene-setup mistakes stop the game with a message; data never does.
#pragma once

#include <string>

namespace engine {
[[noreturn]] void Fail(const std::string& message, const char* file, int line);
}

#define RB_ASSERT(cond, message)                                \
  do {                                                          \
    if (!(cond)) ::engine::Fail((message), __FILE__, __LINE__); \
  } while (false)
