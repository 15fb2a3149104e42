#pragma once

#include "Core/App/Application.h"

#include <functional>

namespace test
{

// The application of the window tests; Init runs the hook a test sets.
class TestApplication : public app::Application
{
public:
    TestApplication() : app::Application(true, false) {}
    PvResultEnum Init() override { return sInitHook ? sInitHook() : PV_OK; }

    static inline std::function<PvResultEnum()> sInitHook;
};

} // namespace test
