// The name of one analytics event, as listed in the build identifiers file.
#pragma once

#include <string>

struct MyFirebaseEvents {
  std::string eventId;
};
