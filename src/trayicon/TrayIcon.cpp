// The component: construction, destruction, loading, the record sent to the shell and the property writes.

#include "trayicon/TrayIcon.h"

#include "platform/sys/ErrorOutput.h"
#include "platform/sys/Exceptions.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageWindows.h"
#include "platform/win/Icons.h"
#include "trayicon/LiveObjects.h"

#include <cstring>

// Created by the first AcquireTrayWindow and deleted by the ReleaseTrayWindow that brings its
// count to zero. Every component's record names its window as hWnd.
TTrayIconHandler *SharedTrayHandler = nullptr;
UINT TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");

namespace {
// Live components by their icon id, which goes into the record's 32-bit uID and comes back as the
// callback's WParam; an address does not fit there.
TLiveObjects<TTrayIcon> &LiveTrayIcons() {
  static auto *icons = new TLiveObjects<TTrayIcon>;  // never destroyed
  return *icons;
}

// Unit finalization: a handler left by components that were never destroyed goes at the end.
struct Finalization {
  // Only a handler left by components that were never destroyed remains here. ReleaseTrayWindow
  // nulls the pointer, so nothing is deleted twice.
  ~Finalization() {
    delete SharedTrayHandler;
    SharedTrayHandler = nullptr;
  }
} finalization;
}  // namespace

TTrayIcon *FindTrayIcon(UINT trayId) { return LiveTrayIcons().Find(trayId); }

// ---------------------------------------------------------------- shared notification window

TTrayIconHandler::TTrayIconHandler() {
  notifyWindow_ = AllocateHWnd([this](TMessage &Message) { NotifyWindowProc(Message); });
}

TTrayIconHandler::~TTrayIconHandler() { DeallocateHWnd(notifyWindow_); }

void AcquireTrayWindow() {
  if (!SharedTrayHandler) SharedTrayHandler = new TTrayIconHandler;
  SharedTrayHandler->CountUp();
}

void ReleaseTrayWindow() {
  // A release with no handler, for example after finalization, does nothing.
  if (!SharedTrayHandler) return;
  SharedTrayHandler->CountDown();
  if (SharedTrayHandler->IconCount() == 0) {
    // The global is cleared before the delete, so code reached during deletion finds no handler.
    TTrayIconHandler *handler = SharedTrayHandler;
    SharedTrayHandler = nullptr;
    delete handler;
  }
}

// ---------------------------------------------------------------- construction and destruction

TTrayIcon::TTrayIcon(TComponent *AOwner) : TComponent(AOwner) {
  // Must come before trayRecord_.hWnd is read from SharedTrayHandler below.
  AcquireTrayWindow();
  trayId_ = LiveTrayIcons().Add(this);

  icon_ = std::make_unique<TIcon>();
  // Each change to the icon sends NIM_MODIFY through HandleIconChange.
  icon_->OnChange = [this](TObject *Sender) { HandleIconChange(Sender); };

  trayRecord_.cbSize = NOTIFYICONDATAA_SIZE;
  trayRecord_.hWnd = SharedTrayHandler->NotifyWindow();
  trayRecord_.uID = trayId_;
  trayRecord_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  trayRecord_.uCallbackMessage = TrayCallbackMessage;

  iconCycleTimer_ = std::make_unique<TWindowTimer>();
  iconCycleTimer_->SetOnTick([this](TObject *Sender) { IconCycleTick(Sender); });
  clickDelayTimer_ = std::make_unique<TWindowTimer>();
  clickDelayTimer_->SetOnTick([this](TObject *Sender) { ClickDelayTick(Sender); });
  // Runs every 20 ms, but only while SetWantEnterExitEvents has started it.
  exitPollTimer_ = std::make_unique<TWindowTimer>(20, [this](TObject *Sender) { ExitPollTick(Sender); });

  // Outside design mode this only stores the flag.
  SetDesignPreview(designPreview_);

  if (!Designing()) {
    if (Application)
      mainWindowHookId_ = Application->HookMainWindow([this](TMessage &Message) { return MainWindowHook(Message); });
    if (OwnerControl()) HookOwnerWindow();
  }
}

