/*
 * Keeps a registry of live window objects and sends messages to each window's replaceable
 * procedure. Construction registers a window and gives it a serial number. Destruction unregisters
 * it and stops its timers. IsWindow needs both registration and a clear destroyed flag, so a
 * window is dead after Destroy even while its object still exists. SendMessageA counts nested
 * dispatch, so a window marked DeleteWhenIdle is deleted only when its outermost message returns.
 * The foreground window is stored with its serial, so a later window made at the same address is
 * not taken for it.
 */
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

namespace {
// Never destroyed: windows may still go while the program's static objects are being destroyed.
std::vector<HWND> &LiveWindows() {
  static auto *windows = new std::vector<HWND>;
  return *windows;
}
// Starts at 1 and only grows, so a serial of 0 never matches a live window.
std::uint64_t nextSerial = 1;
}  // namespace

TWindow::TWindow(WNDPROC defaultProc, bool topLevel)
    : Proc(defaultProc), TopLevel(topLevel), serial_(nextSerial++) {
  LiveWindows().push_back(this);
}

TWindow::~TWindow() {
  KillWindowTimers(this);
  auto &windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void TWindow::Destroy() {
  // Both messages are sent before MarkDestroyed, because SendMessageA drops every message to a
  // window that IsWindow rejects.
  SendMessageA(this, WM_DESTROY, 0, 0);
  SendMessageA(this, WM_NCDESTROY, 0, 0);
  MarkDestroyed();
  KillWindowTimers(this);
}

void TWindow::DoShow(int command) {
  switch (command) {
    case SW_HIDE: visible_ = false; break;
    // Only SW_RESTORE and SW_SHOWNORMAL clear minimized_. SW_HIDE then SW_SHOW therefore leaves a
    // minimized window minimized.
    case SW_MINIMIZE: visible_ = true; minimized_ = true; break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: visible_ = true; minimized_ = false; break;
    default: visible_ = true;
  }
}

bool IsWindow(HWND window) {
  const auto &windows = LiveWindows();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end() && !window->Destroyed();
}

bool IsSameWindow(HWND window, std::uint64_t serial) { return IsWindow(window) && window->Serial() == serial; }

void ForEachTopLevelWindowImpl(void (*visit)(HWND, void *), void *context) {
  const std::vector<HWND> snapshot = LiveWindows();  // a visit may create or destroy windows
  for (HWND window : snapshot)
    if (IsWindow(window) && window->TopLevel) visit(window, context);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc->Call(window, message, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  struct Depth {
    HWND window;
    explicit Depth(HWND w) : window(w) { ++window->DispatchDepth; }
    ~Depth() {
      // With nested sends, the inner return takes depth from 2 to 1 and the outer return takes it
      // to 0 and deletes the window. The result was already taken from the procedure by then.
      if (--window->DispatchDepth == 0 && window->DeleteWhenIdle) delete window;
    }
  } depth(window);
  return CallWindowProcA(window->Proc, window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

LONG_PTR GetWindowLongA(HWND window, int index) {
  if (!IsWindow(window) || index != GWL_WNDPROC) return 0;
  return reinterpret_cast<LONG_PTR>(window->Proc);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
  if (!IsWindow(window) || index != GWL_WNDPROC) return 0;
  const LONG_PTR previous = reinterpret_cast<LONG_PTR>(window->Proc);
  window->Proc = reinterpret_cast<WNDPROC>(value);
  return previous;
}

BOOL IsWindowVisible(HWND window) { return IsWindow(window) && window->Visible(); }

BOOL ShowWindow(HWND window, int command) {
  if (!IsWindow(window)) return 0;
  const bool wasVisible = window->Visible();
  window->DoShow(command);
  // Returns the earlier visibility, not whether the call succeeded.
  return wasVisible;
}

namespace {
HWND foreground = nullptr;
std::uint64_t foregroundSerial = 0;
}  // namespace

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  foreground = window;
  foregroundSerial = window->Serial();
  window->DoSetForeground();
  return 1;
}

// After the window dies, or its address is reused by another window, this gives nullptr.
HWND GetForegroundWindow() { return IsSameWindow(foreground, foregroundSerial) ? foreground : nullptr; }

