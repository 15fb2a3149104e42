#pragma once

#include <functional>
#include <string>

namespace platform
{

// Text for whoever watches the process: standard error here. Tests may
// redirect it to a sink of their own; an empty sink restores standard error.
void DebugOutput(const std::string& utf8);
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

// A modal error box; written to standard error when no display is available.
void ShowErrorBox(const std::string& text, const std::string& caption);

} // namespace platform
