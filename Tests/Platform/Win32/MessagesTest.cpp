/*
 * Runs the simulated window and message system from posting to delivery. The fixture creates a
 * window whose procedure records what reaches it in gSeen; the tests post keys, mouse messages and
 * timers, take them with PeekMessage, hand them on with DispatchMessage, and compare the record
 * with what they expect. The procedure is a plain function, so the record and its answer to
 * QueryOpen are globals that SetUp resets. Creating, destroying and showing a window call the
 * procedure at once, without the queue, so tests clear gSeen just before the step they measure.
 */
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/Counter.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace vk = platform::vk;
using platform::MessageType;

// Every message the procedure saw, with the character ToUnicode gave for
// key downs.
struct Seen
{
    MessageType mType;
    std::uintptr_t mWParam;
    wchar_t mCharacter;
    std::intptr_t mLParam;
};
std::vector<Seen> gSeen;
// What the procedure answers to QueryOpen: 0 keeps a minimized window minimized, 1 lets it be
// restored. SetUp puts it back to 1, so a test that stops halfway leaves nothing behind for the
// next one.
std::intptr_t gQueryOpenAnswer = 1;

std::intptr_t RecordingProcedure(platform::WindowHandle window, MessageType type,
                                 std::uintptr_t wParam, std::intptr_t lParam)
{
    wchar_t character = 0;
    if (type == MessageType::KeyDown || type == MessageType::SysKeyDown)
    {
        // The character has to be asked for here, while the key message is being dispatched:
        // afterwards ToUnicode no longer knows what was typed. The array is filled first because
        // ToUnicode takes the modifiers' state from its caller.
        std::uint8_t keyboard[256];
        platform::GetKeyboardState(keyboard);
        platform::ToUnicode(unsigned(wParam), 0, keyboard, &character, 1, 0);
    }
    // Timer messages are left out of the record, so a tick that comes during DispatchAll cannot
    // upset a test that counts messages exactly.
    if (type != MessageType::Timer)
    {
        gSeen.push_back(Seen{type, wParam, character, lParam});
    }
    if (type == MessageType::QueryOpen)
    {
        return gQueryOpenAnswer;
    }
    // Everything except QueryOpen goes on to the default handling. The test of Close needs this,
    // since it is the default procedure that destroys the window.
    return platform::DefaultWindowProcedure(window, type, wParam, lParam);
}

class SimulatedMessages : public testing::Test
{
protected:
    void SetUp() override
    {
        gSeen.clear();
        gQueryOpenAnswer = 1;
        // Simulation goes on before the class is registered and the window made, so that both
        // belong to the simulated system. TearDown goes the other way round: window first, then
        // the switch.
        platform::SetSimulatedWindows(true);
        platform::RegisterWindowClass(
            platform::WindowClass{L"MessagesTest", &RecordingProcedure, 0});
        mWindow = platform::CreateWindow(L"MessagesTest", L"Messages",
                                         platform::WindowStyle::Captioned, 10, 20, 400, 300);
        // CreateWindow has already sent Create, Size and Move to the procedure; without this
        // second clear every count in the tests would be off by three.
        gSeen.clear();
    }
    void TearDown() override
    {
        // A test may have destroyed the window already. DestroyWindow then just returns false, so
        // no check is needed here.
        platform::DestroyWindow(mWindow);
        platform::SetSimulatedWindows(false);
    }
    // Takes and dispatches messages until none is left for mWindow. Messages of other windows stay
    // in the queue. The keyboard state changes as the messages are taken, so tests call this
    // before they look at it.
    void DispatchAll()
    {
        platform::Message message;
        while (platform::PeekMessage(message, mWindow))
        {
            platform::DispatchMessage(message);
        }
    }

    platform::WindowHandle mWindow = 0;
};

