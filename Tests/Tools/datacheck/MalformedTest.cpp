// Broken files are reported, never fatal: garbage and truncated XML, sheets,
// pictures, sounds, fonts, effects and shaders give problem lines, and the
// command line exits 1.

#include "Tests/Tools/datacheck/Fixtures.h"
#include "Tools/datacheck/Datacheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace datacheck_test
{

namespace
{

using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The explicit length is needed because the bytes hold zeros, the first of them at the very start:
// built from the bare literal, the string would end there and be empty, and the files written from
// it would test nothing but emptiness.
const std::string kGarbage("\x00\x01\xff;;\xfe\n\x02\x80,\r\x00<", 14);

// Runs the command line on the root; its output lines and exit status.
std::vector<std::string> RunCommand(const std::string& root, int* status)
{
    // The root stands in single quotes for the shell, so a path with spaces works but one holding
    // a single quote would not. Standard error is dropped, leaving standard output as what the
    // tests compare.
    const std::string command =
        std::string(ZENTH_DATACHECK_BINARY) + " --quiet --data_path '" + root + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    if (pipe == nullptr)
    {
        *status = -1;
        // When no process could be started the caller gets no lines and status -1, which matches
        // no exit code.
        return lines;
    }
    std::string line;
    // The byte stays an int until it is stored: as a char, a 0xff byte could compare equal to EOF
    // and end the reading early.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
    {
        if (c == '\n')
        {
            // A line counts once its newline arrives, so "a\nb" gives just "a"; text after the
            // last newline is not returned.
            lines.push_back(line);
            line.clear();
        }
        else
        {
            line.push_back(char(c));
        }
    }
    // pclose waits for the process and returns a wait status, not an exit code. An end by signal
    // has no exit code and becomes -1, so it cannot pass for the expected 1.
    const int result = pclose(pipe);
    *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return lines;
}

// Breaks files in different ways: cut in mid-tag, empty, or filled with garbage. Where XML is cut,
// the line it breaks off on is the one the expected messages name, so changing the newlines here
// means changing them there.
void BrokenRoot(DataRoot& root)
{
    root.Write("ostrel/ui/layers.xml", "<Layers>\n  <Layer name=\"bar\" x=");
    // This layer file is sound, so the check gets as far as the picture it names, the next file
    // written.
    root.Layers("ostrel/data/mm", {Img("input")});
    // The PNG signature is real and what follows is not, so the file looks like a picture until it
    // is decoded.
    root.Write("ostrel/data/mm/input.png", "\x89PNG\r\n\x1a\n" + kGarbage);
    root.Write("ostrel/units_sheet.csv", kGarbage);
    root.Write("ostrel/towers_sheet.csv", "");
    root.Write("ostrel/strings.csv", std::string("\xff\xfe\x00k\x00\n;", 7));
    root.Write("ostrel/upgrades.xml", "<upgrades>\n<upgrade id=\"1\"");
    root.Write("ostrel/tutorial.xml", "");
    root.Lines("ostrel/setup_sheet.csv", {"0;1;1;0;0"});
    root.Write("ostrel/levels_normal/level_01_01.xml", "<map>\n  <points>\n    <point id=");
    root.Write("ostrel/levels_hardcore/level_01_01.xml", kGarbage);
    root.Write("ostrel/levels_normal/level_01_01.cache", std::string("\x05\x00\x00\x00\x01", 5));
    root.Write("ostrel/data/fonts/main_32_1.fnt", "<font>\n<info face=");
    root.Write("ostrel/data/fonts/main_32_2.fnt", kGarbage);
    root.Write("ostrel/data/music/ingame.ogg", "OggS" + kGarbage);
    // The row names "click", which ties the broken click.ogg to a sound in the sheet.
    root.Lines("ostrel/sounds_sheet.csv", {"simple;click;1;0"});
    root.Write("ostrel/data/sound/click.ogg", "RIFF" + kGarbage);
    root.Write("ostrel/fx/fx2.ptc", "<effects version=\"1\">\n  <emitter name=");
    root.Write("ostrel/Shaders/MobShader/DX/PS.hlsl", kGarbage);
    root.Write("logo/logo.ini", kGarbage);
    root.Write("data/game.xml", "<dialogs>");
}

} // namespace

TEST(DatacheckMalformed, BrokenFilesGiveProblemLines)
{
    DataRoot root;
    BrokenRoot(root);
    const datacheck::Report report = datacheck::CheckDataRoot(root.Dir().Path());
    const std::vector<std::string> lines = report.ErrorLines();
    const std::vector<std::string> expected = {
        "ostrel/ui/layers.xml:2: file: does not parse",
        "ostrel/data/mm/layers.xml:2: input: the picture ostrel/data/mm/input.png does not decode",
        "ostrel/units_sheet.csv:1: header: the first line is the header and names no column \"id\"",
        "ostrel/upgrades.xml:2: file: does not parse",
        "ostrel/tutorial.xml:0: file: does not parse",
        "ostrel/levels_normal/level_01_01.xml:3: file: does not parse",
        "ostrel/levels_hardcore/level_01_01.xml:0: file: does not parse",
        "ostrel/levels_normal/level_01_01.cache:0: cache: does not fit",
        "ostrel/data/fonts/main_32_1.fnt:2: file: does not parse",
        "ostrel/data/fonts/main_32_2.fnt:0: file: does not parse",
        "ostrel/data/music/ingame.ogg:0: music: does not decode",
        "ostrel/data/sound/click.ogg:0: sound: does not decode",
        "ostrel/fx/fx2.ptc:2: file: malformed XML",
        "ostrel/Shaders/MobShader/DX/PS.hlsl:0: pixel_shader: does not compile for ps_2_0",
        "data/game.xml:1: file: does not parse",
    };
    for (const std::string& start : expected)
    {
        // Looks for each start anywhere in the report, so order is free and further problems, such
        // as those of broken files not listed above, do not fail the test.
        EXPECT_THAT(lines, Contains(StartsWith(start)));
    }
    EXPECT_THAT(lines, Not(Contains(HasSubstr("stopped early"))));
    if (HasFailure())
    {
        for (const std::string& line : lines)
        {
            std::printf("%s\n", line.c_str());
        }
    }

    int status = 0;
    // Stricter than the search above: the command must print the same lines in the same order as
    // the library call, and nothing else on standard output.
    EXPECT_EQ(RunCommand(root.Dir().Path().string(), &status), lines);
    EXPECT_EQ(status, 1);
}

TEST(DatacheckMalformed, CommandLineExitCodes)
{
    // A root of only the other files lacks the rest: problems, exit 1.
    DataRoot root;
    OtherRoot(root);
    int status = -1;
    EXPECT_THAT(RunCommand(root.Dir().Path().string(), &status),
                Contains("ostrel/strings.csv:0: file: missing"));
    EXPECT_EQ(status, 1);
    // No root is given here. The exit code is the same 1 as for a root with problems, so the code
    // alone does not tell the two apart.
    const int usage =
        std::system((std::string(ZENTH_DATACHECK_BINARY) + " --data 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(usage), 1);
}

// Every fixture's text files cut short at a few places: each family still
// ends and reports, whatever it reads.
TEST(DatacheckMalformed, TruncatedFilesNeverStopTheChecks)
{
    struct Case
    {
        void (*mRoot)(DataRoot&);
        Family mFamily;
        std::vector<std::string> mFiles;
    };
    // Pairs a family with the root that passes it, so the cut file is the one fault in each run.
    const Case cases[] = {
        {SheetsRoot, datacheck::CheckSheets,
         {"ostrel/units_sheet.csv", "ostrel/towers_sheet.csv", "ostrel/ammo_sheet.csv",
          "ostrel/fx/fx2.ptc"}},
        {CampaignRoot, datacheck::CheckCampaign,
         {"ostrel/setup_sheet.csv", "ostrel/unlocks.csv", "ostrel/data/message/layers.xml"}},
        {UpgradesRoot, datacheck::CheckUpgrades, {"ostrel/upgrades.xml"}},
        {LevelsRoot, datacheck::CheckLevels, {"ostrel/levels_normal/level_01_01.xml"}},
        {TutorialRoot, datacheck::CheckTutorial,
         {"ostrel/tutorial.xml", "ostrel/data/tutorial/layers.xml"}},
        {SpritesRoot, datacheck::CheckSprites,
         {"ostrel/units/t1units/layers.xml", "ostrel/data/ui_parts/layers.xml"}},
        {MediaRoot, datacheck::CheckMedia,
         {"ostrel/data/fonts/main_32_1.fnt", "ostrel/fx/fx2.ptc",
          "ostrel/Shaders/MobShader/DX/VS.hlsl", "ostrel/data/fonts/main_32_1_0.png"}},
        {SoundsRoot, datacheck::CheckSounds,
         {"ostrel/sounds_sheet.csv", "ostrel/data/sound/click.wav",
          "ostrel/data/music/ingame.ogg"}},
        {OtherRoot, datacheck::CheckOtherFiles, {"logo/logo.ini", "ostrel/data/loading.png"}},
    };
    for (const Case& test : cases)
    {
        DataRoot root;
        test.mRoot(root);
        for (const std::string& file : test.mFiles)
        {
            const std::string bytes = root.Dir().ReadFile(file);
            // A file of 90 bytes is cut to 1, 30 and 45. With fewer than three bytes a cut can be
            // 0, which writes an empty file.
            for (const size_t cut : {size_t(1), bytes.size() / 3, bytes.size() / 2})
            {
                SCOPED_TRACE(file + " cut at " + std::to_string(cut));
                root.Write(file, bytes.substr(0, cut));
                datacheck::Report report;
                // A new report and data set for each cut keep anything read or reported for the
                // previous one out of this run.
                datacheck::DataSet data(root.Dir().Path());
                datacheck::RunFamily({"family", test.mFamily}, data, report);
                // Does not ask for a problem line, since a shortened file may still be valid, as a
                // sheet cut between rows could be.
                EXPECT_THAT(report.ErrorLines(), Not(Contains(HasSubstr("stopped early"))));
            }
            // Puts the whole file back, so the next one is cut in an otherwise intact root.
            root.Write(file, bytes);
        }
    }
}

} // namespace datacheck_test
