#include "Core/App/Application.h"

#include "Platform/Win32/Debug.h"

#include <cstdlib>

// A program links its own app::CreateApplication (the game's makes Game).
// This stand-in only lets programs that never ask for the application (the
// tools and the tests of single libraries) link without one.
__attribute__((weak)) app::Application* app::CreateApplication()
{
    return nullptr;
}

template <>
app::Application* base::Singletone<app::Application>::Create()
{
    app::Application* application = app::CreateApplication();
    if (application == nullptr)
    {
        platform::ShowErrorBox("This program has no application to run.", "Error");
        std::abort();
    }
    return application;
}

namespace app
{

Application::Application(bool autoFinish, bool finishWhenNoThreads)
    : ApplicationWin32(false, autoFinish, true, true), mFinishWhenNoThreads(finishWhenNoThreads)
{
}

Application::~Application() = default;

PvResultEnum Application::Init()
{
    return OnInit();
}

PvResultEnum Application::Update(float dt)
{
    ApplicationWin32::Update(dt);
    for (auto it = mThreads.begin(); it != mThreads.end();)
    {
        ThreadWin32* thread = *it;
        if (thread->IsTerminated() && thread->GetChildren().empty())
        {
            it = mThreads.erase(it);
            if (thread->DeletesOnFinish())
            {
                delete thread;
            }
        }
        else
        {
            ++it;
        }
    }
    if (mThreads.empty())
    {
        if (mFinishWhenNoThreads)
        {
            Finish();
        }
        mTerminated = true;
    }
    return PV_OK;
}

void Application::Terminate()
{
    for (ThreadWin32* thread : mThreads)
    {
        thread->Finish();
    }
}

} // namespace app
