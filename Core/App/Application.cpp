#include "Core/App/Application.h"

template <>
app::Application* base::Singletone<app::Application>::Create()
{
    return app::CreateApplication();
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
