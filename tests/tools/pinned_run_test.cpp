// One seeded autoplay run, pinned to the frame it ends on and the state it is in there. Any
// change of behaviour (a tuned number, a new rule, moved scene data, another float operation in
// the frame) makes this fail, so that it is seen and accepted on purpose rather than missed.
//
// To accept a change on purpose: run this test, check that the new run still plays sensibly
// (build/lumendrift --headless --autoplay --summary --seed 3 --data-dir $(mktemp -d)), and copy
// the frame count and hash from the failure message into kFrames and kLastHash below.
#include <cstdio>

#include "devtools/recording.h"
#include "tools_fixture.h"

namespace ld::test {
namespace {

constexpr uint64_t kFrames = 41337;
constexpr uint64_t kLastHash = 0x86cd2291647eb98aull;  // the state hash at the run's last checkpoint

using PinnedRun = ToolsTest;

TEST_F(PinnedRun, SeedThreeEndsAtItsKnownFrameAndState) {
  Outcome r = run({"--autoplay", "--seed", "3", "--record", path("run.ldrec")});
  ASSERT_EQ(r.code, 0) << r.err;
  Recording rec;
  std::string error;
  ASSERT_TRUE(LoadRecording(path("run.ldrec"), rec, error)) << error;
  ASSERT_FALSE(rec.checkpoints.empty());
  const Checkpoint& last = rec.checkpoints.back();
  char hash[24];
  std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(last.total));
  EXPECT_EQ(rec.frames, kFrames) << "the run now lasts " << rec.frames << " frames";
  EXPECT_EQ(last.total, kLastHash) << "the state after frame " << last.frame << " now hashes to " << hash;
}

}  // namespace
}  // namespace ld::test
