// The window manager's view of the main window's frame on X11.
#pragma once

class QWidget;

namespace descent {

// Asks the window manager, through the window's Motif hints, for a frame
// with a title bar and a close box only, which can be moved, minimised (from
// the taskbar) and closed, but not resized or maximised. Qt's own hints
// always allow resizing and, without a minimise box, refuse minimising, so
// the taskbar could not minimise the window. Call it after the native
// window exists and before it is mapped; does nothing off X11.
void SetToolFrameHints(QWidget& window);

}  // namespace descent
