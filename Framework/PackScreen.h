#pragma once

#include "Core/Widget/BaseBoard.h"

#include <string>

namespace gui
{

// The root screen of a run with --pack: when it becomes the screen it writes
// one pack archive for every mount of the file manager, each from the folder
// the mount stands for. The window then shows an empty canvas until closed.
class PackScreen : public widget::BaseBoard
{
public:
    // value is what followed --pack; it is kept and not used.
    explicit PackScreen(const std::wstring& value) : mValue(value) {}

    // The first failing pack's result; 0 with no mounts.
    PvResultEnum Init() override;

    const std::wstring& GetValue() const { return mValue; }

private:
    std::wstring mValue;
};

} // namespace gui
