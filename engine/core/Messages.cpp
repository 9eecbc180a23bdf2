/*
 * Passes a named call on to the current world, which finds the receiver.
 */
#include "engine/core/Messages.h"

#include "engine/core/World.h"

void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  World::Current().SendMessage(objectName, method, text);
}
