// The window's and the program's icons, compiled in from assets/*.xpm.
#pragma once

#include <QIcon>

namespace descent {

// The main window's 32 x 32, 256-colour icon.
QIcon WindowIcon();

// The program's 32 x 32, 16-colour icon.
QIcon ProgramIcon();

}  // namespace descent
