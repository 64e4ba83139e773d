/*
 * Hands stop signals to the Qt event loop through a pipe: a socket notifier on the read end drains
 * it and calls the function.
 */
#include "platform/vcl/StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int pipeEnds[2] = {-1, -1};

void WriteStopByte(int) {
  // errno is saved and restored so the handler's write cannot change it under the code it
  // interrupted.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);  // a full pipe has one already
  errno = saved;
}
}  // namespace

void WatchStopSignals(std::function<void()> stop) {
  if (pipeEnds[0] >= 0 || !QCoreApplication::instance()) return;
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [stop = std::move(stop)] {
    char bytes[16];
    // The pipe is drained completely, so several signals that arrive before the loop reads them
    // lead to a single call of stop.
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    stop();
  });
  struct sigaction action {};
  action.sa_handler = &WriteStopByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
