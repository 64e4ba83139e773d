/*
 * Tests that drive TWindowTimer through its states and check whether it really has a window timer
 * set, by asking the shared handler's window. A timer can be Active, meaning it was asked to run,
 * without running, because it also needs a non-zero period and a handler. The table test pins down
 * which writes stop, hold or resume a timer. The timing tests race a timer against Qt single shots
 * inside an event loop, including a nested modal loop. The last tests follow the shared handler:
 * it appears with the first timer, goes with the last, and its count never drops below zero.
 */
#include "trayicon/WindowTimer.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// With no shared handler no window timer can exist, so the answer is false without touching any
// window.
bool Running(const TWindowTimer &timer) {
  return SharedTimerHandler && TimerRunningForTesting(SharedTimerHandler->TimerWindow(), timer.TimerId());
}

// One row: steps applied to a fresh 1000 ms timer that has a handler, then the expected Active
// flag and whether a window timer is set. A "Held" row is Active but not running.
struct StateCase {
  const char *name;
  std::function<void(TWindowTimer &)> steps;
  bool active;
  bool running;
};

TEST(TWindowTimer, StateTable) {
  // Does nothing; the rows only need a handler to be present or absent.
  const TNotifyEvent tick = [](TObject *) {};
  const StateCase cases[] = {
      {"constructed: Stopped", [](TWindowTimer &) {}, false, false},
      {"Active true: Running", [](TWindowTimer &t) { t.SetActive(true); }, true, true},
      {"Active true with Period 0: Stopped",
       [](TWindowTimer &t) {
         t.SetPeriod(0);
         t.SetActive(true);
       },
       false, false},
      {"Period 0 while Running: Held",
       [](TWindowTimer &t) {
         t.SetActive(true);
         t.SetPeriod(0);
       },
       true, false},
      {"Active true while Held stays Held",
       [](TWindowTimer &t) {
         t.SetActive(true);
         t.SetPeriod(0);
         t.SetActive(true);
       },
       true, false},
      {"a non-zero Period after Held: Running",
       [](TWindowTimer &t) {
         t.SetActive(true);
         t.SetPeriod(0);
         t.SetPeriod(300);
       },
       true, true},
      {"empty OnTick while Running: Held",
       [](TWindowTimer &t) {
         t.SetActive(true);
         t.SetOnTick(nullptr);
       },
       true, false},
      {"a handler again does not resume",
       [&](TWindowTimer &t) {
         t.SetActive(true);
         t.SetOnTick(nullptr);
         // Restoring a handler leaves the timer held; only the next row's second Active true sets
         // the window timer again.
         t.SetOnTick(tick);
       },
       true, false},
      {"Active true resumes after an empty handler",
       [&](TWindowTimer &t) {
         t.SetActive(true);
         t.SetOnTick(nullptr);
         t.SetOnTick(tick);
         t.SetActive(true);
       },
       true, true},
      {"Active false: Stopped",
       [](TWindowTimer &t) {
         t.SetActive(true);
         t.SetActive(false);
       },
       false, false},
      {"Disarm keeping Active: Held",
       [](TWindowTimer &t) {
         t.SetActive(true);
         // Disarm(false) kills the window timer but keeps Active true. The next test shows that
         // Disarm(true) clears Active as well.
         t.Disarm(false);
       },
       true, false},
      {"Period while Stopped changes only the period",
       [](TWindowTimer &t) { t.SetPeriod(5); }, false, false},
  };
  for (const StateCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh timer, so no state carries over from the row before.
    TWindowTimer timer(1000, tick);
    c.steps(timer);
    EXPECT_EQ(timer.Active(), c.active);
    EXPECT_EQ(Running(timer), c.running);
  }
}

TEST(TWindowTimer, ArmAnswersWhetherAWindowTimerStarted) {
  TWindowTimer timer;
  EXPECT_EQ(timer.Period(), 1000u);
  EXPECT_FALSE(timer.OnTick());
  EXPECT_FALSE(timer.OneShot());
  // Disarm answers whether a window timer was running, and before any arming none was.
  EXPECT_FALSE(timer.Disarm(true));  // nothing ran
  timer.SetPeriod(0);
  // A zero period sets no window timer, so Arm answers false.
  EXPECT_FALSE(timer.Arm());
  timer.SetPeriod(50);
  EXPECT_TRUE(timer.Arm());
  EXPECT_TRUE(timer.Active());
  EXPECT_TRUE(timer.Disarm(true));
  EXPECT_FALSE(timer.Active());
}

