/*
 * Forwards the game's questions and requests to the current world's Device, looked up at each call
 * so that a replaced Device counts at once; isMacOS alone is settled at compile time.
 */
#include "engine/platform/Application.h"

PlatformKind Application::platformKind() { return Device::Current().platform(); }
bool Application::isEditor() { return Device::Current().isEditor(); }
bool Application::isMacOS() {
#if defined(__APPLE__)
  return true;
#else
  return false;
#endif
}
NetworkReachability Application::internetReachability() { return Device::Current().internetReachability(); }
void Application::Quit() { Device::Current().Quit(); }
bool Application::OpenURL(const std::string& url) { return Device::Current().OpenURL(url); }