TEST_F(SimulatedMessages, CreationReportsCreateSizeAndMoveOfTheClientArea)
{
    gSeen.clear();
    platform::WindowHandle window = platform::CreateWindow(
        L"MessagesTest", L"Second", platform::WindowStyle::Popup, 5, 6, 640, 480);
    // The three messages are there without any dispatching, because they are sent from inside
    // CreateWindow. The assertion also guards the indexing below.
    ASSERT_EQ(gSeen.size(), 3u);
    EXPECT_EQ(gSeen[0].mType, MessageType::Create);
    EXPECT_EQ(gSeen[1].mType, MessageType::Size);
    EXPECT_EQ(gSeen[2].mType, MessageType::Move);
    int width = 0;
    int height = 0;
    platform::GetClientSize(window, width, height);
    EXPECT_EQ(width, 640); // a popup has no frame
    EXPECT_EQ(height, 480);
    // A class that was never registered gives the handle 0, the value that stands for no window.
    EXPECT_EQ(platform::CreateWindow(L"NoSuchClass", L"", platform::WindowStyle::Popup, 0, 0, 1, 1),
              0u);
    platform::DestroyWindow(window);
}

TEST_F(SimulatedMessages, KeysCarryGenericCodesAndAltMakesSysKeys)
{
    struct Case
    {
        unsigned mKey;
        bool mDown;
        MessageType mType;
        std::uintptr_t mWParam;
    };
    // The rows are one continuous sequence, not separate cases: what a row expects depends on the
    // keys still held from the rows before. Left Alt is down from the first row to the eighth.
    // Right Control pressed in that time is a SysKeyDown, but once it is held Q comes as a plain
    // KeyDown, and the release of Control is a plain KeyUp. F10 is a system key even with Alt up.
    const Case cases[] = {
        {vk::kLeftAlt, true, MessageType::SysKeyDown, vk::kAlt},
        {vk::kReturn, true, MessageType::SysKeyDown, vk::kReturn},
        {vk::kReturn, false, MessageType::SysKeyUp, vk::kReturn},
        {vk::kRightControl, true, MessageType::SysKeyDown, vk::kControl},
        {'Q', true, MessageType::KeyDown, 'Q'}, // Control with Alt types characters
        {'Q', false, MessageType::KeyUp, 'Q'},
        {vk::kRightControl, false, MessageType::KeyUp, vk::kControl},
        {vk::kLeftAlt, false, MessageType::SysKeyUp, vk::kAlt},
        {vk::kF1 + 9, true, MessageType::SysKeyDown, vk::kF1 + 9}, // F10
        {vk::kF1 + 9, false, MessageType::SysKeyUp, vk::kF1 + 9},
        {vk::kRightShift, true, MessageType::KeyDown, vk::kShift},
        {vk::kRightShift, false, MessageType::KeyUp, vk::kShift},
    };
    for (const Case& c : cases)
    {
        platform::PostKeyEvent(mWindow, c.mKey, c.mDown, false, 0);
    }
    DispatchAll();
    ASSERT_EQ(gSeen.size(), std::size(cases));
    for (std::size_t i = 0; i < gSeen.size(); ++i)
    {
        EXPECT_EQ(gSeen[i].mType, cases[i].mType) << "step " << i;
        EXPECT_EQ(gSeen[i].mWParam, cases[i].mWParam) << "step " << i;
    }
    // Key codes outside the 256-entry keyboard table, and code 0, are refused when they are
    // posted; nothing is queued for them.
    EXPECT_FALSE(platform::PostKeyEvent(mWindow, 0, true, false, 0));
    EXPECT_FALSE(platform::PostKeyEvent(mWindow, 300, true, false, 0));
}

