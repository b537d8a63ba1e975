// The project's version and the commit the build came from (empty outside a git checkout), as
// the build writes them; only cli/CommandLine.cpp reads them.
#pragma once

#include "rb_build_version.h"
