/*
 * Prints the message with its source position to stderr, then aborts without unwinding.
 */
#include "engine/base/Assert.h"

#include <cstdlib>
#include <iostream>

namespace engine {

void Fail(const std::string& message, const char* file, int line) {
  std::cerr << "fatal: " << message << " (" << file << ":" << line << ")" << std::endl;
  std::abort();
}

}  // namespace engine
