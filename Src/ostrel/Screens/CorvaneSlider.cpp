/*
 * Runs a slider whose bar is drawn only up to the thumb, with a particle glow and a glide when the
 * bar is pressed. init loads the pictures and fixes the thumb's range from mLowest to mHighest,
 * which valueAt and positionOf use to turn positions into values and back. GetCapture decides
 * between dragging and gliding, the capture handlers follow the pointer, and Update advances the
 * glide. Values on the way go through DragValue and the final one through CommitValue.
 */
#include "Src/ostrel/Screens/CorvaneSlider.h"

#include "Core/Base/Log.h"
#include "Core/Base/MathUtils.h"
#include "Core/File/ImageInfo.h"
#include "Core/Layer/LayerDrawScope.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Framework/GameApplication.h"

#include <algorithm>
#include <cmath>

namespace
{

// A layout picture through the game application's renderer, with its layout
// rectangle.
PvResultEnum loadPicture(file::ImageContainer* layout, const std::wstring& name,
                         std::unique_ptr<render::Image>* image, base::ImageInfo* info)
{
    framework::GameApplication* application = framework::GameApplication::Get();
    render::Render* render = application != nullptr ? application->GetRender() : nullptr;
    // An empty name, a missing application and a missing renderer all fail here, before image or
    // info is written.
    if (name.empty() || render == nullptr)
    {
        PV_LOG(L"Slider picture \"%s\" cannot be loaded\n") % name;
        return PV_FAIL;
    }
    return render->LoadImage(name, layout, image, info);
}

} // namespace

// ---------------------------------------------------------------------------
// SliderLayer

PvResultEnum SliderLayer::DrawSelf(render::Graphics* graphics)
{
    // Having nothing to draw is not an error, so an empty source part also returns PV_OK.
    if (mImage == nullptr || graphics == nullptr || mSourceWidth <= 0.0f || mSourceHeight <= 0.0f)
    {
        return PV_OK;
    }
    layer::LayerDrawScope scope(graphics, *this,
                                mAdditive ? render::kBlendAdditive : render::kBlendAlpha);
    // Draws just the source part, so narrowing mSourceWidth crops the bar instead of squeezing it.
    graphics->DrawImagePart(mImage, {mSourceX, mSourceY, mSourceWidth, mSourceHeight});
    return PV_OK;
}

// ---------------------------------------------------------------------------
// CorvaneSlider

CorvaneSlider::CorvaneSlider() : gui::GameControl(1), widget::WidgetHitTestListener(this)
{
    // The slider is its own listener, which brings the capture events to the overrides below.
    widget::Widget::SetListener(static_cast<widget::WidgetListener*>(this), false);
}

CorvaneSlider::~CorvaneSlider()
{
    // The thumb goes before the holder that has it as a child, whatever order the members are
    // declared in.
    mThumb.reset();
    mThumbHolder.reset();
}

widget::WidgetTypeId& CorvaneSlider::ClassTypeId()
{
    static widget::WidgetTypeId sId = widget::WidgetTypeId::Derive(widget::Slider::ClassTypeId());
    return sId;
}

PvResultEnum CorvaneSlider::init(file::ImageContainer* layout, const std::wstring& bar,
                                 const std::wstring& thumb)
{
    auto* hitPart = static_cast<widget::WidgetHitTestListener*>(this);
    widget::Widget::SetLayer(this, false, false);
    if (PvResultEnum result = gui::GameControlHelper::Init(layout, this, hitPart, nullptr, false);
        result != PV_OK)
    {
        return result;
    }
    layer::Layer::mListener = hitPart;
    if (PvResultEnum result = createBar(layout, bar); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = createThumb(layout, thumb); result != PV_OK)
    {
        return result;
    }
    AttachStateLayers();
    // The holder is no picture: it joins after the bar, placed the same way.
    mThumbHolder->SetPosition(mThumbHolder->mX - mX, mThumbHolder->mY - mY, 0.0f);
    AddChild(mThumbHolder.get());

    // Integer division keeps half a whole number of pixels: a thumb 31 wide gives 15.
    const float half = float(int(mThumb->GetImage()->GetWidth()) / 2);
    mLowest = mBar->mX + half;
    // A bar 200 wide with a thumb 30 wide leaves 168, so the thumb moves between 15 and 183 from
    // the bar's left edge. The range must share the holder's coordinates, as clamped positions are
    // set on it directly.
    const float travel = mBar->GetImage()->GetWidth() - mThumb->GetImage()->GetWidth() - 2.0f;
    if (!(travel > 0.0f))
    {
        PV_LOG(L"Slider bar \"%s\" leaves its thumb \"%s\" no room to move\n") % bar % thumb;
    }
    // With no room both ends coincide. That keeps the range valid for std::clamp and makes valueAt
    // answer the minimum instead of dividing by zero.
    mHighest = travel > 0.0f ? mLowest + travel : mLowest;
    // Returns no result: a slider without its glow still works.
    createGlow();
    // The slider starts at its maximum. This comes last because positionOf needs the finished
    // range.
    return CommitValue(GetMaximum(), true);
}

