// descent-planner: the descent planning window.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Unit1.h"
#include "descent_application.h"

namespace {

constexpr char kUsage[] =
    "Usage: descent-planner [QT-OPTION]...\n"
    "Opens the descent planning window: the time and the distance of a descent\n"
    "from its start and end levels, its vertical speed and its indicated airspeed.\n"
    "\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Qt's options, such as -platform NAME and -display DISPLAY, are accepted.\n";

// The value of a Qt option given as "-name value" or "--name value".
const char* QtOption(int argc, char* argv[], const char* name) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg + 1, name) == 0 && arg[0] == '-') return argv[i + 1];
  }
  return nullptr;
}

// Qt ends the program with an abort and a long text when the X display
// cannot be opened; this looks first, for the X11 platform only.
bool XDisplayMissing(int argc, char* argv[], std::string& display) {
  const char* platform = QtOption(argc, argv, "platform");
  if (platform == nullptr) platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') {
    // Left to Qt, which may choose Wayland in a Wayland session.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) return false;
  } else if (std::strncmp(platform, "xcb", 3) != 0 ||
             (platform[3] != '\0' && platform[3] != ':' && platform[3] != ';')) {
    return false;
  }
  const char* name = QtOption(argc, argv, "display");
  if (name == nullptr) name = std::getenv("DISPLAY");
  display = name != nullptr ? name : "";
  if (display.empty()) return true;
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  return failed;
}

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return EXIT_SUCCESS;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("descent-planner " DESCENT_VERSION);
      return EXIT_SUCCESS;
    }
  }
  std::string display;
  if (XDisplayMissing(argc, argv, display)) {
    std::fprintf(
        stderr,
        display.empty()
            ? "descent-planner: no display to open the window on (DISPLAY is not "
              "set)\n"
            : "descent-planner: cannot open the display '%s'\n",
        display.c_str());
    return EXIT_FAILURE;
  }
  descent::DescentApplication Application(argc, argv);
  descent::TForm1 Form1(
      [&Application](const std::string& message) { Application.ReportError(message); });
  Application.SetMainWindow(&Form1);
  Form1.show();
  return Application.exec();
}
