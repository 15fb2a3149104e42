#pragma once

#include <string>

// The level result window as the end of a level fills it in.
class ResultWindowPort
{
public:
    virtual ~ResultWindowPort() = default;

    virtual void setLayerVisible(const std::wstring& name, bool visible) = 0;
    // The text at the anchor, in the font of that path (empty: the window's
    // own font).
    virtual void setText(const std::wstring& anchor, const std::wstring& text,
                         const std::wstring& font) = 0;
};
