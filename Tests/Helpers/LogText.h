#pragma once

#include "Core/Base/Log.h"

#include <memory>
#include <string>

namespace test
{

// Collects what the main log writes, as plain text, into a string that must
// outlive the log (tests keep it in their fixture and reset the singletons in
// TearDown).
class LogText : public base::LogOutput
{
public:
    explicit LogText(std::wstring* text) : mText(text) {}
    void Write(const std::wstring& text) override { *mText += text; }

    static void Capture(std::wstring* text)
    {
        base::MainLog::Instance()->AddTextOutput(std::make_unique<LogText>(text));
    }

private:
    std::wstring* mText;
};

} // namespace test
