/*
 * Runs handlers under one catch, counting how deeply they nest and routing failures to the
 * registered default handler or to standard error.
 */
#include "platform/sys/Guard.h"

#include "platform/sys/ErrorOutput.h"

namespace {
TDefaultHandler *defaultHandler = nullptr;
int handlerDepth = 0;
}  // namespace

void SetDefaultHandler(TDefaultHandler *handler) { defaultHandler = handler; }

int HandlersRunning() { return handlerDepth; }

void Guarded(const std::function<void()> &handler) {
  ++handlerDepth;
  try {
    handler();
  } catch (const std::exception &error) {
    if (defaultHandler) defaultHandler->HandleException(error);
    else WriteErrorLine(error.what());
  }
  // Reported only when the outermost handler returns.
  if (--handlerDepth == 0 && defaultHandler) defaultHandler->HandlersReturned();
}
