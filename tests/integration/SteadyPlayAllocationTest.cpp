// The game allocates nothing on the heap in any frame of steady play, from the frame after the
// first flight started to the result, on a bundled song and on a dense click song. The first
// allocating frame fails the test with the song time and the function that allocated.
#include <vector>

#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/SteadyPlayCount.h"

// Outside any namespace and never inlined, so the probe can name it.
[[gnu::noinline]] void AllocateForTheProbe(std::vector<int>*& made) { made = new std::vector<int>(64); }

namespace integration {
namespace {

class SteadyPlayAllocationTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    if (!AllocationProbe::Available())
      GTEST_SKIP() << "the sanitizers own the allocator here; the allocation guard runs in the Release build";
    HeadlessRunTest::SetUp();
  }
};

TEST_F(SteadyPlayAllocationTest, TheProbeCountsAnAllocationAndNamesWhereItWasMade) {
  std::vector<int>* made = nullptr;
  AllocationProbe::Arm();
  AllocateForTheProbe(made);
  AllocationProbe::Disarm();
  delete made;
  EXPECT_GE(AllocationProbe::Count(), 2);  // the vector and its elements
  EXPECT_GE(AllocationProbe::Bytes(), 64 * sizeof(int));
  const std::string site = AllocationProbe::FirstCallSite();
  EXPECT_TRUE(site.starts_with("AllocateForTheProbe(")) << site;
}

TEST_F(SteadyPlayAllocationTest, NoFrameOfSteadyPlayAllocates) {
  struct Song {
    const char* name;
    std::string song;  // a bundled title, or empty for the click song
  };
  for (const Song& s : {Song{"bundled song", "Sunrise Drive"}, Song{"dense click song", ""}}) {
    SCOPED_TRACE(s.name);
    HeadlessRunOptions options =
        Options(s.song.empty() ? WriteSong("Dense", ClickSongWriter::VariedOnsets(2.0f, 60.0f, 5)) : fs::path(s.song));
    HeadlessRun run(options);
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    const SteadyPlayCount count = SteadyPlayCount::Play(run, true);
    EXPECT_EQ(count.allocatingFrames, 0) << "frame " << count.firstAllocatingFrame << " (song time "
                                         << count.firstAllocatingSongSeconds << " s) allocated first in "
                                         << count.firstCallSite;
    if (count.allocatingFrames > 0) continue;
    // The whole song was played and watched.
    EXPECT_TRUE(count.reachedResult);
    EXPECT_GT(count.frames, 50 * 60);
  }
}

}  // namespace
}  // namespace integration