TEST(TWindowTimer, WritingTheSamePeriodKeepsTheCountAndAnotherRestartsIt) {
  // The timer is armed, written 100 ms later, and raced against a reference that is due a fixed time
  // after the arming. The event loop runs due timers in the order they fell due, however late it runs:
  // the race is decided by the due times alone.
  const struct {
    const char *what;
    unsigned period;
    int reference;
    std::function<void(TWindowTimer &)> write;
    // Names the event expected to arrive first.
    const char *first;
  } cases[] = {
      {"the same period keeps the count", 200, 250, [](TWindowTimer &t) { t.SetPeriod(200); }, "tick"},
      {"another period restarts it", 240, 300, [](TWindowTimer &t) { t.SetPeriod(250); }, "reference"},
      {"writing Active true restarts it", 240, 300, [](TWindowTimer &t) { t.SetActive(true); }, "reference"},
  };
  // With a 200 ms period, a write at 100 that keeps the count leaves the tick due at 200, before
  // the reference at 250. With 240 ms, a write at 100 that restarts the count moves the tick to
  // 100+250=350, or to 100+240=340 for Active true, so the reference at 300 comes first. Without
  // the restart the tick would be due at 240.
  for (const auto &c : cases) {
    std::string first;
    QEventLoop loop;
    const auto arrives = [&](const char *what) {
      // Only the first arrival counts; quit ends exec, so anything later is ignored.
      if (first.empty()) first = what;
      loop.quit();
    };
    TWindowTimer timer(c.period, [&](TObject *) { arrives("tick"); });
    timer.SetActive(true);
    QTimer::singleShot(100, Qt::PreciseTimer, &loop, [&] { c.write(timer); });
    QTimer::singleShot(c.reference, Qt::PreciseTimer, &loop, [&] { arrives("reference"); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // safety net only
    loop.exec();
    EXPECT_EQ(first, c.first) << c.what;
  }
}

TEST(TWindowTimer, OneShotRunsOncePerArmingAndFindsItselfStopped) {
  int ticks = 0;
  bool activeInHandler = true;
  TWindowTimer timer(10, nullptr);
  timer.SetOneShot(true);
  timer.SetOnTick([&](TObject *sender) {
    EXPECT_EQ(sender, &timer);
    activeInHandler = timer.Active();
    // On the second tick the handler returns without arming again, so the count should stop at
    // two.
    if (++ticks == 2) return;
    timer.SetActive(true);  // the handler arms it once more
  });
  timer.SetActive(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }, 5000));
  QTest::qWait(50);  // room for a third tick, were it armed again
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(activeInHandler);
  EXPECT_FALSE(timer.Active());
  EXPECT_FALSE(Running(timer));
}

TEST(TWindowTimer, TicksArriveInsideAModalLoop) {
  QEventLoop modal;
  int ticks = 0;
  TWindowTimer timer(10, [&](TObject *) {
    // The third tick ends the nested loop, which shows that ticks are delivered while it runs.
    if (++ticks == 3) modal.quit();
  });
  timer.SetActive(true);
  QTimer::singleShot(10000, &modal, &QEventLoop::quit);  // safety net only
  modal.exec();
  EXPECT_EQ(ticks, 3);
}

TEST(TWindowTimer, TheSharedWindowLivesFromTheFirstTimerToTheLast) {
  ASSERT_EQ(SharedTimerHandler, nullptr);
  HWND first = nullptr;
  {
    TWindowTimer a;
    ASSERT_NE(SharedTimerHandler, nullptr);
    first = SharedTimerHandler->TimerWindow();
    {
      TWindowTimer b;
      EXPECT_EQ(SharedTimerHandler->TimerCount(), 2u);
      EXPECT_EQ(SharedTimerHandler->TimerWindow(), first);  // one window for every timer
      EXPECT_NE(a.TimerId(), b.TimerId());
    }
    EXPECT_EQ(SharedTimerHandler->TimerCount(), 1u);
  }
  // Destroying the last timer removes the handler and destroys its window.
  EXPECT_EQ(SharedTimerHandler, nullptr);
  EXPECT_FALSE(IsWindow(first));

  int ticks = 0;
  // A new timer after that brings up a fresh handler and window, and its ticks still arrive.
  TWindowTimer again(10, [&](TObject *) { ++ticks; });
  ASSERT_NE(SharedTimerHandler, nullptr);
  EXPECT_TRUE(IsWindow(SharedTimerHandler->TimerWindow()));
  again.SetActive(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 5000));
}

TEST(TWindowTimer, TheCountNeverGoesBelowZero) {
  TWindowTimerHandler handler;
  // Counting down at zero stays at zero rather than wrapping.
  handler.CountDown();
  handler.CountDown();
  EXPECT_EQ(handler.TimerCount(), 0u);
  handler.CountUp();
  EXPECT_EQ(handler.TimerCount(), 1u);
  ReleaseTimerWindow();  // no shared handler: nothing happens
  EXPECT_EQ(SharedTimerHandler, nullptr);
}

TEST(TWindowTimer, ATickForATimerThatIsGoneReachesNothing) {
  int ticks = 0;
  auto *gone = new TWindowTimer(10, [&](TObject *) { ++ticks; });
  const UINT goneId = gone->TimerId();
  TWindowTimer live(1000, [&](TObject *) { ticks += 100; });
  delete gone;
  const HWND window = SharedTimerHandler->TimerWindow();
  // The message names the deleted timer's id and must call no handler. The live timer would add
  // 100 if it were reached, so ticks staying 0 shows that neither handler ran.
  EXPECT_EQ(SendMessageA(window, WM_TIMER, goneId, 0), 0);
  EXPECT_EQ(ticks, 0);
  TWindowTimer next(10, nullptr);
  // A new timer must not take the id of a timer that is still alive.
  EXPECT_NE(next.TimerId(), live.TimerId());
  // Other messages get the default answer; the window stays.
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(window));
}

TEST(TWindowTimer, AHandlerThatFreesItsTimerEndsCleanly) {
  auto *timer = new TWindowTimer(10, nullptr);
  bool freed = false;
  timer->SetOnTick([&](TObject *sender) {
    // The handler frees its own timer from inside the tick, and the tick must then end without
    // touching it.
    delete static_cast<TWindowTimer *>(sender);
    freed = true;
  });
  timer->SetActive(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return freed; }, 5000));
  EXPECT_EQ(SharedTimerHandler, nullptr);  // it was the last timer: the window went with it
}

}  // namespace
