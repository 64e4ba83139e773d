/*
 * Tests the component, form, application and timer layer built over Qt. It covers ownership and
 * removal notices among components, how OnClose and the modal loop decide when a form goes, window
 * procedures replaced through SetWindowLongA, where handler errors are reported, the application's
 * message hooks, and how timers restart and may free themselves. Tests that use the shared
 * Application call ResetForTesting around that use. Message boxes go to MessageBoxSeam, which
 * records each call and answers it.
 */
#include "platform/sys/Exceptions.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records every notice it receives so the test can check who was removed.
class Watcher : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<std::pair<TComponent *, TOperation>> heard;

 protected:
  void Notification(TComponent *c, TOperation op) override { heard.emplace_back(c, op); }
};

TEST(TComponent, OwnerFreesWhatItOwnsAndSiblingsHearOfARemoval) {
  auto *owner = new TComponent(nullptr);
  auto *watcher = new Watcher(owner);
  auto *child = new TComponent(owner);
  child->Name = "Timer1";
  EXPECT_EQ(owner->ComponentCount(), 2);
  // The lookup ignores case: "TIMER1" finds "Timer1".
  EXPECT_EQ(owner->FindComponent("TIMER1"), child);
  // Deleting the child removes it from its owner (count 2 to 1), and the sibling watcher's last
  // notice is opRemove for it.
  delete child;
  ASSERT_FALSE(watcher->heard.empty());
  EXPECT_EQ(watcher->heard.back(), std::make_pair(child, opRemove));
  EXPECT_EQ(owner->ComponentCount(), 1);

  auto *outsider = new TComponent(nullptr);
  // The outsider is not owned by the watcher, but after FreeNotification its deletion is still
  // reported.
  watcher->FreeNotification(outsider);
  delete outsider;
  EXPECT_EQ(watcher->heard.back(), std::make_pair(outsider, opRemove));
  delete owner;  // frees the watcher too; nothing may be touched twice under the sanitizers
}

TEST(TForm, OnCloseDecidesWhetherTheFormGoes) {
  Application->ResetForTesting();
  TForm other(Application);
  TForm form(Application);
  // Another form is the main form, so closing this one must not end the application.
  Application->MainForm = &other;
  TCloseAction answer = caNone;
  form.OnClose = [&](TObject *, TCloseAction &action) { action = answer; };
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(IsWindowVisible(Application->Handle()));
  // caNone refuses the close, so the form stays visible.
  form.Close();
  EXPECT_TRUE(form.Visible());
  answer = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));  // no form shown: no taskbar button
  EXPECT_FALSE(Application->Terminated());
  Application->ResetForTesting();
}

TEST(TForm, ClosingTheMainFormEndsTheApplication) {
  Application->ResetForTesting();
  TForm form(Application);
  Application->MainForm = &form;
  // With no OnClose handler set, closing the main form terminates the application.
  form.Close();
  EXPECT_TRUE(Application->Terminated());
  Application->ResetForTesting();
}

TEST(TForm, ShowModalKeepsTimersFiringAndEndsWithTheModalResult) {
  Application->ResetForTesting();
  TForm form(Application);
  TTimer timer(nullptr);
  timer.SetInterval(5);
  int ticks = 0;
  timer.OnTimer = [&](TObject *) {
    // The fifth tick sets mrOk, but the first close is refused. Twenty milliseconds later Close
    // runs again, so ShowModal returns mrCancel, the result of that later Close.
    if (++ticks == 5) form.SetModalResult(mrOk);
  };
  int closes = 0;
  form.OnClose = [&](TObject *, TCloseAction &action) {
    // The first close is refused: the loop goes on until the next result.
    if (++closes == 1) {
      action = caNone;
      QTimer::singleShot(20, [&] { form.Close(); });
    }
  };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(form.Visible());
  // Once ShowModal returns, the form is hidden and no longer modal.
  EXPECT_FALSE(form.Modal());
}

// The loop hears of the result itself: OnClose is asked once the handler that set the result returned,
// also for a result set while the form was being shown.
TEST(TForm, AModalResultEndsTheLoopAfterTheHandlerThatSetItReturns) {
  Application->ResetForTesting();
  // Both orders: the result is set during OnShow, or from a zero-delay timer once the loop is
  // running.
  for (const bool whileShown : {false, true}) {
    TForm form(Application);
    std::vector<std::string> log;
    const auto set = [&] {
      form.SetModalResult(mrOk);
      log.push_back("set");
    };
    if (whileShown) form.OnShow = [&](TObject *) { set(); };
    else QTimer::singleShot(0, set);
    form.OnClose = [&](TObject *, TCloseAction &) { log.push_back("close"); };
    EXPECT_EQ(form.ShowModal(), mrOk) << whileShown;
    EXPECT_EQ(log, (std::vector<std::string>{"set", "close"})) << whileShown;
  }
}

