// A service asset: loaded once per run, outside any scene, and handed to scene components by
// the injector.
#pragma once

class Service {
 public:
  virtual ~Service() = default;
};
