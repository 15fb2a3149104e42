#pragma once

// Shared by the window, message and event files of this folder only.

#include "Platform/Win32/Instance.h"
#include "Platform/Win32/Window.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct SDL_Window;

namespace platform
{

struct WindowTimer
{
    unsigned mId = 0;
    std::uint64_t mPeriod = 0; // counter ticks
    std::uint64_t mDue = 0;
};

// What the system keeps about one window. The client rectangle is the truth;
// the whole-window rectangle is derived from it and the frame of the style.
struct WindowRecord
{
    WindowHandle mHandle = 0;
    std::wstring mClassName;
    std::wstring mCaption;
    WindowProcedure mProcedure = nullptr;
    WindowStyle mStyle = WindowStyle::Captioned;
    int mClientX = 0;
    int mClientY = 0;
    int mClientWidth = 0;
    int mClientHeight = 0;
    bool mShown = false;
    bool mMinimized = false;
    void* mUserData = nullptr;
    SDL_Window* mSdlWindow = nullptr;
    std::vector<WindowTimer> mTimers;
    // Held while the window lives: other processes find it through this.
    std::unique_ptr<InstanceClaim> mClaim;
};

// The frame around the client area: left, top, right and bottom widths.
struct FrameExtents
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

FrameExtents GetFrameExtents(WindowStyle style);
// Takes the frame a captioned window really got, once the desktop reports it.
void LearnFrameExtents(SDL_Window* window);

WindowRecord* FindWindowRecord(WindowHandle window);
WindowRecord* FindWindowRecordBySdlId(std::uint32_t id);
std::vector<std::unique_ptr<WindowRecord>>& WindowRecords();

// The message queue of the thread, oldest first.
std::deque<Message>& MessageQueue();
// Drops the queued messages of a window that goes away.
void ForgetMessages(WindowHandle window);

// Moves what the system reported (SDL events, requests from other instances)
// into the message queue.
void CollectSystemEvents();

// The simulated pointer (desktop coordinates) and the window under it.
struct SimulatedPointer
{
    int mX = 0;
    int mY = 0;
    WindowHandle mOver = 0;
};
SimulatedPointer& GetSimulatedPointer();

} // namespace platform