PvResultEnum CorvaneSlider::createBar(file::ImageContainer* layout, const std::wstring& name)
{
    std::unique_ptr<render::Image> image;
    base::ImageInfo info;
    if (PvResultEnum result = loadPicture(layout, name, &image, &info); result != PV_OK)
    {
        return result;
    }
    auto* bar = new SliderLayer;
    // The size is read before release() below empties the unique_ptr and hands the image to the
    // layer.
    bar->mSourceWidth = image->GetWidth();
    bar->mSourceHeight = image->GetHeight();
    bar->SetImage(image.release(), true);
    bar->SetPosition(info.mRect.x, info.mRect.y, 0.0f);
    // Drops a bar already in the slot before replacing it; on an empty slot the delete does
    // nothing. mBar is only a second pointer to the layer kept there.
    delete mStateLayers[kBar];
    mStateLayers[kBar] = bar;
    mBar = bar;
    const math::Rect<int> own = {int(info.mRect.x), int(info.mRect.y), int(info.mRect.width),
                                 int(info.mRect.height)};
    // The first rectangle is taken as it is, since a union with an unset one would bring in a
    // meaningless area.
    mRect = mRectValid ? mRect.Union(own) : own;
    mRectValid = true;
    return PV_OK;
}

PvResultEnum CorvaneSlider::createThumb(file::ImageContainer* layout, const std::wstring& name)
{
    std::unique_ptr<render::Image> image;
    base::ImageInfo info;
    if (PvResultEnum result = loadPicture(layout, name, &image, &info); result != PV_OK)
    {
        return result;
    }
    const math::Rect<float>& rect = info.mRect;
    mThumb = std::make_unique<layer::ImageLayer>();
    mThumb->SetImage(image.release(), true);
    // The shift of 2 cancels the one in the holder's position: for x 100 and width 30 the holder
    // sits at 113 and the thumb at -13, so the picture still starts at 100. Hanging it around the
    // holder's origin lets Update shrink it about its middle.
    mThumb->SetPosition(2.0f - rect.width / 2.0f, -rect.height / 2.0f, 0.0f);
    mThumbHolder = std::make_unique<layer::Layer>();
    mThumbHolder->SetPosition(rect.x + rect.width / 2.0f - 2.0f, rect.y + rect.height / 2.0f, 0.0f);
    mThumbHolder->AddChild(mThumb.get());
    const math::Rect<int> own = {int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
    mRect = mRectValid ? mRect.Union(own) : own;
    mRectValid = true;
    return PV_OK;
}

void CorvaneSlider::createGlow()
{
    std::unique_ptr<render::ParticleEmitter> emitter =
        render::ParticleSystem::Instance()->CreateEmitter("blik_1");
    if (emitter == nullptr)
    {
        PV_LOG(L"Slider glow \"blik_1\" does not exist; the slider has no glow\n");
        return;
    }
    emitter->SetLoopMode(1);
    // Kept as a plain pointer before release() passes the emitter to the glow layer, so it must
    // not be used once that layer is gone.
    mGlowEmitter = emitter.get();
    mGlowLayer = new layer::ParticlesLayer;
    mGlowLayer->SetEmitter(emitter.release(), true);
    AttachLayer(mGlowLayer, kInputNone, nullptr);
}

float CorvaneSlider::getThumbX() const
{
    return mThumbHolder != nullptr ? mThumbHolder->mX : 0.0f;
}

float CorvaneSlider::clampToRange(float x) const
{
    return std::clamp(x, mLowest, mHighest);
}

float CorvaneSlider::valueAt(float x) const
{
    // Guards the division below when the thumb has no travel.
    if (!(mHighest > mLowest))
    {
        return GetMinimum();
    }
    // For a range of 15 to 183 and values 0 to 1, x 99 gives 84 / 168 = 0.5.
    return GetMinimum() + (GetMaximum() - GetMinimum()) * (x - mLowest) / (mHighest - mLowest);
}

float CorvaneSlider::positionOf(float value) const
{
    const float span = GetMaximum() - GetMinimum();
    // Equal minimum and maximum would divide by zero, so the thumb then rests at the low end.
    const float f = span != 0.0f ? (value - GetMinimum()) / span : 0.0f;
    return mLowest + (mHighest - mLowest) * f;
}

// Moves thumb, bar crop and glow together so they cannot drift apart. The value is not touched:
// callers report it themselves, and x must already be within the range.
void CorvaneSlider::setThumbPosition(float x)
{
    if (mThumbHolder != nullptr)
    {
        mThumbHolder->SetX(x);
    }
    if (mBar != nullptr)
    {
        mBar->mSourceWidth = x - mBar->mX;
    }
    if (mGlowEmitter != nullptr)
    {
        mGlowEmitter->SetPosition({x, 0.0f, 0.0f}, 0);
    }
}

PvResultEnum CorvaneSlider::UpdateView()
{
    setThumbPosition(positionOf(GetValue()));
    return PV_OK;
}

PvResultEnum CorvaneSlider::GetCapture(const math::Point3& point, widget::MouseCapture* capture)
{
    float grabX = point.x;
    const layer::Layer* hit = mDeliveryHitLayer;
    // A press on the bar sends the thumb gliding there, taking time in proportion to the distance.
    // The grab offset is 0, so the thumb's origin ends up under the pointer.
    if (hit != nullptr && hit == mBar)
    {
        mDragging = true;
        mGlideStart = getThumbX();
        mGlideTarget = clampToRange(point.x);
        mGlideDuration = std::fabs(mGlideTarget - mGlideStart) / kGlideSpeed;
        mGlideTime = 0.0f;
        grabX = 0.0f;
    }
    else if (hit != nullptr && hit == mThumb.get())
    {
        mDragging = true;
        // A duration of zero stops a glide still under way, so the thumb follows the hand at once.
        mGlideDuration = 0.0f;
        // Keeps the distance between pointer and thumb, so it does not jump when grabbed: a thumb
        // at 99 pressed at 104 gives 5, and moving to 120 puts it at 115.
        grabX = point.x - getThumbX();
    }
    mGrabX = grabX;
    capture->mWidget = this;
    capture->mLayer = this;
    capture->mGrabPoint = {grabX, point.y, point.z};
    capture->mRelative = false;
    return PV_OK;
}

PvResultEnum CorvaneSlider::OnCaptureMouseDrag(const widget::MouseCapture& capture,
                                               const math::Point3& point)
{
    if (PvResultEnum result = widget::WidgetListener::OnCaptureMouseDrag(capture, point);
        result != PV_OK)
    {
        return result;
    }
    // The capture may have begun on neither bar nor thumb; such a drag changes nothing.
    if (!mDragging)
    {
        return PV_OK;
    }
    const float x = clampToRange(point.x - mGrabX);
    if (isGliding())
    {
        // During a glide only the target follows the pointer. Start and duration stay, so the
        // thumb still arrives on time, and updateGlide reports the values.
        mGlideTarget = x;
        return PV_OK;
    }
    setThumbPosition(x);
    return DragValue(valueAt(x), false);
}

PvResultEnum CorvaneSlider::OnCaptureMouseUp(const widget::MouseCapture& capture,
                                             const math::Point3& point, int button)
{
    if (PvResultEnum result = widget::WidgetListener::OnCaptureMouseUp(capture, point, button);
        result != PV_OK)
    {
        return result;
    }
    // A release during a glide commits nothing here. Clearing mDragging below makes updateGlide
    // commit the value when the thumb arrives.
    if (mDragging && !isGliding())
    {
        const float x = clampToRange(point.x - mGrabX);
        setThumbPosition(x);
        if (PvResultEnum result = CommitValue(valueAt(x), false); result != PV_OK)
        {
            return result;
        }
    }
    mDragging = false;
    return PV_OK;
}

PvResultEnum CorvaneSlider::Update(float dt)
{
    if (mGlowEmitter != nullptr)
    {
        mGlowEmitter->Update(dt);
        const bool wanted = IsHovered() || IsCaptured() || isGliding();
        // The emitter's state is set only when the wish changes, not on every frame.
        if (wanted != mGlowing)
        {
            mGlowing = wanted;
            mGlowEmitter->SetState(wanted ? render::kParticlePlaying : render::kParticleFinishing);
        }
    }
    // The thumb shrinks to 0.95 within a tenth of a second once it is held, but not while it is
    // still gliding.
    math::Approach(mGrab, 10.0f * dt, mDragging && !isGliding() ? 1.0f : 0.0f);
    if (mThumbHolder != nullptr)
    {
        const float scale = 1.0f - 0.05f * mGrab;
        mThumbHolder->SetScale(scale, scale, 1.0f);
    }
    return isGliding() ? updateGlide(dt) : PV_OK;
}

PvResultEnum CorvaneSlider::updateGlide(float dt)
{
    // On arrival the thumb is set exactly on the target. If the button is still down the value
    // counts as a drag, since more movement may follow; otherwise it is committed.
    if (math::Approach(mGlideTime, dt, mGlideDuration))
    {
        mGlideTime = 0.0f;
        mGlideDuration = 0.0f;
        setThumbPosition(mGlideTarget);
        const float value = valueAt(mGlideTarget);
        return mDragging ? DragValue(value, false) : CommitValue(value, false);
    }
    // Eases the glide in and out: from 15 to 115, half the time gives k 0.5 and x 65, while a
    // quarter gives about 0.15 and x near 30.
    const float k = (1.0f - math::Cos(math::kPi * mGlideTime / mGlideDuration)) * 0.5f;
    const float x = mGlideStart + (mGlideTarget - mGlideStart) * k;
    setThumbPosition(x);
    return DragValue(valueAt(x), false);
}
