// descent-planner: the descent planning window.
#include <string>

#include "Unit1.h"
#include "descent_application.h"

int main(int argc, char* argv[]) {
  descent::DescentApplication Application(argc, argv);
  descent::TForm1 Form1(
      [&Application](const std::string& message) { Application.ReportError(message); });
  Application.SetMainWindow(&Form1);
  Form1.show();
  return Application.exec();
}
