// The importer reaching into the front-ends and the scene parts: two forbidden arrows.
#include "cli/CommandLine.h"
#include "engine/platform/AssetDirectory.h"
#include "app/CommandLine.h"
#include "scene/run/RunReport.h"
