#pragma once

#include <functional>

// The question whether to skip the tutorial: one of the two answers runs.
class TutorialCancelConfirm
{
public:
    virtual ~TutorialCancelConfirm() = default;

    virtual void ask(std::function<void()> yes, std::function<void()> no) = 0;
};
