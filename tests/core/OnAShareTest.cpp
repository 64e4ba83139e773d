// REMESSA on a share (a FUSE view that caches attributes a second), filled as a member's software on
// another machine fills it: the program sees no writer and no notice, only what the share tells.

#include "BatchFixture.h"

#include "platform/sys/SteadyClock.h"
#include "support/ShareView.h"

namespace {

using namespace std::chrono_literals;

class OnAShare : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    share.emplace(drive.Host("C:\\ORVALIX\\REMESSA"));
    if (!share->Failure().empty()) GTEST_SKIP() << share->Failure();
    WriteLocalConfig("42");
    Form().Timer1Timer(Form().Timer1);
    Connect();
  }
  void TearDown() override {
    BatchTest::TearDown();  // the program lets go of the view first
    share.reset();
  }
  int Answers() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(drive.Host("C:\\ORVALIX\\RETORNO")), {}));
  }

  std::optional<ShareView> share;
};

TEST_F(OnAShare, AConsultationWrittenInPiecesIsAnsweredOnceWholeAfterAFullSecondOfStillness) {
  testing::internal::CaptureStderr();
  // Cut inside the command word, 0.9 s apart: within the second the share keeps a size in its cache.
  for (const char *piece : {"CONSULTA_", "EMPRE", "SA\r\n"}) {
    share->Write("CONS0001.TXT", piece, true);
    for (const auto pause : {500ms, 400ms}) {
      Tick();
      EXPECT_TRUE(Waiting("CONS0001.TXT")) << piece;
      AdvanceSteadyClockForTesting(pause);
    }
  }
  Tick();
  EXPECT_TRUE(Waiting("CONS0001.TXT"));  // 0.9 s after its last piece was first seen
  AdvanceSteadyClockForTesting(100ms);
  Tick();
  EXPECT_EQ(Answer("RET0001.ret"), "000042\r\n");
  EXPECT_FALSE(Waiting("CONS0001.TXT"));
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(OnAShare, AFileThatStoodStillWhileItWaitedIsTakenAtItsTurnOneATick) {
  for (const char *n : {"1", "2", "3", "4"}) share->Write(std::string("CONS000") + n + ".TXT", "CONSULTA_EMPRESA\r\n");
  Tick();
  EXPECT_EQ(Answers(), 0);  // seen now: a second from now
  AdvanceSteadyClockForTesting(1s);
  for (const char *n : {"1", "2", "3", "4"}) {
    Tick();
    EXPECT_TRUE(Answered(AnsiString("RET000") + n + ".ret")) << n;
  }
}

}  // namespace
