/*
 * Collects the findings of a run and turns them into printable text. Errors and notes share one
 * vector and differ only in mNote, so they stay interleaved in the order they were added, and the
 * two counts are worked out from that vector on each call. FormatProblem makes one line of a
 * finding, and SummaryLines reads the counts that others have filled in through GetCounts.
 */
#include "Tools/datacheck/Report.h"

namespace datacheck
{

// One problem is one line: control characters taken from broken data are
// written as \xNN.
std::string FormatProblem(const Problem& problem)
{
    const std::string text = problem.mFile + ":" + std::to_string(problem.mLine) + ": " +
                             problem.mElement + ": " + (problem.mNote ? "note: " : "") +
                             problem.mMessage;
    std::string line;
    for (const char c : text)
    {
        // char may be signed, and then a byte from 0x80 up would be negative: it would pass for a
        // control character and give a bad index into kHex. As unsigned, the bytes of UTF-8 text
        // are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            static const char kHex[] = "0123456789abcdef";
            // The high four bits choose the first digit and the low four the second, so a tab (9)
            // becomes \x09. Starting from a std::string makes each + append a character instead of
            // adding numbers.
            line += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        }
        else
        {
            line.push_back(c);
        }
    }
    return line;
}

void Report::Error(const std::string& file, int line, const std::string& element,
                   const std::string& message)
{
    mProblems.push_back(Problem{file, line, element, message, false});
}

void Report::Note(const std::string& file, int line, const std::string& element,
                  const std::string& message)
{
    mProblems.push_back(Problem{file, line, element, message, true});
}

void Report::Add(const Problem& problem)
{
    mProblems.push_back(problem);
}

// Appends the whole list in its own order, notes included, after what is already held.
void Report::Add(const std::vector<Problem>& problems)
{
    mProblems.insert(mProblems.end(), problems.begin(), problems.end());
}

int Report::GetErrorCount() const
{
    int count = 0;
    for (const Problem& problem : mProblems)
    {
        count += problem.mNote ? 0 : 1;
    }
    return count;
}

int Report::GetNoteCount() const
{
    // Whatever is not an error is a note, so the two counts always add up to the size of the list.
    return int(mProblems.size()) - GetErrorCount();
}

std::vector<std::string> Report::ErrorLines() const
{
    std::vector<std::string> lines;
    for (const Problem& problem : mProblems)
    {
        if (!problem.mNote)
        {
            lines.push_back(FormatProblem(problem));
        }
    }
    return lines;
}

std::vector<std::string> SummaryLines(const Report& report)
{
    const Counts& c = report.GetCounts();
    auto line = [](const char* what, int count) { return "  " + std::string(what) + ": " +
                                                         std::to_string(count); };
    return {
        std::to_string(report.GetErrorCount()) + " problems, " +
            std::to_string(report.GetNoteCount()) + " notes",
        line("layer folders", c.mLayerFolders),
        line("layouts", c.mLayouts),
        line("sprite descriptions", c.mSpriteDescriptions),
        line("frames", c.mFrames),
        line("pictures", c.mPictures),
        line("levels (normal)", c.mNormalLevels),
        line("levels (hardcore)", c.mHardcoreLevels),
        line("waves", c.mWaves),
        line("units", c.mUnits),
        line("towers", c.mTowers),
        line("ammunition rows", c.mAmmunition),
        line("spell rows", c.mSpellRows),
        line("upgrades", c.mUpgrades),
        line("tutorial steps", c.mTutorialSteps),
        line("sound tags", c.mSoundTags),
        line("sound files", c.mSoundFiles),
        line("music tracks", c.mMusicTracks),
        line("effects", c.mEffects),
        line("fonts", c.mFonts),
        line("strings", c.mStrings),
    };
}

} // namespace datacheck
