#pragma once
// The game's view of the application it runs as: which platform's rules apply, quitting, the
// system browser, the network. A static front over the current world's Device.
// Main thread only.
#include <string>

#include "engine/platform/Device.h"

class Application {
 public:
  static PlatformKind platformKind();
  static bool isEditor();
  // The host operating system (the editor's rules differ by it); false on Linux and Windows.
  static bool isMacOS();
  static NetworkReachability internetReachability();
  static void Quit();
  static bool OpenURL(const std::string& url);
};
