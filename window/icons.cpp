#include "icons.h"

#include <QPixmap>

// XPM is C source; Qt reads it directly, without first looking for image
// format plugins as it does for a PNG, which would cost start-up time.
#include "program_icon.xpm"
#include "window_icon.xpm"

namespace descent {

QIcon WindowIcon() { return QIcon(QPixmap(window_icon_xpm)); }

QIcon ProgramIcon() { return QIcon(QPixmap(program_icon_xpm)); }

}  // namespace descent
