#include "platform/sys/Guard.h"

#include <cstdio>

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
    else std::fprintf(stderr, "%s\n", error.what());
  }
  if (--handlerDepth == 0 && defaultHandler) defaultHandler->HandlersReturned();
}