TEST(TForm, TheReplacedWindowProcedureDecidesWhetherTheFormMinimizes) {
  TForm form(nullptr);
  form.Show();
  // Swallows the minimize command and passes every other message to the saved procedure.
  struct Swallow : TWindowProc {
    WNDPROC saved = nullptr;
    int seen = 0;
    LRESULT Call(HWND w, UINT m, WPARAM wp, LPARAM lp) override {
      if (m == WM_SYSCOMMAND && wp == SC_MINIMIZE) {
        ++seen;
        return 1;
      }
      return CallWindowProcA(saved, w, m, wp, lp);
    }
  } swallow;
  // The previous procedure is saved before the replacement is installed, and it is restored
  // further down.
  swallow.saved = reinterpret_cast<WNDPROC>(GetWindowLongA(form.Handle(), GWL_WNDPROC));
  SetWindowLongA(form.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&swallow));
  form.Widget()->showMinimized();  // the desktop minimizes it
  EXPECT_EQ(swallow.seen, 1);
  // The command was swallowed, so the form stays normal.
  EXPECT_EQ(form.WindowState(), wsNormal);
  SetWindowLongA(form.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(swallow.saved));
  // With the procedure restored, the same command minimizes the form.
  form.Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(form.WindowState(), wsMinimized);
}

TEST(TApplication, HandlersErrorsGoToTheDefaultBoxCaptionedWithTheTitle) {
  MessageBoxSeam seam;
  Application->Title = "Orvalix Express";
  // EAbort shows nothing, so only the first error makes a box; its text gains a final period and
  // its caption is the title.
  Guarded([] { throw EDatabaseError("Falha"); });
  Guarded([] { throw EAbort("silent"); });
  ASSERT_EQ(seam.Calls().size(), 1u);
  EXPECT_EQ(seam.Calls()[0].Text, "Falha.");
  EXPECT_EQ(seam.Calls()[0].Caption, "Orvalix Express");
  ShowMessage("Ok");
  EXPECT_EQ(seam.Calls()[1].Caption, "Orvalix Express");
  // SetAnswer changes what the boxes shown afterwards return.
  seam.SetAnswer([](const TMessageBoxCall &) { return IDNO; });
  EXPECT_EQ(ShowMessageBox("?", "A", MB_YESNO), IDNO);
}

TEST(TApplication, HooksSeeTheApplicationsMessagesFirst) {
  std::vector<UINT> seen;
  // Returning false lets each message go on to its normal handling; the id is kept for unhooking.
  const int id = Application->HookMainWindow([&](TMessage &m) {
    seen.push_back(m.Msg);
    return false;
  });
  Application->Minimize();
  EXPECT_TRUE(Application->Minimized());
  Application->Restore();
  EXPECT_FALSE(Application->Minimized());
  Application->UnhookMainWindow(id);
  SendMessageA(Application->Handle(), WM_USER, 0, 0);
  // Minimize and restore each bring WM_WINDOWPOSCHANGED and then WM_SIZE. The WM_USER sent after
  // unhooking is not seen.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
}

TEST(TTimer, WritingIntervalOrEnabledRestartsTheCount) {
  TTimer timer(nullptr);
  timer.SetInterval(10000);
  // Some of the count has run: writing restarts it from the full interval.
  const auto counted = [&] { return timer.RemainingTime() < 9990; };
  ASSERT_TRUE(QTest::qWaitFor(counted, 5000));
  int left = timer.RemainingTime();
  timer.SetInterval(10000);
  EXPECT_GT(timer.RemainingTime(), left);
  ASSERT_TRUE(QTest::qWaitFor(counted, 5000));
  left = timer.RemainingTime();
  timer.SetEnabled(true);
  EXPECT_GT(timer.RemainingTime(), left);
  timer.SetEnabled(false);
  // A disabled timer reports -1.
  EXPECT_EQ(timer.RemainingTime(), -1);
  int ticks = 0;
  timer.OnTimer = [&](TObject *) { ++ticks; };
  timer.SetInterval(1);
  EXPECT_EQ(timer.RemainingTime(), -1);  // an interval does not enable it
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 5000));
}

TEST(TTimer, AHandlerMayFreeItsOwnTimer) {
  auto *timer = new TTimer(nullptr);
  timer->SetInterval(1);
  const AnsiString text(64, 'x');  // kept by the handler, read after the timer is gone
  AnsiString seen;
  // The handler deletes its timer and then reads its own captured copy of text, so the running
  // handler must outlive the timer it freed.
  timer->OnTimer = [&timer, &seen, text](TObject *) {
    delete timer;
    timer = nullptr;
    seen = text;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return timer == nullptr; }, 5000));
  EXPECT_EQ(seen, text);
}

}  // namespace
