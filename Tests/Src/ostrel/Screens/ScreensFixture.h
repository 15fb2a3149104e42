#pragma once

#include "Core/Base/Singletone.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/RecordingMenuFlow.h"
#include "Tests/Src/ostrel/Fakes/RecordingModalSlot.h"
#include "Tests/Src/ostrel/Fakes/RecordingScreenStack.h"
#include "Tests/Src/ostrel/Screens/ProgressStoreFixture.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test
{

// A recording font that can draw only the characters it is given.
class GlyphSetFont : public RecordingFont
{
public:
    explicit GlyphSetFont(const std::wstring& glyphs) : mGlyphs(glyphs.begin(), glyphs.end()) {}
    bool HasGlyph(uint16_t code) const override { return mGlyphs.count(code) != 0; }

    std::set<uint16_t> mGlyphs;
};

// The screens over a temporary data root (layouts, strings), with the real
// progress store over profiles.xml in a temporary per-user folder, the
// board's main_32_2 drawing letters, digits and '_' only, and recording
// stand-ins for the controller, the HUD's stack, the board's modal slot and
// the tutorial.
class ScreensTest : public ProgressStoreTest
{
protected:
    static constexpr const char* kDefaultProfile = "Player01234567890123456789";

    void SetUp() override
    {
        ProgressStoreTest::SetUp();
        mData.Write("ostrel/strings.csv", kStrings);
        mBoard.mFonts[kFontMain32Bold] = &mTypingFont;
        mContext.mFlow = &mFlow;
        mContext.mStack = &mStack;
        mContext.mModal = &mModal;
        mContext.mTutorial = &mTutorial;
        mController.mScreenState = 7;
    }
    void TearDown() override
    {
        mModal.mWindow.reset();
        mStack.clear();
        ProgressStoreTest::TearDown();
    }

    // profiles.xml with the default profile first, then the players; then
    // the store on it.
    PlayerProgress& StartProgress(const std::string& current,
                                  const std::vector<std::string>& players)
    {
        std::string text = "<Profiles currentProfile=\"" + current + "\"><Profile name=\"" +
                           kDefaultProfile + "\"/>";
        for (const std::string& player : players)
        {
            text += "<Profile name=\"" + player + "\"/>";
        }
        return StartProgressOn(text + "</Profiles>");
    }
    PlayerProgress& StartProgressOn(const std::string& profiles)
    {
        mContext.mProgress = nullptr;
        mProgress.reset(); // before the tables it registered with
        mUser.WriteProfiles(profiles);
        mContext.mProgress = &StartStore();
        return *mProgress;
    }
    // The window's text of the key; "<none>" when it has none.
    static std::wstring TextOf(const HUDWindow& window, const std::wstring& key)
    {
        const HUDWindow::Text* item = window.findText(key);
        return item != nullptr ? item->mText : L"<none>";
    }
    // What profiles.xml holds now.
    std::string SavedProfiles() const { return mUser.ReadProfiles(); }
    bool SavedHasProfile(const std::string& name) const
    {
        return SavedProfiles().find("<Profile name=\"" + name + "\"") != std::string::npos;
    }
    bool SavedCurrentIs(const std::string& name) const
    {
        return SavedProfiles().find("currentProfile=\"" + name + "\"") != std::string::npos;
    }

    // The shared layout of the modal windows: ok left at x 300..500,
    // cancel right at 600..800, both at y 500..580; the field at
    // (300, 380, 400, 60).
    void WriteDialogLayout(int groups = 2, bool field = true) const
    {
        RemoveLayout("ostrel/data/mm");
        LayoutWriter layout;
        layout.AddPicture("back", 200, 150, 600, 460, 0)
            .AddPicture("button/b1_normal", 0, 0, 200, 80)
            .AddPicture("button/b1_over", 0, 0, 190, 70)
            .AddMark("text/caption", 300, 160, 400, 60)
            .AddMark("text/message", 300, 240, 400, 100);
        if (field)
        {
            layout.AddPicture("input", 300, 380, 400, 60, 1);
        }
        if (groups >= 1)
        {
            layout.AddMark("button/b1_cancel/pos", 600, 500, 200, 80)
                .AddMark("button/b1_cancel/label", 610, 510, 180, 60);
        }
        if (groups >= 2)
        {
            layout.AddMark("button/b1_ok/pos", 300, 500, 200, 80)
                .AddPicture("button/b1_ok/label", 290, 490, 220, 100);
        }
        layout.Write(mData.Dir(), "ostrel/data/mm");
    }

    // Takes a layout's folder out of the data root.
    void RemoveLayout(const std::string& folder) const
    {
        std::filesystem::remove_all(mData.Dir().Path() / folder);
    }

    // The title screen: play at (362, 220, 300, 100), options at y 500..560,
    // quit at y 660..720 and shop below the profile strip at y 1024..1084,
    // all at x 412..612 but play; the language pictures "ru", "en", "de".
    void WriteMainMenuLayout() const
    {
        LayoutWriter()
            .AddPicture("back", -171, 0, 1366, 768, 0)
            .AddPicture("ru", 10, 10, 30, 20, 3)
            .AddPicture("en", 10, 10, 31, 20, 4)
            .AddPicture("de", 10, 10, 32, 20, 5)
            .AddPicture("button/b2_normal", 0, 0, 300, 100)
            .AddPicture("button/b2_over", 0, 0, 290, 90)
            .AddPicture("button/b1_normal", 0, 0, 200, 60)
            .AddPicture("button/b1_over", 0, 0, 190, 50)
            .AddMark("button/b2_play/pos", 362, 220, 300, 100)
            .AddMark("button/b2_play/label", 372, 230, 280, 80)
            .AddMark("button/b1_options/pos", 412, 500, 200, 60)
            .AddMark("button/b1_options/label", 412, 500, 200, 60)
            .AddMark("button/b1_cloze/pos", 412, 660, 200, 60)
            .AddMark("button/b1_shop/pos", 412, 1024, 200, 60)
            .AddMark("text/greet", 312, 730, 400, 40)
            .Write(mData.Dir(), "ostrel/main_menu");
    }

    // The profiles screen: slot texts "profile<i>" at x 300..700, y 100 + 60 i
    // .. 150 + 60 i with their buttons left of them, the extra anchors
    // "a_hint", "zz_hint" and "b_hint" over slots 1, 2 and 3 (three keys
    // sort before "profile1", one after it), and confirm, create,
    // rename, delete and back at x 100, 250, 400, 550, 700 (100 wide), y
    // 600..650.
    void WriteProfilesLayout() const
    {
        LayoutWriter layout;
        layout.AddPicture("back", 0, 0, 1024, 768, 0)
            .AddPicture("button/b1_normal", 0, 0, 100, 50)
            .AddPicture("button/b1_over", 0, 0, 90, 40)
            .AddMark("text/caption", 300, 10, 400, 50)
            .AddMark("text/select", 300, 60, 400, 40)
            // Extra anchors that sort before and after the slots, lying on
            // slots 1 and 2.
            .AddMark("text/a_hint", 300, 160, 400, 50)
            .AddMark("text/b_hint", 300, 280, 400, 50)
            .AddMark("text/zz_hint", 300, 220, 400, 50);
        for (int i = 1; i <= 5; ++i)
        {
            const std::string n = std::to_string(i);
            layout.AddMark("text/profile" + n, 300, 100 + 60 * i, 400, 50)
                .AddMark("button/b1_p" + n + "/pos", 200, 100 + 60 * i, 100, 50)
                .AddMark("button/b1_p" + n + "/label", 200, 100 + 60 * i, 100, 50);
        }
        const char* const actions[] = {"confirm", "create", "rename", "delete", "back"};
        for (int i = 0; i < 5; ++i)
        {
            layout.AddMark(std::string("button/b1_") + actions[i] + "/pos", 100 + 150 * i, 600, 100,
                           50);
        }
        layout.Write(mData.Dir(), "ostrel/data/profiles");
    }
    // A point inside the text of slot i.
    static int SlotY(int slot) { return 125 + 60 * slot; }

    // Points inside the two dialog buttons at their layout places.
    static constexpr int kOkX = 400;
    static constexpr int kCancelX = 700;
    static constexpr int kButtonY = 540;

    // The texts the screens show.
    static constexpr const char* kStrings = "b1_cancel;Cancel\n"
                                            "b1_ok;OK\n"
                                            "b2_play;Play\n"
                                            "b1_shop;Shop\n"
                                            "b1_options;Options\n"
                                            "b1_cloze;Quit\n"
                                            "default_player;Player\n"
                                            "profile_edit_caption;Your name\n"
                                            "profile_delete_caption;Delete?\n"
                                            "profile_delete_message;Delete this player?\n"
                                            "tutorial_skip_caption;Skip?\n"
                                            "tutorial_skip_message;Skip the tutorial?\n"
                                            "greet_1;Hi <\n"
                                            "greet_2;>\n"
                                            "unnamed_player;stranger\n"
                                            "ingame_caption;Paused\n"
                                            "b1_resume;Resume\n"
                                            "profiles_caption;Players\n"
                                            "profiles_select;Pick one\n"
                                            "empty_profile;(free)\n"
                                            "unlock_caption;New\n"
                                            "unlock_button;Next\n"
                                            "unlock_7;Seven\n"
                                            "unlock_9;Nine\n"
                                            "unlock_12;Twelve\n";

    GlyphSetFont mTypingFont{L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"};
    RecordingMenuFlow mFlow;
    RecordingScreenStack mStack;
    RecordingModalSlot mModal;
};

} // namespace test
