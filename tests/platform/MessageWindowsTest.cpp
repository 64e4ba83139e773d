/*
 * Tests the emulated Windows message windows. AllocateHWnd makes a hidden window whose messages go
 * to a method. SendMessageA calls that method at once and returns its Result, PostMessageA queues
 * the message for the Qt event loop, and DeallocateHWnd ends the window with WM_DESTROY and
 * WM_NCDESTROY. The tests also check registered message numbers, window timers, errors raised
 * inside messages, object instances that stand in for a window procedure, and the input state that
 * tests can fix.
 */
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageWindows.h"
#include "platform/sys/Exceptions.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MessageWindows, AHiddenWindowHandsItsMessagesToTheMethod) {
  std::vector<UINT> got;
  HWND window = AllocateHWnd([&](TMessage &m) {
    got.push_back(m.Msg);
    // Only WM_USER answers 7, which SendMessageA must return.
    m.Result = m.Msg == WM_USER ? 7 : 0;
  });
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 7);
  DeallocateHWnd(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_DESTROY, WM_NCDESTROY}));
  DeallocateHWnd(window);  // twice: nothing
}

TEST(MessageWindows, AWindowDestroyedInsideItsOwnMessageGoesAfterIt) {
  HWND window = nullptr;
  int after = 0;
  window = AllocateHWnd([&](TMessage &m) {
    if (m.Msg != WM_USER) return;
    // The window is destroyed while its own message is handled; the handler still finishes, so 5
    // is returned and after is counted.
    DeallocateHWnd(window);
    m.Result = 5;
    ++after;
  });
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 5);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(IsWindow(window));
}

TEST(MessageWindows, PostedMessagesComeInOrderFromTheEventLoopAndNeverToAWindowThatWent) {
  std::vector<WPARAM> got;
  HWND window = AllocateHWnd([&](TMessage &m) {
    if (m.Msg == WM_USER) got.push_back(m.WParam);
  });
  HWND doomed = AllocateHWnd([&](TMessage &m) {
    if (m.Msg == WM_USER) got.push_back(100 + m.WParam);
  });
  EXPECT_TRUE(PostMessageA(window, WM_USER, 1, 0));
  EXPECT_TRUE(PostMessageA(doomed, WM_USER, 2, 0));
  EXPECT_TRUE(PostMessageA(window, WM_USER, 3, 0));
  // Posted messages wait for the event loop.
  EXPECT_TRUE(got.empty());
  DeallocateHWnd(doomed);
  // Posting to a window that is gone fails, and the message already queued for it (wParam 2) is
  // dropped.
  EXPECT_FALSE(PostMessageA(doomed, WM_USER, 4, 0));
  QCoreApplication::processEvents();
  // 1 and 3 arrive in the order posted; 102 never comes.
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 3}));
  DeallocateHWnd(window);
}