TEST_F(SimulatedMessages, KeyboardStateFollowsTheMessagesTakenOffTheQueue)
{
    std::uint8_t keyboard[256];
    platform::PostKeyEvent(mWindow, vk::kRightShift, true, false, 0);
    platform::PostKeyEvent(mWindow, vk::kLeftShift, true, false, 0);
    platform::GetKeyboardState(keyboard);
    // The high bit, 0x80, of an entry tells that the key is down.
    EXPECT_EQ(keyboard[vk::kShift] & 0x80, 0); // posted, not taken yet
    DispatchAll();
    platform::GetKeyboardState(keyboard);
    // One press sets two entries, the sided key and the generic one. The generic entry stays set
    // as long as either side is held.
    EXPECT_NE(keyboard[vk::kShift] & 0x80, 0);
    EXPECT_NE(keyboard[vk::kLeftShift] & 0x80, 0);
    EXPECT_NE(keyboard[vk::kRightShift] & 0x80, 0);

    platform::PostKeyEvent(mWindow, vk::kRightShift, false, false, 0);
    DispatchAll();
    platform::GetKeyboardState(keyboard);
    EXPECT_NE(keyboard[vk::kShift] & 0x80, 0); // the left one is still down
    EXPECT_EQ(keyboard[vk::kRightShift] & 0x80, 0);
    // This release is only posted here. It is taken by the next DispatchAll, together with the
    // right button's press, which is why the generic Shift is checked as up only after that.
    platform::PostKeyEvent(mWindow, vk::kLeftShift, false, false, 0);

    platform::PostMessage(mWindow, MessageType::RightButtonDown, 0, 0);
    DispatchAll();
    platform::GetKeyboardState(keyboard);
    EXPECT_EQ(keyboard[vk::kShift] & 0x80, 0);
    // Mouse buttons have entries in the same table, and posted button messages change them just as
    // key messages do.
    EXPECT_NE(keyboard[vk::kRightButton] & 0x80, 0);
    platform::PostMessage(mWindow, MessageType::RightButtonUp, 0, 0);
    DispatchAll();
    platform::GetKeyboardState(keyboard);
    EXPECT_EQ(keyboard[vk::kRightButton] & 0x80, 0);
}

TEST_F(SimulatedMessages, ToUnicodeGivesTheTypedOrControlCharacter)
{
    struct Case
    {
        unsigned mModifier;
        unsigned mKey;
        // The character posted along with the key down, 0 when the key types none; mCharacter is
        // what ToUnicode should then give.
        char32_t mTyped;
        wchar_t mCharacter;
    };
    // Where nothing was typed, the control character comes from the key and the Control state.
    // Control with Z gives 26, the letter's place in the alphabet; Control turns Backspace from 8
    // into 127 and Return from 13 into 10. F1 and Delete have no character at all.
    const Case cases[] = {
        {0, 'A', U'a', L'a'},
        {vk::kLeftShift, 'A', U'A', L'A'},
        {0, vk::kBackspace, 0, 8},
        {0, vk::kTab, 0, 9},
        {0, vk::kReturn, 0, 13},
        {0, vk::kEscape, 0, 27},
        {0, vk::kF1, 0, 0},
        {0, vk::kDelete, 0, 0},
        {vk::kLeftControl, 'Z', 0, 26},
        {vk::kLeftControl, vk::kBackspace, 0, 127},
        {vk::kLeftControl, vk::kReturn, 0, 10},
        // A character typed with Alt held is kept.
        {vk::kRightAlt, 'Q', U'@', L'@'},
    };
    for (const Case& c : cases)
    {
        gSeen.clear();
        if (c.mModifier != 0)
        {
            platform::PostKeyEvent(mWindow, c.mModifier, true, false, 0);
        }
        platform::PostKeyEvent(mWindow, c.mKey, true, false, c.mTyped);
        platform::PostKeyEvent(mWindow, c.mKey, false, false, 0);
        if (c.mModifier != 0)
        {
            // The modifier is released in every round, so the next case starts with no key held.
            platform::PostKeyEvent(mWindow, c.mModifier, false, false, 0);
        }
        DispatchAll();
        ASSERT_GE(gSeen.size(), 2u);
        // A held modifier puts its own key down first. Left Shift with A records Shift down, A
        // down, A up, Shift up, so the key under test is at index 1; without a modifier it is at
        // index 0.
        const Seen& down = gSeen[c.mModifier != 0 ? 1 : 0];
        EXPECT_EQ(down.mWParam, c.mKey);
        EXPECT_EQ(down.mCharacter, c.mCharacter) << "key " << c.mKey;
    }
    // Outside a key message only the control characters are known.
    wchar_t character = 0;
    EXPECT_EQ(platform::ToUnicode('A', 0, nullptr, &character, 1, 0), 0);
    // Escape does have a control character, but the buffer length given is 0, so nothing is
    // written and the count is 0.
    EXPECT_EQ(platform::ToUnicode(vk::kEscape, 0, nullptr, &character, 0, 0), 0);
}