TTrayIcon::~TTrayIcon() {
  *alive_ = false;
  try {
    // The shell entry is removed first. FillTrayRecord reads icon_, so icon_ may only be reset
    // after this.
    SetIconVisible(false);
    SetDesignPreview(false);
    iconCycleTimer_.reset();
    clickDelayTimer_.reset();
    exitPollTimer_.reset();
    icon_.reset();
  } catch (const std::exception &error) {
    // A destructor cannot pass it on; the rest of the clean-up runs all the same.
    WriteErrorLine(error.what());
  }
  if (!Designing()) {
    // A zero id means no hook was installed.
    if (Application && mainWindowHookId_) Application->UnhookMainWindow(mainWindowHookId_);
    if (OwnerControl()) UnhookOwnerWindow();
  }
  // From here on, FindTrayIcon no longer returns this component for callbacks that carry its id.
  LiveTrayIcons().Remove(trayId_);
  ReleaseTrayWindow();
}

TWinControl *TTrayIcon::OwnerControl() const { return dynamic_cast<TWinControl *>(Owner()); }

void TTrayIcon::Loaded() {
  TComponent::Loaded();
  if (OwnerControl() && !Designing()) {
    bool showMainForm = true;
    // The OnStartup handler may clear showMainForm so the program starts with the main form
    // hidden.
    CallEvent(OnStartup, this, showMainForm);
    if (!showMainForm) {
      if (Application) Application->ShowMainForm = false;
      HideMainForm();
    }
  }
  // Streamed property values are replayed through their setters, so they reach the shell and the
  // timers.
  UpdateTrayIcon();
  SetIconVisible(iconVisible_);
  SetCycleIcons(cycleIcons_);
  SetWantEnterExitEvents(wantEnterExitEvents_);
  SetCallbackStyle(callbackStyle_);
}

void TTrayIcon::Notification(TComponent *AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  if (AComponent == iconList_) {
    iconList_ = nullptr;
    // The field is cleared first, so the setter does not call RemoveFreeNotification on the
    // removed component. It then resets the index and updates the shell.
    SetIconList(nullptr);
  }
  if (AComponent == popupMenu_) {
    popupMenu_ = nullptr;
    SetPopupMenu(nullptr);
  }
}

// ---------------------------------------------------------------- the shell

bool TTrayIcon::FillTrayRecord() {
  // At design time, the record is filled only for a preview. A false result means no call is made
  // to the shell.
  if (Designing() && !previewing_ && !designPreview_) return false;
  try {
    trayRecord_.hIcon = icon_->Handle();
  } catch (const EReadError &) {
    // If the handle cannot be read, the icon is sent without a picture instead of failing the
    // call.
    trayRecord_.hIcon = nullptr;
  }
  // The tip is zeroed first so a longer earlier tip leaves no bytes behind. At most 127 bytes are
  // copied, so a 200-character hint keeps its last byte as the terminator.
  std::memset(trayRecord_.szTip, 0, sizeof trayRecord_.szTip);
  if (!hint_.empty() && showHint_) {
    const std::size_t length = strnlen(hint_.c_str(), sizeof trayRecord_.szTip - 1);
    std::memcpy(trayRecord_.szTip, hint_.c_str(), length);
  }
  return true;
}

bool TTrayIcon::AddTrayIcon() {
  // A preview leaves the stored visibility alone, so Loaded and design-time toggles keep the
  // user's setting.
  if (!previewing_) iconVisible_ = true;
  if (!Designing() || previewing_)
    if (FillTrayRecord()) return Shell_NotifyIconA(NIM_ADD, &trayRecord_) != 0;
  return false;
}

bool TTrayIcon::DeleteTrayIcon() {
  if (!previewing_) iconVisible_ = false;
  if (!Designing() || previewing_)
    if (FillTrayRecord()) return Shell_NotifyIconA(NIM_DELETE, &trayRecord_) != 0;
  return false;
}

bool TTrayIcon::UpdateTrayIcon() {
  // Modifying an icon that is not in the area is refused by the shell and returns false.
  if (FillTrayRecord()) return Shell_NotifyIconA(NIM_MODIFY, &trayRecord_) != 0;
  return false;
}