TEST(MessageWindows, RegisteredMessagesHaveOneNumberPerName) {
  const UINT a = RegisterWindowMessageA("TaskbarCreated");
  // Registered messages take numbers from 0xC000 up.
  EXPECT_GE(a, 0xC000u);
  // Names are compared without case, so both spellings share one number.
  EXPECT_EQ(RegisterWindowMessageA("TASKBARCREATED"), a);
  const UINT b = RegisterWindowMessageA("OrvalixOther");
  EXPECT_NE(b, a);
  EXPECT_GE(b, 0xC000u);
  // An empty name gets 0.
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST(MessageWindows, WindowTimersTickWithTheirIdAndDieWithTheWindow) {
  std::vector<WPARAM> ticks;
  HWND window = AllocateHWnd([&](TMessage &m) {
    if (m.Msg == WM_TIMER) ticks.push_back(m.WParam);
  });
  // A timer without a window fails with 0.
  EXPECT_EQ(SetTimer(nullptr, 1, 10, nullptr), 0u);
  EXPECT_NE(SetTimer(window, 42, 10, nullptr), 0u);
  EXPECT_NE(SetTimer(window, 42, 10, nullptr), 0u);  // replaces, does not add
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
  // Every tick carries id 42 as its wParam.
  EXPECT_EQ(ticks, std::vector<WPARAM>(ticks.size(), 42u));
  EXPECT_TRUE(KillTimer(window, 42));
  // A second kill finds nothing and fails.
  EXPECT_FALSE(KillTimer(window, 42));
  EXPECT_FALSE(TimerRunningForTesting(window, 42));
  ticks.clear();
  QCoreApplication::processEvents();  // nothing of it is left to come
  EXPECT_TRUE(ticks.empty());

  SetTimer(window, 7, 10, nullptr);
  // Destroying the window also stops its timer 7.
  DeallocateHWnd(window);
  EXPECT_FALSE(TimerRunningForTesting(window, 7));
  EXPECT_FALSE(KillTimer(window, 7));
}

TEST(MessageWindows, AnErrorInAMessageFromTheEventLoopGoesToTheErrorBox) {
  MessageBoxSeam seam;
  HWND window = AllocateHWnd([](TMessage &m) {
    // Thrown from a timer message that the event loop delivers, so the layer catches it and shows
    // it in the error box with a final period added.
    if (m.Msg == WM_TIMER) throw EDatabaseError("Falha no tique");
  });
  SetTimer(window, 1, 10, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !seam.Calls().empty(); }, 5000));
  // Killed once the first box has come, so no further boxes follow.
  KillTimer(window, 1);
  ASSERT_FALSE(seam.Calls().empty());
  EXPECT_EQ(seam.Calls()[0].Text, "Falha no tique.");
  DeallocateHWnd(window);
}

TEST(MessageWindows, AnObjectInstanceForwardsAWindowsMessagesToTheMethod) {
  TForm form(nullptr);
  std::vector<UINT> seen;
  WNDPROC saved = reinterpret_cast<WNDPROC>(GetWindowLongA(form.Handle(), GWL_WNDPROC));
  // The stub is a WNDPROC that calls the lambda. With it installed, Perform returns the saved
  // procedure's result plus one; the expected 1 means the saved procedure answered WM_USER with 0.
  WNDPROC stub = MakeObjectInstance([&](TMessage &m) {
    seen.push_back(m.Msg);
    m.Result = CallWindowProcA(saved, form.Handle(), m.Msg, m.WParam, m.LParam) + 1;
  });
  SetWindowLongA(form.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(stub));
  EXPECT_EQ(form.Perform(WM_USER, 0, 0), 1);
  // SetWindowLongA returns the procedure it replaces, which is the stub.
  EXPECT_EQ(SetWindowLongA(form.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(saved)),
            reinterpret_cast<LONG_PTR>(stub));
  // Freed only after it is no longer installed.
  FreeObjectInstance(stub);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER}));
}

TEST(Input, TestsFixTheCursorTheKeysAndTheDoubleClickTime) {
  POINT p;
  SetCursorPosForTesting({3, 4});
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p, (POINT{3, 4}));
  // With the failure flag set, GetCursorPos fails, and it also fails for a null pointer.
  SetCursorPosFailsForTesting(true);
  EXPECT_FALSE(GetCursorPos(&p));
  EXPECT_FALSE(GetCursorPos(nullptr));
  SetKeyDownForTesting(VK_CONTROL, true);
  // A negative value, with its high bit set, means the key is down.
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  SetKeyDownForTesting(VK_CONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  SetDoubleClickTimeForTesting(25);
  EXPECT_EQ(GetDoubleClickTime(), 25u);
  // Undoes the fixed state: the cursor can be read again and the double-click time is positive.
  ResetInputForTesting();
  EXPECT_TRUE(GetCursorPos(&p));
  EXPECT_GT(GetDoubleClickTime(), 0u);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);  // nobody holds a key in a test
}

}  // namespace
