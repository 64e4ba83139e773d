// Test programs run inside a Qt application (offscreen), as the system's windows need one.

#include "platform/vcl/Forms.h"
#include "support/TestGroup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(filter, testgroup::FilterOf(GTEST_FLAG_GET(filter)));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C.UTF-8");  // one locale for every test, whatever the machine's
  QApplication app(argc, argv);
  TApplication application;  // the class library's Application, as in the program
  return RUN_ALL_TESTS();
}
