/*
 * Supplies stub windows to code that opens screens through HudWindowFactory. Each create call
 * turns its arguments into a name and passes it to make, which hands the stub the factory's
 * journal and the controller's current screen state. The calls the stubs note, deletion included,
 * land in that one list in the order they happen, across all windows. The factory must outlive its
 * windows, because their destructors still write to the journal.
 */
#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/HudWindowFactory.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// A stand-in screen: it writes what reaches it into a journal shared with
// the test ("down menu 3,4", "onClose menu", "delete menu"), answers button
// queries from a script and keeps the screen state seen when it was made.
class StubWindow : public HUDWindow
{
public:
    // The journal must not be null: note writes through it unchecked, even from the destructor.
    StubWindow(std::string name, std::vector<std::string>* journal, int stateSeen)
        : mName(std::move(name)), mJournal(journal), mStateSeen(stateSeen)
    {
    }
    ~StubWindow() override { note("delete"); }

    void draw(render::Graphics*) override { note("draw"); }
    void update(float) override
    {
        note("update");
        // The hook is optional, and calling an empty std::function would throw.
        if (mOnUpdate)
        {
            mOnUpdate();
        }
    }
    void refresh() override { note("refresh"); }
    void onClose() override
    {
        // Noted before the hook runs, so whatever the hook causes appears after "onClose" in the
        // journal.
        note("onClose");
        if (mOnClose)
        {
            mOnClose();
        }
    }
    void onMouseMove(int x, int y) override { note("move", x, y); }
    void onMouseUp(int x, int y) override { note("up", x, y); }
    void onMouseDown(int x, int y) override { note("down", x, y); }
    void onWheel(int delta) override { note("wheel " + std::to_string(delta)); }
    void onChar(int character) override { note("char " + std::to_string(character)); }
    void onKeyDown(int key) override { note("key " + std::to_string(key)); }
    // The scripted answers ignore the position and leave no journal entry.
    int buttonIndexAt(int, int) override { return mIndexAnswer; }
    std::wstring buttonNameAt(int, int) override { return mNameAnswer; }

    std::string mName;
    std::vector<std::string>* mJournal;
    // Fixed when the window is made; later state changes on the controller do not reach it.
    int mStateSeen;
    int mIndexAnswer = -1;
    std::wstring mNameAnswer;
    std::function<void()> mOnClose;
    std::function<void()> mOnUpdate;
    // Lives inside the stub, so the pointer createResultWindow hands out is good only as long as
    // the window.
    RecordingResultWindow mFiller;

private:
    void note(const std::string& what) { mJournal->push_back(what + " " + mName); }
    void note(const std::string& what, int x, int y)
    {
        note(what);
        // Appends to the entry the call above just pushed, so a position ends up in the same
        // string as its event.
        mJournal->back() += " " + std::to_string(x) + "," + std::to_string(y);
    }
};

// Makes stub windows named after their screen ("main menu", "message
// caption|text|6"), each noting the controller's screen state as it is made.
class RecordingWindowFactory : public HudWindowFactory
{
public:
    explicit RecordingWindowFactory(const HudController* controller) : mController(controller) {}

    std::unique_ptr<HUDWindow> createEpisodeSelect() override { return make("episode select"); }
    std::unique_ptr<HUDWindow> createLevelSelect() override { return make("level select"); }
    std::unique_ptr<HUDWindow> createShop(int mode) override
    {
        return make("shop " + std::to_string(mode));
    }
    std::unique_ptr<HUDWindow> createMainMenu() override { return make("main menu"); }
    std::unique_ptr<HUDWindow> createUnlockMessage(const std::vector<int>& ids) override
    {
        std::string name = "unlock";
        for (const int id : ids)
        {
            // Ids 3 and 7 give "unlock 3 7"; an empty list leaves just "unlock".
            name += " " + std::to_string(id);
        }
        return make(name);
    }
    std::unique_ptr<HUDWindow> createSplashScreens() override { return make("splash"); }
    std::unique_ptr<HUDWindow> createNameInput() override { return make("name input"); }
    std::unique_ptr<HUDWindow> createMessage(const std::wstring& caption, const std::wstring& text,
                                             int returnState) override
    {
        return make("message " + narrow(caption) + "|" + narrow(text) + "|" +
                    std::to_string(returnState));
    }
    std::unique_ptr<HUDWindow> createConfirmDialog(const std::wstring& caption,
                                                   const std::wstring& text) override
    {
        return make("confirm " + narrow(caption) + "|" + narrow(text));
    }
    std::unique_ptr<HUDWindow> createProfiles() override { return make("profiles"); }
    ResultWindow createResultWindow(bool victory) override
    {
        auto window = make(victory ? "victory" : "defeat");
        // The address is taken before the window is moved: the braces are evaluated left to right,
        // so window would already be null by the second value. Moving the unique_ptr leaves the
        // stub where it is, and the pointer stays good.
        RecordingResultWindow* filler = &window->mFiller;
        return ResultWindow{std::move(window), filler};
    }

    // A stub window of that name, as the factory makes them.
    std::unique_ptr<StubWindow> make(const std::string& name)
    {
        // Without a controller the state seen is 0. The stub keeps the address of mJournal, so the
        // factory must not be moved while its windows live.
        auto window = std::make_unique<StubWindow>(name, &mJournal,
                                                   mController ? mController->getScreenState() : 0);
        // A plain pointer beside the owning one that is returned, so a test can reach a window
        // after handing it over; it must not be followed once the "delete" entry has appeared.
        mMade.push_back(window.get());
        return window;
    }

    const HudController* mController;
    std::vector<std::string> mJournal;
    std::vector<StubWindow*> mMade; // in the order made; dead once deleted

private:
    // Narrows one character at a time without any encoding, so only ASCII captions and texts come
    // through readable.
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
};

} // namespace test
