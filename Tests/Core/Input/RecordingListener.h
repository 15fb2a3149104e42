/*
 * Provides two test doubles for the input code. The listener's handlers turn their arguments into
 * text and hand it to one shared append step, so a test can compare the whole event list, order
 * included, with what it expects. The converter applies a simple linear mapping, which makes
 * converted positions differ visibly from raw window ones.
 */
#pragma once

#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"

#include <string>
#include <vector>

namespace test
{

// Writes every input event as one line of text, positions rounded to whole
// numbers: "down 1 (10,20)", "key 271", "char 13".
class RecordingListener : public input::InputListener
{
public:
    PvResultEnum OnMouseDown(const float* pos, int button) override
    {
        return Add(L"down " + Number(button) + L" " + Position(pos));
    }
    PvResultEnum OnMouseUp(const float* pos, int button) override
    {
        return Add(L"up " + Number(button) + L" " + Position(pos));
    }
    PvResultEnum OnMouseDoubleClick(const float* pos, int button) override
    {
        return Add(L"double " + Number(button) + L" " + Position(pos));
    }
    PvResultEnum OnMouseMove(const float* pos) override { return Add(L"move " + Position(pos)); }
    PvResultEnum OnMouseDrag(const float* pos) override { return Add(L"drag " + Position(pos)); }
    PvResultEnum OnMouseWheel(const float* pos, int delta) override
    {
        return Add(L"wheel " + Number(delta) + L" " + Position(pos));
    }
    PvResultEnum OnMouseLeave(const float* pos) override { return Add(L"leave " + Position(pos)); }
    PvResultEnum OnKeyDown(int key) override { return Add(L"key " + Number(key)); }
    PvResultEnum OnKeyUp(int key) override { return Add(L"keyup " + Number(key)); }
    PvResultEnum OnChar(wchar_t character) override
    {
        // The cast makes the character appear as its code number, so L'A' is written as 65.
        return Add(L"char " + Number(int(character)));
    }

    std::vector<std::wstring> mEvents;

private:
    static std::wstring Number(int value) { return std::to_wstring(value); }
    static std::wstring Position(const float* pos)
    {
        // The casts drop the fraction toward zero: 2.9 becomes 2 and -0.5 becomes 0.
        return L"(" + Number(int(pos[0])) + L"," + Number(int(pos[1])) + L")";
    }
    // Reports success whatever the event, so code under test does not see a failing listener here.
    PvResultEnum Add(std::wstring event)
    {
        mEvents.push_back(std::move(event));
        return PV_OK;
    }
};

// Logical = window * scale + offset, so tests can see the conversion.
class ScalingConverter : public input::CoordConverter
{
public:
    ScalingConverter(float scale, float offset) : mScale(scale), mOffset(offset) {}
    float* ScreenToLogical(float* out, const float* windowPos) override
    {
        // The same offset serves both axes: with scale 2 and offset -1, (3,4) becomes (5,7).
        out[0] = windowPos[0] * mScale + mOffset;
        out[1] = windowPos[1] * mScale + mOffset;
        return out;
    }
    // Copies the vector and ignores the angle, so expected positions depend on scale and offset
    // alone.
    float* Rotate(float* out, const float* in, int) override
    {
        out[0] = in[0];
        out[1] = in[1];
        return out;
    }

private:
    float mScale;
    float mOffset;
};

} // namespace test
