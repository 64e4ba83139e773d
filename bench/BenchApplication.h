#pragma once
// A benchmark's application: offscreen unless a platform is chosen, its lines printed as they come.

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <cstdio>

class TBenchApplication {
 public:
  TBenchApplication(int &argc, char **argv) : qt_(Prepared(argc), argv) {}

 private:
  static int &Prepared(int &argc) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
  }
  QApplication qt_;
  TApplication application_;
};
