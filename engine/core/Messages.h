#pragma once
// SendMessage(objectName, method, text): the way outside callers (host classes, the
// desktop shell) invoke a named method on a named object. Main thread only; other threads
// post it through the world's dispatcher.
#include <string>

void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
