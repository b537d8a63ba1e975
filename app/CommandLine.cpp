/*
 * Holds one process-wide program name, "rallybeat" until SetProgram replaces it, and Fail puts the
 * name current at that moment before its reason.
 */
#include "app/CommandLine.h"

#include <iostream>

namespace app {

namespace {

std::string& Program() {
  static std::string name = "rallybeat";
  return name;
}

}  // namespace

void CommandLine::SetProgram(std::string name) { Program() = std::move(name); }

const std::string& CommandLine::program() { return Program(); }

int CommandLine::Fail(const std::string& why) {
  std::cerr << Program() << ": " << why << "\n";
  return 1;
}

}  // namespace app