TEST_F(SimulatedMessages, TimersWaitForAnEmptyQueue)
{
    platform::SetTimer(mWindow, 7, 5);
    // The 10 ms sleep makes the 5 ms timer due before Paint is even posted, yet Paint is taken
    // first. Two periods have passed, but they give a single Timer message, with the timer's id in
    // mWParam.
    platform::SleepMilliseconds(10);
    platform::PostMessage(mWindow, MessageType::Paint, 0, 0);
    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message, mWindow));
    EXPECT_EQ(message.mType, MessageType::Paint);
    ASSERT_TRUE(platform::PeekMessage(message, mWindow));
    EXPECT_EQ(message.mType, MessageType::Timer);
    EXPECT_EQ(message.mWParam, 7u);
    EXPECT_FALSE(platform::PeekMessage(message, mWindow)); // not due again yet
    platform::KillTimer(mWindow, 7);
    platform::SleepMilliseconds(10);
    EXPECT_FALSE(platform::PeekMessage(message, mWindow));
}

TEST_F(SimulatedMessages, MessagesOfADestroyedWindowAreDropped)
{
    platform::WindowHandle other = platform::CreateWindow(
        L"MessagesTest", L"Other", platform::WindowStyle::Popup, 0, 0, 10, 10);
    // This Paint is queued ahead of the Close. If destroying its window left it in the queue, the
    // single pump below would take it instead of the Close, and mWindow would still exist.
    platform::PostMessage(other, MessageType::Paint, 0, 0);
    platform::PostMessage(mWindow, MessageType::Close, 0, 0);
    gSeen.clear();
    EXPECT_TRUE(platform::DestroyWindow(other));
    EXPECT_FALSE(platform::DestroyWindow(other));
    // Destroy is sent during the first call. The second call finds no window and sends nothing.
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].mType, MessageType::Destroy);
    EXPECT_FALSE(platform::PostMessage(other, MessageType::Paint, 0, 0));

    // The default handling of Close destroys the window.
    ASSERT_TRUE(platform::PumpOneMessage());
    EXPECT_FALSE(platform::IsWindow(mWindow));
    EXPECT_FALSE(platform::PumpOneMessage());
}

TEST_F(SimulatedMessages, RestoreAsksTheWindowFirst)
{
    platform::ShowWindow(mWindow, platform::ShowCommand::Minimize);
    // With this answer the restore is refused and the window stays minimized.
    gQueryOpenAnswer = 0;
    platform::ShowWindow(mWindow, platform::ShowCommand::Restore);
    platform::ShowState state;
    int x = 0;
    int y = 0;
    platform::GetWindowPlacement(mWindow, state, x, y);
    EXPECT_EQ(state, platform::ShowState::Minimized);
    gQueryOpenAnswer = 1;
    gSeen.clear();
    platform::ShowWindow(mWindow, platform::ShowCommand::Restore);
    platform::GetWindowPlacement(mWindow, state, x, y);
    EXPECT_EQ(state, platform::ShowState::Normal);
    // The position is still the one SetUp gave, so minimizing does not lose it. Restoring
    // therefore sends QueryOpen and Size but no Move.
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].mType, MessageType::QueryOpen);
    EXPECT_EQ(gSeen[1].mType, MessageType::Size);
    EXPECT_EQ(gSeen[1].mWParam, platform::kSizeRestored);
}

