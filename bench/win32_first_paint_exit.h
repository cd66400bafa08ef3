// Ends a Windows benchmark program as soon as its windows' first paint is
// done.
#pragma once

#include <windows.h>

// The thread's message loop, as the programs run it, until the first paint:
// Windows hands out WM_PAINT only when no other message waits, one window at
// a time, so once a WM_PAINT has been handled and the queue is empty, every
// window of the thread has painted. GdiFlush hands the drawing on, and the
// process then ends at once, without tearing the windows down, so that only
// the start-up is timed.
inline int RunUntilFirstPaint(HWND dialog) {
  bool painted = false;
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      if (message.message == WM_PAINT) painted = true;
      // A timer's message comes only when no window waits to be painted:
      // what the program put off until after its first paint is not timed.
      if (painted && message.message == WM_TIMER) break;
      if (IsDialogMessageW(dialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (painted) {
      GdiFlush();
      TerminateProcess(GetCurrentProcess(), 0);
    }
    WaitMessage();
  }
}
