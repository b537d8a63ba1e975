// What every Rally Beat executable does the same way on the command line: how it names itself
// in the one line that says why it cannot go on.
#pragma once

#include <string>

namespace app {

class CommandLine {
 public:
  CommandLine() = delete;

  // The executable's name as its messages start ("rallybeat"); set once in main.
  static void SetProgram(std::string name);
  static const std::string& program();
  // Prints "<program>: <why>" on the error output and returns 1, the exit code of a run that
  // could not be done.
  static int Fail(const std::string& why);
};

}  // namespace app
