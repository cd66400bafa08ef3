/*
 * Writes the Motif hints property onto the window's native X window through Qt's xcb connection:
 * it interns the property's atom, replaces the property with five 32-bit words and flushes,
 * returning quietly when there is no connection or the atom cannot be had.
 */
#include "frame_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace descent {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kFunctionsGiven = 1U << 0;
constexpr std::uint32_t kDecorationsGiven = 1U << 1;
constexpr std::uint32_t kMove = 1U << 2;
constexpr std::uint32_t kMinimise = 1U << 3;
constexpr std::uint32_t kClose = 1U << 5;
constexpr std::uint32_t kBorder = 1U << 1;
constexpr std::uint32_t kTitle = 1U << 3;
constexpr std::uint32_t kMenu = 1U << 4;

}  // namespace

void SetToolFrameHints(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Qt's offscreen platform answers as X11 but has no connection.
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // An xcb reply is allocated with malloc and the caller frees it; a null reply means interning
  // failed.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr),
      &std::free);
  if (!atom) return;
  // Only the functions and decorations words are marked as given; input mode and status stay zero.
  const std::array<std::uint32_t, 5> hints = {kFunctionsGiven | kDecorationsGiven,
                                              kMove | kMinimise | kClose,
                                              kBorder | kTitle | kMenu, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom,
                      32, static_cast<std::uint32_t>(hints.size()), hints.data());
  // Sends the request now rather than with the next one, so it precedes the mapping.
  xcb_flush(connection);
}

}  // namespace descent