TEST_F(SimulatedMessages, AMoveReplacesTheWindowsNewestWaitingMove)
{
    struct Post
    {
        MessageType type;
        int x;
        int y;
    };
    struct Case
    {
        const char* what;
        std::vector<Post> posts;
        std::vector<Post> seen;
    };
    // 400 moves from (0, 0) to (399, 199), the last y being 399 / 2 rounded down, and a click at
    // the same place. All the moves fold into the last one, so two messages arrive.
    std::vector<Post> trail;
    for (int i = 0; i < 400; ++i)
    {
        trail.push_back({MessageType::MouseMove, i, i / 2});
    }
    trail.push_back({MessageType::LeftButtonDown, 399, 199});
    // A move replaces the waiting one only while that is the window's newest message. In the
    // second case the click stands after (1, 1), so (2, 2) is queued anew and is then replaced by
    // (5, 6): four posts, three messages.
    const Case cases[] = {
        {"moves in a row",
         {{MessageType::MouseMove, 1, 1}, {MessageType::MouseMove, 2, 2},
          {MessageType::MouseMove, 3, 4}},
         {{MessageType::MouseMove, 3, 4}}},
        {"a click between moves",
         {{MessageType::MouseMove, 1, 1}, {MessageType::LeftButtonDown, 1, 1},
          {MessageType::MouseMove, 2, 2}, {MessageType::MouseMove, 5, 6}},
         {{MessageType::MouseMove, 1, 1}, {MessageType::LeftButtonDown, 1, 1},
          {MessageType::MouseMove, 5, 6}}},
        {"a trail of moves, then a click",
         trail,
         {{MessageType::MouseMove, 399, 199}, {MessageType::LeftButtonDown, 399, 199}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gSeen.clear();
        for (const Post& post : c.posts)
        {
            // Posting reports success also when the move replaces a waiting one.
            ASSERT_TRUE(platform::PostMessage(mWindow, post.type, 0,
                                              platform::MakeParam(post.x, post.y)));
        }
        DispatchAll();
        ASSERT_EQ(gSeen.size(), c.seen.size());
        for (size_t i = 0; i < gSeen.size(); ++i)
        {
            EXPECT_EQ(gSeen[i].mType, c.seen[i].type) << i;
            EXPECT_EQ(platform::LowWord(gSeen[i].mLParam), c.seen[i].x) << i;
            EXPECT_EQ(platform::HighWord(gSeen[i].mLParam), c.seen[i].y) << i;
        }
    }

    // Another window's message in between keeps them apart only for that
    // window: this window's newest message is still the move.
    platform::WindowHandle other = platform::CreateWindow(
        L"MessagesTest", L"Other", platform::WindowStyle::Popup, 0, 0, 10, 10);
    gSeen.clear();
    platform::PostMessage(mWindow, MessageType::MouseMove, 0, platform::MakeParam(1, 1));
    platform::PostMessage(other, MessageType::MouseMove, 0, platform::MakeParam(7, 7));
    platform::PostMessage(mWindow, MessageType::MouseMove, 0, platform::MakeParam(2, 2));
    DispatchAll();
    // DispatchAll takes only mWindow's messages, so the other window's (7, 7) is not counted. It
    // waits in the queue until that window is destroyed.
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(platform::LowWord(gSeen[0].mLParam), 2);
    platform::DestroyWindow(other);
}

TEST(MessageParams, HalvesAreSigned)
{
    // Each half holds 16 bits. -5 is stored as 0xFFFB, which must be read back with its sign and
    // not as 65531, and its sign bits must not spill into the 1200 above it.
    std::intptr_t param = platform::MakeParam(-5, 1200);
    EXPECT_EQ(platform::LowWord(param), -5);
    EXPECT_EQ(platform::HighWord(param), 1200);
    EXPECT_EQ(platform::HighWord(platform::MakeParam(0, -120)), -120);
}

} // namespace
