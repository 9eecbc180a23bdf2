/*
 * Sorts an SDL window-system message into key, button or other; on X11 it also copies out the
 * event's own timestamp, leaving serverMs untouched for Other.
 */
#include "engine/platform/WindowSystemTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

WindowSystemEventKind WindowSystemEventTime(const SDL_Event& event, uint32_t& serverMs) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg) return WindowSystemEventKind::Other;
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg& m = *event.syswm.msg;
  if (m.subsystem != SDL_SYSWM_X11) return WindowSystemEventKind::Other;
  const XEvent& x = m.msg.x11.event;
  if (x.type == KeyPress || x.type == KeyRelease) {
    // X times are 32-bit milliseconds carried in an unsigned long, so nothing is lost.
    serverMs = uint32_t(x.xkey.time);
    return WindowSystemEventKind::Key;
  }
  if (x.type == ButtonPress || x.type == ButtonRelease) {
    serverMs = uint32_t(x.xbutton.time);
    return WindowSystemEventKind::Button;
  }
#else
  (void)serverMs;
#endif
  return WindowSystemEventKind::Other;
}
