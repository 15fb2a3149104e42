/*
 * Turns a log call into one text per registered output. A message builds a record for each entry
 * of the log, feeds every argument to each record's formatter, and on destruction flushes the
 * records through their entries, which pass the text to a file or the debugger. Entries write an
 * opening text when created and a closing one when destroyed, so outputs must be added before the
 * calls that should reach them and stay registered while a message is alive.
 */
#include "Core/Base/Log.h"

#include "Core/Base/StringUtils.h"
#include "Platform/Win32/Debug.h"

namespace base
{

// The file is written in UTF-8, so the head declares it so.
const wchar_t* const kLogHtmlHead =
    L"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
    L"<meta http-equiv=Content-Language content=ru><style>\n"
    L"body {font-family:verdana;}\n"
    L"hr { size:1px;color:000000 }\n"
    L"div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
    L"background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
    L"span.info { color:000000; }\n"
    L"div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;"
    L"margin-bottom:5px; }\n"
    L"div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;"
    L"background:#DDDDDD;}\n"
    L"</style></head>\n"
    L"<body>\n";

const wchar_t* const kLogHtmlTail = L"</body></html>";

namespace
{
const wchar_t* const kTextHead = L"log initialized\n";
const wchar_t* const kTextTail = L"log terminated\n";

// Null gives an empty string; longer text keeps only its first limit bytes.
std::string Clip(const char* text, std::size_t limit)
{
    std::string value = text != nullptr ? text : "";
    if (value.size() > limit)
    {
        value.resize(limit);
    }
    return value;
}
} // namespace

void LogDebugOutput::Write(const std::wstring& text)
{
    platform::DebugOutput(ToNarrowString(text, StringEncoding::Utf8));
}

LogUtf8File::LogUtf8File(const std::wstring& path)
{
    mFile = std::fopen(ToNarrowString(path, StringEncoding::Utf8).c_str(), "wb");
}

LogUtf8File::~LogUtf8File()
{
    if (mFile != nullptr)
    {
        std::fclose(mFile);
    }
}

void LogUtf8File::Write(const std::wstring& text)
{
    // mFailed is never cleared, so after one failed write or flush all later text is dropped.
    if (!IsGood())
    {
        return;
    }
    std::string bytes = ToNarrowString(text, StringEncoding::Utf8);
    if (std::fwrite(bytes.data(), 1, bytes.size(), mFile) != bytes.size() ||
        std::fflush(mFile) != 0)
    {
        mFailed = true;
    }
}

LogEntry::LogEntry(std::unique_ptr<LogOutput> output, bool html)
    : mOutput(std::move(output)), mHtml(html)
{
    // The parameter is empty after the move, so the head goes through mOutput, which must not be
    // null; the Add methods check that first.
    mOutput->Write(mHtml ? kLogHtmlHead : kTextHead);
}

LogEntry::~LogEntry()
{
    // Runs before mOutput is destroyed, so a file is still open for the closing text.
    mOutput->Write(mHtml ? kLogHtmlTail : kTextTail);
}

Log::~Log()
{
    DestroyOutputs();
}

void Log::AddHtmlOutput(std::unique_ptr<LogOutput> output)
{
    if (output != nullptr)
    {
        mHtmlOutputs.push_back(std::make_unique<LogEntry>(std::move(output), true));
    }
}

void Log::AddTextOutput(std::unique_ptr<LogOutput> output)
{
    if (output != nullptr)
    {
        mTextOutputs.push_back(std::make_unique<LogEntry>(std::move(output), false));
    }
}

void Log::DestroyOutputs()
{
    for (auto& entry : mHtmlOutputs)
    {
        entry.reset();
    }
    mHtmlOutputs.clear();
    for (auto& entry : mTextOutputs)
    {
        entry.reset();
    }
    mTextOutputs.clear();
}

MainLog::MainLog()
{
    OutlivesAll();
}

MainLog::~MainLog()
{
    // Leaves both lists empty, so the second call from the base destructor does nothing.
    DestroyOutputs();
}

LogStyle::LogStyle(const wchar_t* cssClass)
    : mPrefix(L"<div class=\"" + std::wstring(cssClass != nullptr ? cssClass : L"") + L"\">"),
      mSuffix(L"</div>")
{
}

LogStyle LogStyle::MakeBlock()
{
    return LogStyle(L"<div class=\"block\">", L"</div>");
}

LogRecord::LogRecord(LogEntry* entry, const std::wstring& format, const LogCallSite& site)
    : mFormatter(format), mEntry(entry), mFile(Clip(site.mFile, 256)),
      mTimestamp(Clip(site.mTimestamp, 256)), mFunction(Clip(site.mFunction, 2048)),
      mLine(site.mLine)
{
}

// Later styles nest inside earlier ones: applying A then B gives prefix A B and suffix B A, so the
// tags close in reverse order.
void LogRecord::ApplyStyle(const LogStyle& style)
{
    mPrefix = mPrefix + style.mPrefix;
    mSuffix = style.mSuffix + mSuffix;
}

void LogRecord::Flush()
{
    // Finish must come first: it adds the literal text after the last directive, without which the
    // record would be cut short.
    mFormatter.Finish();
    mEntry->Write(mPrefix + mFormatter.GetText() + mSuffix);
}

LogMessage::LogMessage(Log& log, const wchar_t* format, const LogCallSite& site)
    : LogMessage(log, std::wstring(format != nullptr ? format : L""), site)
{
}

LogMessage::LogMessage(Log& log, const std::wstring& format, const LogCallSite& site)
{
    for (const auto& entry : log.GetHtmlOutputs())
    {
        mHtmlRecords.push_back(std::make_unique<LogRecord>(entry.get(), format, site));
    }
    for (const auto& entry : log.GetTextOutputs())
    {
        mTextRecords.push_back(std::make_unique<LogRecord>(entry.get(), format, site));
    }
}

LogMessage::~LogMessage()
{
    for (auto& record : mHtmlRecords)
    {
        record->Flush();
    }
    for (auto& record : mTextRecords)
    {
        record->Flush();
    }
}

LogMessage& LogMessage::ApplyStyle(const LogStyle& style)
{
    // Only HTML records take the style; text outputs receive the bare formatted text.
    for (auto& record : mHtmlRecords)
    {
        record->ApplyStyle(style);
    }
    return *this;
}

} // namespace base
