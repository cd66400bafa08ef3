// The window's start-up, step for step as window/Project1.cpp does it, ending
// when the first paint is done.
#include <string>

#include "Unit1.h"
#include "descent_application.h"
#include "first_paint_exit.h"

int main(int argc, char* argv[]) {
  descent::DescentApplication Application(argc, argv);
  FirstPaintExit exit_after_first_paint;
  descent::TForm1 Form1(
      [&Application](const std::string& message) { Application.ReportError(message); });
  Application.SetMainWindow(&Form1);
  Form1.show();
  return Application.exec();
}
