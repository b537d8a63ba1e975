// Makes what the game has just written to its data folder last. On a desktop the files are on
// disk once written, and there is nothing to do; in a browser they live in memory, and each call
// copies the folder to the page's IndexedDB (a copy asked for while one is under way follows it).
#pragma once

namespace engine {

class StorageSync {
 public:
  StorageSync() = delete;
  static void AfterWrite();
};

}  // namespace engine
