#include "Core/Base/StringUtils.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Core/Render/TextFormat.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/TutorialFile.h"

#include <cmath>
#include <map>

namespace datacheck
{

namespace
{

const char* const kTitleFont = "ostrel/data/fonts/main_80";
const char* const kWindowFont = "ostrel/data/fonts/main_42_3";
const char* const kMessageFont = "ostrel/data/fonts/main_32_2";
const char* const kDescriptionFont = "ostrel/data/fonts/main_32_1";

// A text place of a layout and the font the game draws it in.
struct TextBox
{
    const char* mLayout;
    const char* mAnchor;
    const char* mFont;
};

const TextBox kDialogCaption = {"ostrel/data/mm", "text/caption", kTitleFont};
const TextBox kDialogMessage = {"ostrel/data/mm", "text/message", kWindowFont};
const TextBox kUnlockCaption = {"ostrel/data/message", "text/caption", kTitleFont};
const TextBox kUnlockButton = {"ostrel/data/message", "text/button", kTitleFont};
const TextBox kUnlockMessage = {"ostrel/data/message", "text/message", kMessageFont};
// The tutorial wraps its texts at their places' widths.
const char* const kTutorialLayout = "ostrel/data/tutorial";

// The fixed texts the windows put into their boxes, by string key.
const std::pair<TextBox, const char*> kFixedTexts[] = {
    {kDialogCaption, "profile_edit_caption"},
    {kDialogCaption, "HardcoreTitle"},
    {kDialogCaption, "profiles_error"},
    {kDialogCaption, "level_error_title"},
    {kDialogCaption, "convertCristallToMoneyDialogTitle"},
    {kDialogCaption, "tutorial_skip_caption"},
    {kDialogMessage, "HardcoreUnlockMessage"},
    {kDialogMessage, "HardcoreDescMessage"},
    {kDialogMessage, "profiles_maxcount"},
    {kDialogMessage, "level_error_text"},
    {kDialogMessage, "tutorial_skip_message"},
    {kUnlockCaption, "unlock_caption"},
    {kUnlockButton, "unlock_button"},
    {{"ostrel/data/profiles", "text/caption", kTitleFont}, "profiles_caption"},
    {{"ostrel/data/ingame", "text/caption", kTitleFont}, "ingame_caption"},
    {{"ostrel/episode_select", "text/caption", kTitleFont}, "episodes_caption"},
    {{"ostrel/shop", "text/caption", kTitleFont}, "shop"},
};

// A shop plate's description: wrapped at 333 and centred 36 below the
// name's centre, it has two lines of room above the plate's lower edge.
LayerEntry ShopDescriptionBox()
{
    LayerEntry box;
    box.mName = "a shop plate's description";
    box.mWidth = 333;
    box.mHeight = 40;
    return box;
}

std::string ShortName(const std::string& font)
{
    return font.substr(font.rfind('/') + 1);
}

// "upgrade_<id>_step<n>" or "upgrade_<id>_complete": a shop description.
bool IsUpgradeDescription(const std::string& key)
{
    const std::string prefix = "upgrade_";
    if (key.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    const size_t end = key.find_first_not_of("0123456789", prefix.size());
    if (end == prefix.size() || end == std::string::npos)
    {
        return false;
    }
    const std::string rest = key.substr(end);
    return rest == "_complete" || (rest.size() > 5 && rest.compare(0, 5, "_step") == 0 &&
                                   rest.find_first_not_of("0123456789", 5) == std::string::npos);
}

// "unlock_" followed by digits: the text of one unlocked item.
bool IsUnlockText(const std::string& key)
{
    const std::string prefix = "unlock_";
    return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
           key.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// Every text the windows wrap at a box's width, measured with the engine's
// own layout in the font the game uses there: a text taller than its box
// spills over the picture around it.
class TextBoxChecks
{
public:
    TextBoxChecks(DataSet& data, Report& report) : mData(data), mReport(report) {}

    void Run()
    {
        render::DeviceRender render(&mDevice);
        if (render.Start() != PV_OK)
        {
            return; // the fonts family reports it
        }
        mRender = &render;
        const StringsFile& strings = mData.GetStrings();
        for (const auto& [box, key] : kFixedTexts)
        {
            if (const StringEntry* entry = strings.Find(key))
            {
                CheckFixedText(box, *entry);
            }
        }
        const LayerEntry description = ShopDescriptionBox();
        for (const StringEntry& entry : strings.mEntries)
        {
            if (IsUnlockText(entry.mKey))
            {
                CheckFixedText(kUnlockMessage, entry);
            }
            else if (IsUpgradeDescription(entry.mKey))
            {
                Fit(kDescriptionFont, entry, description, kStringsFile, entry.mLine, entry.mKey,
                    " (" + description.mName + ")");
            }
        }
        CheckTutorialTexts(strings);
        mFonts.clear(); // before the renderer their pages belong to
        mRender = nullptr;
    }

private:
    void CheckFixedText(const TextBox& box, const StringEntry& entry)
    {
        LayerFolder* folder = mData.GetLayerFolder(box.mLayout);
        const LayerEntry* anchor = folder != nullptr ? folder->Find(box.mAnchor) : nullptr;
        if (anchor == nullptr)
        {
            return; // the layouts family reports a missing anchor
        }
        Fit(box.mFont, entry, *anchor, folder->GetIndexFile(), anchor->mLine, anchor->mName, "");
    }

    void CheckTutorialTexts(const StringsFile& strings)
    {
        const TutorialFile& tutorial = mData.GetTutorial();
        LayerFolder* folder = mData.GetLayerFolder(kTutorialLayout);
        if (folder == nullptr)
        {
            return;
        }
        for (const TutorialStep& step : tutorial.mSteps)
        {
            for (const TutorialText& text : step.mTexts)
            {
                const LayerEntry* place = folder->Find(text.mPlace);
                const StringEntry* entry = strings.Find(text.mString);
                if (place != nullptr && entry != nullptr)
                {
                    Fit(kWindowFont, *entry, *place, kTutorialFile, text.mLine,
                        "step " + step.mId.value_or("?"), " (" + place->mName + ")");
                }
            }
        }
    }

    // Reports the text when, wrapped at the box's width, it is taller than
    // the box; where names the box when the element does not.
    void Fit(const std::string& fontName, const StringEntry& entry, const LayerEntry& box,
             const std::string& file, int line, const std::string& element,
             const std::string& where)
    {
        render::Font* font = GetFont(fontName);
        if (font == nullptr || box.mWidth <= 0)
        {
            return;
        }
        render::TextFormat format;
        format.mWrapWidth = float(box.mWidth);
        format.mLineAlignment = render::kLineCentre;
        float size[2] = {0.0f, 0.0f};
        if (font->DrawText(nullptr, nullptr, Expanded(entry.mText), format, size) != PV_OK)
        {
            return;
        }
        if (size[1] > float(box.mHeight))
        {
            const int lines =
                1 + int(std::lround((size[1] - font->GetSize()) / font->GetLineHeight()));
            mReport.Error(file, line, element,
                          "the text \"" + entry.mKey + "\" in " + ShortName(fontName) +
                              ", wrapped at " + std::to_string(box.mWidth) + ", takes " +
                              std::to_string(lines) + " lines, " +
                              std::to_string(int(std::ceil(size[1]))) + " high, in a box " +
                              std::to_string(box.mHeight) + " high" + where);
        }
    }

    // The string as the game reads it: "\n" is a line break.
    static std::wstring Expanded(const std::string& text)
    {
        std::wstring wide = base::ToWideString(text, base::StringEncoding::Utf8);
        for (size_t at = wide.find(L"\\n"); at != std::wstring::npos; at = wide.find(L"\\n", at))
        {
            wide.replace(at, 2, L"\n");
        }
        return wide;
    }

    // The font loaded once; null when it does not load (the fonts family
    // says why).
    render::Font* GetFont(const std::string& name)
    {
        auto found = mFonts.find(name);
        if (found == mFonts.end())
        {
            auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(
                base::ToWideString(name, base::StringEncoding::Utf8));
            if (font)
            {
                font->SetRender(mRender);
                if (!font->IsLoaded())
                {
                    font->Load();
                }
            }
            found = mFonts.emplace(name, font).first;
        }
        return found->second && found->second->IsLoaded() ? found->second.Get() : nullptr;
    }

    DataSet& mData;
    Report& mReport;
    platform::FakeGraphicsDevice mDevice;
    render::Render* mRender = nullptr;
    std::map<std::string, resource::ResourceHandle<render::BMFont>> mFonts;
};

} // namespace

void CheckTextBoxes(DataSet& data, Report& report)
{
    TextBoxChecks(data, report).Run();
}

} // namespace datacheck
