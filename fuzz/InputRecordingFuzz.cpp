// An input recording (--replay FILE) as anyone may hand one over: read or refused, never a crash.
#include "engine/input/InputRecording.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::InputRecording recording;
  std::string error;
  (void)engine::InputRecording::FromText(fuzz::Text(data, size), recording, &error);
  return 0;
}
