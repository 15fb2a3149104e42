#pragma once

#include "Core/Render/DrawParam.h"
#include "Core/Render/DrawRecords.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexFormat.h"

#include <string>
#include <vector>

namespace test
{

// A font that draws nothing and keeps each text it is asked to draw: where
// the draw's transform puts the text's origin, its scale, the wrap width, the
// alignments and the context's colour.
class RecordingFont : public render::Font
{
public:
    struct Draw
    {
        std::wstring mText;
        float mX = 0.0f;
        float mY = 0.0f;
        float mScale = 1.0f;
        float mWrap = 0.0f;
        int mLineAlignment = 0;
        int mHorizontal = 0;
        int mVertical = 0;
        render::Color mColor;
    };

    void Release() override {}
    PvResultEnum DoLoad() override { return PV_OK; }
    PvResultEnum DoUnload() override { return PV_OK; }
    bool HasGlyph(uint16_t) const override { return true; }
    PvResultEnum DrawText(render::Graphics* graphics, render::DrawTextParam* record,
                          const std::wstring& text, const render::TextFormat& format,
                          float*) override
    {
        if (graphics == nullptr)
        {
            return PV_OK;
        }
        // The origin and a point one unit right of it, through the draw's
        // transform.
        render::SVertexGeom points[2] = {{0.0f, 0.0f, 0.0f, 0}, {1.0f, 0.0f, 0.0f, 0}};
        if (record->mTransform != nullptr)
        {
            record->mTransform->Apply(points, &render::SVertexGeom::GetFormat(), 2);
        }
        Draw draw;
        draw.mText = text;
        draw.mX = points[0].x;
        draw.mY = points[0].y;
        draw.mScale = points[1].x - points[0].x;
        draw.mWrap = format.mWrapWidth;
        draw.mLineAlignment = format.mLineAlignment;
        draw.mHorizontal = record->mHorizontalAlignment;
        draw.mVertical = record->mVerticalAlignment;
        draw.mColor = graphics->mColor;
        mDraws.push_back(draw);
        return PV_OK;
    }

    std::vector<Draw> mDraws;
};

} // namespace test