bool TTrayIcon::MayLoadDefaultIcon() { return true; }

void TTrayIcon::HandleIconChange(TObject *) { UpdateTrayIcon(); }

void TTrayIcon::SetCallbackStyle(unsigned char Style) {
  callbackStyle_ = Style;
  // Other styles keep the previous uVersion, but the style is still stored and NIM_SETVERSION is
  // still sent.
  if (Style == 0) trayRecord_.uVersion = 0;
  if (Style == 1) trayRecord_.uVersion = NOTIFYICON_VERSION;
  Shell_NotifyIconA(NIM_SETVERSION, &trayRecord_);
}

// ---------------------------------------------------------------- property writes

void TTrayIcon::SetIcon(TIcon *Value) {
  TNotifyEvent onChange = std::move(icon_->OnChange);  // the write below is the one update
  icon_->Assign(Value);
  icon_->OnChange = std::move(onChange);
  UpdateTrayIcon();
}

void TTrayIcon::SetIconVisible(bool Value) {
  if (Value) {
    AddTrayIcon();
  } else {
    DeleteTrayIcon();
  }
}

void TTrayIcon::SetDesignPreview(bool Value) {
  designPreview_ = Value;
  if (!Designing()) return;
  // previewing_ stays true for the rest of this call and is reset even if an exception is thrown.
  struct Previewing {
    bool &flag;
    explicit Previewing(bool &f) : flag(f) { flag = true; }
    ~Previewing() { flag = false; }
  } previewing(previewing_);
  // Without a picture, the preview shows the system logo icon.
  if (!icon_->Handle() && MayLoadDefaultIcon()) icon_->SetHandle(LoadIconA(nullptr, IDI_WINLOGO));
  SetIconVisible(Value);
}

void TTrayIcon::SetCycleIcons(bool Value) {
  cycleIcons_ = Value;
  if (Value) {
    // Each start of cycling returns to the first image of the list.
    SetIconIndex(0);
    iconCycleTimer_->SetPeriod(cycleInterval_);
    iconCycleTimer_->SetActive(true);
  } else {
    iconCycleTimer_->SetActive(false);
  }
}

void TTrayIcon::SetCycleInterval(unsigned Value) {
  cycleInterval_ = Value;
  // Reapplying cycling restarts the timer with the new period. While cycling is on, it also resets
  // the index to 0.
  SetCycleIcons(cycleIcons_);
}

void TTrayIcon::SetIconList(TCustomImageList *Value) {
  // Told of the list's removal whoever owns it, so no reference to a freed list remains.
  if (iconList_ && iconList_ != Value) RemoveFreeNotification(iconList_);
  iconList_ = Value;
  if (Value) FreeNotification(Value);
  SetIconIndex(0);
}

void TTrayIcon::SetIconIndex(int Value) {
  iconIndex_ = Value;
  if (iconList_) {
    // Only values past the end are clamped: with 3 images, 7 becomes 2. With an empty list the
    // index becomes -1, and negative values pass through unchanged.
    if (iconIndex_ >= iconList_->Count()) iconIndex_ = iconList_->Count() - 1;
    iconList_->GetIcon(iconIndex_, icon_.get());  // outside the list (below 0, or an empty list): empty icon
  } else {
    iconIndex_ = 0;
  }
  UpdateTrayIcon();
}

void TTrayIcon::SetPopupMenu(TPopupMenu *Value) {
  if (popupMenu_ && popupMenu_ != Value) RemoveFreeNotification(popupMenu_);
  popupMenu_ = Value;
  if (Value) FreeNotification(Value);
}

void TTrayIcon::SetHint(const AnsiString &Value) {
  hint_ = Value;
  UpdateTrayIcon();
}

void TTrayIcon::SetShowHint(bool Value) {
  showHint_ = Value;
  UpdateTrayIcon();
}

void TTrayIcon::SetWantEnterExitEvents(bool Value) {
  wantEnterExitEvents_ = Value;
  exitPollTimer_->SetActive(Value);
}
