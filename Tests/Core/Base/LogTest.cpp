#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

namespace
{

struct Recorder : base::LogOutput
{
    explicit Recorder(std::vector<std::wstring>* texts) : mTexts(texts) {}
    void Write(const std::wstring& text) override { mTexts->push_back(text); }
    std::vector<std::wstring>* mTexts;
};

const base::LogCallSite kSite{"file.cpp", "Thu Jan  1 00:00:00 2026", "void f()", 7};

TEST(Log, HtmlFileHoldsHeadRecordsAndTail)
{
    test::TempDir dir;
    std::wstring path = base::ToWideString(dir.Folder() + "log.html", base::StringEncoding::Utf8);
    {
        base::Log log;
        log.AddOutput(std::make_unique<base::LogUtf8File>(path));
        base::LogMessage(log, L"Html log file %s\n", kSite).ApplyStyle(base::LogStyle(L"")) %
            std::wstring(L"caf\u00e9");
        base::LogMessage(log, L"warning %d\n", kSite).ApplyStyle(base::LogStyle::MakeBlock()) % 3;
    }
    std::string expectedHead =
        "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
        "<meta http-equiv=Content-Language content=ru><style>\n"
        "body {font-family:verdana;}\n"
        "hr { size:1px;color:000000 }\n"
        "div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
        "background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
        "span.info { color:000000; }\n"
        "div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;"
        "margin-bottom:5px; }\n"
        "div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;"
        "background:#DDDDDD;}\n"
        "</style></head>\n"
        "<body>\n";
    // The head as first written (windows-1251) is 589 characters; utf-8 is 7 shorter.
    EXPECT_EQ(expectedHead.size(), 589u - 7u);
    EXPECT_EQ(dir.ReadFile("log.html"), expectedHead +
                                            "<div class=\"\">Html log file caf\xC3\xA9\n</div>"
                                            "<div class=\"block\">warning 3\n</div></body></html>");
}

TEST(Log, TextOutputsGetPlainTextAndFramingLines)
{
    std::vector<std::wstring> texts;
    {
        base::Log log;
        log.AddTextOutput(std::make_unique<Recorder>(&texts));
        base::LogMessage(log, L"a=%d b=%d\n", kSite).ApplyStyle(base::LogStyle::MakeBlock()) % 1;
        base::LogMessage(log, L"%d only\n", kSite) % 5 % 6;
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"log initialized\n", L"a=1 b=%d\n", L"5 only\n",
                                                L"log terminated\n"}));
}

TEST(Log, StylesNestFirstOutermostAndRecordsBeforeAnOutputNeverReachIt)
{
    std::vector<std::wstring> html;
    base::Log log;
    base::LogMessage early(log, L"early\n", kSite);
    log.AddHtmlOutput(std::make_unique<Recorder>(&html));
    {
        base::LogMessage message(log, L"x", kSite);
        message.ApplyStyle(base::LogStyle(L"outer")).ApplyStyle(base::LogStyle(L"inner"));
    }
    ASSERT_EQ(html.size(), 2u);
    EXPECT_EQ(html[1], L"<div class=\"outer\"><div class=\"inner\">x</div></div>");
}

TEST(Log, SecondOpenTruncates)
{
    test::TempDir dir;
    std::wstring path = base::ToWideString(dir.Folder() + "log.html", base::StringEncoding::Utf8);
    for (int run = 0; run < 2; ++run)
    {
        base::Log log;
        log.AddOutput(std::make_unique<base::LogUtf8File>(path));
        base::LogMessage(log, L"run\n", kSite);
    }
    std::string bytes = dir.ReadFile("log.html");
    EXPECT_EQ(bytes.find("run"), bytes.rfind("run"));
}

} // namespace
