#pragma once
// The one guard that every handler called from the event loop runs through, a window's message or a
// component's event alike: what a handler raises goes to the default handler, never into Qt's event
// loop. It lives below the windows and the class library so that both reach it downwards.

#include <exception>
#include <functional>

// What the application does with a handler's failure (its error box), and what it does once no
// handler runs any more (a session's end waits for that).
class TDefaultHandler {
 public:
  virtual void HandleException(const std::exception &error) = 0;
  virtual void HandlersReturned() = 0;

 protected:
  ~TDefaultHandler() = default;
};

// The application sets itself; without one (before it exists, after it is gone), a failure's message
// goes to standard error.
void SetDefaultHandler(TDefaultHandler *handler);
void Guarded(const std::function<void()> &handler);
// Handlers running, also those waiting in a box or a modal window.
int HandlersRunning();
