#pragma once

#include "Core/Base/Formatter.h"
#include "Core/Base/Singletone.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace base
{

// One destination of log text. Write receives one complete text.
class LogOutput
{
public:
    virtual ~LogOutput() = default;
    virtual void Write(const std::wstring& text) = 0;
};

// Plain text for the debugger (standard error on this system).
class LogDebugOutput : public LogOutput
{
public:
    void Write(const std::wstring& text) override;
};

// A UTF-8 file, truncated when opened and flushed after every write. A file
// that cannot be opened or written drops the text.
class LogUtf8File : public LogOutput
{
public:
    explicit LogUtf8File(const std::wstring& path);
    ~LogUtf8File() override;
    void Write(const std::wstring& text) override;
    bool IsGood() const { return mFile != nullptr && !mFailed; }

private:
    std::FILE* mFile = nullptr;
    bool mFailed = false;
};

// An output registered with a log. HTML entries frame the file with the page
// head and its closing tags; text entries announce the start and end.
class LogEntry
{
public:
    LogEntry(std::unique_ptr<LogOutput> output, bool html);
    ~LogEntry();
    LogEntry(const LogEntry&) = delete;
    LogEntry& operator=(const LogEntry&) = delete;

    void Write(const std::wstring& text) { mOutput->Write(text); }
    bool IsHtml() const { return mHtml; }

private:
    std::unique_ptr<LogOutput> mOutput;
    bool mHtml;
};

// The head written at the top of every HTML log.
extern const wchar_t* const kLogHtmlHead;
extern const wchar_t* const kLogHtmlTail;

class Log
{
public:
    virtual ~Log();

    void AddOutput(std::unique_ptr<LogUtf8File> file) { AddHtmlOutput(std::move(file)); }
    void AddOutput(std::unique_ptr<LogDebugOutput> debug) { AddTextOutput(std::move(debug)); }
    void AddHtmlOutput(std::unique_ptr<LogOutput> output);
    void AddTextOutput(std::unique_ptr<LogOutput> output);

    const std::vector<std::unique_ptr<LogEntry>>& GetHtmlOutputs() const { return mHtmlOutputs; }
    const std::vector<std::unique_ptr<LogEntry>>& GetTextOutputs() const { return mTextOutputs; }

protected:
    // HTML entries close first, then text entries, each list in order.
    void DestroyOutputs();

    std::vector<std::unique_ptr<LogEntry>> mHtmlOutputs;
    std::vector<std::unique_ptr<LogEntry>> mTextOutputs;
};

// The process-wide log. It outlives every other singleton so that their
// destructors can still log.
class MainLog : public Singletone<MainLog>, public Log
{
public:
    MainLog();
    ~MainLog() override;
};

// Prefix and suffix wrapped around the HTML form of a record.
struct LogStyle
{
    explicit LogStyle(const wchar_t* cssClass);
    LogStyle(std::wstring prefix, std::wstring suffix)
        : mPrefix(std::move(prefix)), mSuffix(std::move(suffix))
    {
    }
    static LogStyle MakeBlock();

    std::wstring mPrefix;
    std::wstring mSuffix;
};

// Where a log call was made. Kept with each record; no output writes it.
struct LogCallSite
{
    const char* mFile;
    const char* mTimestamp;
    const char* mFunction;
    int mLine;
};

// One output's share of a log call.
class LogRecord
{
public:
    LogRecord(LogEntry* entry, const std::wstring& format, const LogCallSite& site);

    void ApplyStyle(const LogStyle& style);
    Formatter<wchar_t>& GetFormatter() { return mFormatter; }
    void Flush();

    const std::string& GetFile() const { return mFile; }
    const std::string& GetTimestamp() const { return mTimestamp; }
    const std::string& GetFunction() const { return mFunction; }
    int GetLine() const { return mLine; }

private:
    Formatter<wchar_t> mFormatter;
    LogEntry* mEntry;
    std::wstring mPrefix;
    std::wstring mSuffix;
    std::string mFile;      // at most 256 characters
    std::string mTimestamp; // at most 256 characters
    std::string mFunction;  // at most 2048 characters
    int mLine;
};

// The temporary built by one log call: a record per output, flushed when the
// message goes out of scope (HTML records first).
class LogMessage
{
public:
    LogMessage(Log& log, const wchar_t* format, const LogCallSite& site);
    LogMessage(Log& log, const std::wstring& format, const LogCallSite& site);
    ~LogMessage();
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    LogMessage& ApplyStyle(const LogStyle& style);

    LogMessage& operator%(int value) { return Feed(value); }
    LogMessage& operator%(unsigned int value) { return Feed(value); }
    LogMessage& operator%(short value) { return Feed(value); }
    LogMessage& operator%(float value) { return Feed(value); }
    LogMessage& operator%(const std::wstring& value) { return Feed(value); }
    LogMessage& operator%(const wchar_t* value) { return Feed(value); }

private:
    template <class V>
    LogMessage& Feed(const V& value)
    {
        for (auto& record : mHtmlRecords)
        {
            record->GetFormatter() % value;
        }
        for (auto& record : mTextRecords)
        {
            record->GetFormatter() % value;
        }
        return *this;
    }

    std::vector<std::unique_ptr<LogRecord>> mHtmlRecords;
    std::vector<std::unique_ptr<LogRecord>> mTextRecords;
};

} // namespace base

#define PV_LOG_SITE                                                                                \
    base::LogCallSite                                                                              \
    {                                                                                              \
        __FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__                                     \
    }

// A log record with the plain style: PV_LOG(L"Loaded %s\n") % name;
#define PV_LOG(format)                                                                             \
    base::LogMessage(*base::MainLog::Instance(), format, PV_LOG_SITE)                              \
        .ApplyStyle(base::LogStyle(L""))

// A log record in a framed block (resource warnings, compiler messages).
#define PV_LOG_BLOCK(format)                                                                       \
    base::LogMessage(*base::MainLog::Instance(), format, PV_LOG_SITE)                              \
        .ApplyStyle(base::LogStyle::MakeBlock())
