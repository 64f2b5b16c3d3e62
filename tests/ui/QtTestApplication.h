#pragma once
// The one QApplication of a desktop test executable (offscreen under CTest).
#include <QApplication>

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "ovenna_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: torn down among the exit handlers it would outlive Qt's own globals.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
