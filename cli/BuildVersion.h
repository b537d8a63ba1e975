// The project's version and the commit the build came from (empty outside a git checkout), as
// the build writes them; cli/CommandLine.cpp and the browser build's main read them.
#pragma once

#include "rb_build_version.h"
