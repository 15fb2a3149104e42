/*
 * Turns the bytes of an effect file into an EffectDesc, or into error lines and no description.
 * Parser loads the XML through tinyxml2, registers the atlas frames by name, then descends through
 * folders to emitters, particle types and curves. Attributes are read through an ElementReader,
 * which has to be asked for every name an element may carry before Finish is called. A fault is
 * appended to the shared error list and reading goes on with a fallback value, so one pass can
 * report many faults. Parser::Parse drops the whole result if the list grew.
 */
#include "Platform/Particles/EffectParser.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

#include "Platform/Particles/Random.h"

namespace particles
{

namespace
{

// The one version accepted: Parse passes it as both the lower and the upper bound of 'version'.
constexpr int kFormatVersion = 1;
constexpr float kMaxTime = 36000000.0f; // ten hours in milliseconds
constexpr float kMaxDistance = 1000000.0f;
// Also keeps the frame arithmetic small: x + width reaches 131072 at most, far inside an int.
constexpr int kMaxImageSide = 65536;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Numbers are read the same in every locale.
bool ParseFloat(std::string_view text, float* value)
{
    text = Trimmed(text);
    // from_chars stops at the first character it cannot use, so the end must be compared with the
    // end of the text: "12px" parses 12 but is refused. It also accepts "inf" and "nan", which the
    // isfinite test turns away. On failure *value may already have been written, so callers must
    // not use it then.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() &&
           std::isfinite(*value);
}

bool ParseInteger(std::string_view text, long long* value)
{
    text = Trimmed(text);
    // A number too large for long long gives an error code here, so callers report it as not a
    // whole number rather than as out of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(std::string_view text, ColorCurve::Key* key)
{
    text = Trimmed(text);
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    {
        return false;
    }
    // Alpha starts at 1, which is what the seven-character form keeps.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // i steps over pairs of digits after the '#', and i / 2 is the channel. For "#FF8000" the
    // pairs are FF, 80 and 00, giving 1.0, 128 / 255 = 0.502 and 0.0. The length check above
    // guarantees that text[i + 2] exists.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    {
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
        {
            return false;
        }
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // The key is written only once every digit has been accepted, so a bad colour leaves the
    // caller's default in place.
    key->r = channels[0];
    key->g = channels[1];
    key->b = channels[2];
    key->a = channels[3];
    return true;
}

// Refuses the names that would clash with navigation: EffectFile::SetCurrentFolder gives "" and
// ".." a meaning of their own, and a '/' inside a name would make the path from
// GetCurrentFolderPath ambiguous.
bool IsValidEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// Reads the attributes of one element, checking each against its range, and
// reports the attributes it was never asked for, so misspellings do not pass
// unnoticed.
class ElementReader
{
public:
    ElementReader(const tinyxml2::XMLElement* element, std::vector<std::string>& errors)
        : mElement(element), mErrors(errors)
    {
    }

    // Records the fault with the element's line and name and marks this reader as failed. Reading
    // is not stopped; callers that must not use a faulty element ask Failed.
    void Error(const std::string& message)
    {
        mErrors.push_back("line " + std::to_string(mElement->GetLineNum()) + ": <" +
                          mElement->Name() + ">: " + message);
        mFailed = true;
    }

    bool Failed() const { return mFailed; }

    // Counts as asking for the attribute, so a name tested only here is not reported by Finish.
    bool Has(const char* name) { return Raw(name) != nullptr; }

    // 'required' concerns presence only: an attribute given as "" passes and returns the same
    // empty string as a missing optional one. Callers that need to tell the two apart use Has.
    std::string Text(const char* name, bool required)
    {
        const char* raw = Raw(name);
        if (!raw)
        {
            if (required)
            {
                Error(std::string("'") + name + "' is missing");
            }
            return {};
        }
        return raw;
    }

    // A missing attribute gives the fallback silently, a malformed or out-of-range one gives it
    // after an error. The fallback itself is not checked against min and max. Both bounds are
    // inclusive.
    float Number(const char* name, float fallback, float min, float max)
    {
        const char* raw = Raw(name);
        if (!raw)
        {
            return fallback;
        }
        float value = 0.0f;
        if (!ParseFloat(raw, &value))
        {
            Error(std::string("'") + name + "' is not a number: '" + raw + "'");
            return fallback;
        }
        if (value < min || value > max)
        {
            Error(std::string("'") + name + "' is out of range [" + Print(min) + ", " + Print(max) +
                  "]: '" + raw + "'");
            return fallback;
        }
        return value;
    }

    // Works in long long so that the full unsigned 32-bit range of 'seed' can be checked before it
    // is narrowed. Callers cast the result, which relies on min and max fitting the target type.
    long long Integer(const char* name, long long fallback, long long min, long long max,
                      bool required = false)
    {
        const char* raw = Raw(name);
        if (!raw)
        {
            if (required)
            {
                Error(std::string("'") + name + "' is missing");
            }
            return fallback;
        }
        long long value = 0;
        if (!ParseInteger(raw, &value))
        {
            Error(std::string("'") + name + "' is not a whole number: '" + raw + "'");
            return fallback;
        }
        if (value < min || value > max)
        {
            Error(std::string("'") + name + "' is out of range [" + std::to_string(min) + ", " +
                  std::to_string(max) + "]: '" + raw + "'");
            return fallback;
        }
        return value;
    }

    bool Flag(const char* name, bool fallback)
    {
        const char* raw = Raw(name);
        if (!raw)
        {
            return fallback;
        }
        const std::string_view text = Trimmed(raw);
        if (text == "1" || text == "true")
        {
            return true;
        }
        if (text == "0" || text == "false")
        {
            return false;
        }
        Error(std::string("'") + name + "' must be 0, 1, true or false: '" + raw + "'");
        return fallback;
    }

    // Reports the attributes no one asked for.
    void Finish()
    {
        for (const tinyxml2::XMLAttribute* a = mElement->FirstAttribute(); a; a = a->Next())
        {
            if (std::find(mKnown.begin(), mKnown.end(), a->Name()) == mKnown.end())
            {
                Error(std::string("unknown attribute '") + a->Name() + "'");
            }
        }
    }

private:
    // Gives the shortest text that reads back as the same float, whatever the locale, so a limit
    // of 1000000 appears as 1e+06 in messages.
    static std::string Print(float value)
    {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof(text), value);
        return std::string(text, result.ptr);
    }

    // Every lookup passes through here, which is what makes mKnown complete. The returned pointer
    // belongs to the XML document and is null when the attribute is absent.
    const char* Raw(const char* name)
    {
        mKnown.emplace_back(name);
        return mElement->Attribute(name);
    }

    // Points into the tinyxml2 document, so a reader must not outlive it.
    const tinyxml2::XMLElement* mElement;
    std::vector<std::string>& mErrors;
    std::vector<std::string> mKnown;
    bool mFailed = false;
};

// What a frame name stands for once its atlas has been read: the atlas's index in
// EffectDesc::atlases and the frame's texture coordinates.
struct FrameRef
{
    int atlasIndex = 0;
    FrameUv uv;
};

class Parser
{
public:
    explicit Parser(std::vector<std::string>& errors) : mErrors(errors) {}

    std::unique_ptr<EffectDesc> Parse(const char* data, std::size_t size);

private:
    void ReadAtlas(const tinyxml2::XMLElement* element, EffectDesc& effect);
    void ReadFolder(const tinyxml2::XMLElement* element, FolderDesc& folder);
    std::shared_ptr<EmitterDesc> ReadEmitter(const tinyxml2::XMLElement* element);
    void ReadParticles(const tinyxml2::XMLElement* element, ParticleTypeDesc& type);
    void ReadFrames(ElementReader& reader, ParticleTypeDesc& type);
    void ReadCurve(const tinyxml2::XMLElement* element, Curve& curve, float min, float max);
    void ReadColorCurve(const tinyxml2::XMLElement* element, ColorCurve& curve);
    // Reports through a temporary reader, so a reader the caller holds for the same element does
    // not become Failed.
    void Error(const tinyxml2::XMLElement* element, const std::string& message)
    {
        ElementReader(element, mErrors).Error(message);
    }

    std::vector<std::string>& mErrors;
    // Filled by ReadAtlas and looked up by ReadFrames. Names are shared by all atlases of the
    // file, so a frame name must be unique across them.
    std::map<std::string, FrameRef> mFrames;
};

std::unique_ptr<EffectDesc> Parser::Parse(const char* data, std::size_t size)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS)
    {
        mErrors.push_back("line " + std::to_string(document.ErrorLineNum()) +
                          ": malformed XML: " + document.ErrorName());
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::string_view(root->Name()) != "effects")
    {
        mErrors.push_back("line " + std::to_string(root ? root->GetLineNum() : 1) +
                          ": the root element must be <effects>");
        return nullptr;
    }
    // The caller's list may already hold lines, so success is judged by growth and not by
    // emptiness.
    const std::size_t errorsBefore = mErrors.size();
    auto effect = std::make_unique<EffectDesc>();
    ElementReader reader(root, mErrors);
    // Only the check matters here; the value is discarded, and a missing or different version
    // shows up as an error.
    reader.Integer("version", kFormatVersion, kFormatVersion, kFormatVersion, true);
    effect->textureFolder = reader.Text("textures", false);
    // Backslashes become '/' before the check, so the stored name has a single kind of separator.
    std::replace(effect->textureFolder.begin(), effect->textureFolder.end(), '\\', '/');
    if (!effect->textureFolder.empty() && !IsSafeRelativeName(effect->textureFolder))
    {
        reader.Error("'textures' must be a relative name without '..': '" + effect->textureFolder +
                     "'");
    }
    reader.Finish();

    // Atlases first, so emitters anywhere in the tree can name their frames.
    for (const tinyxml2::XMLElement* child = root->FirstChildElement("atlas"); child;
         child = child->NextSiblingElement("atlas"))
    {
        ReadAtlas(child, *effect);
    }
    // The root element doubles as the root folder. Its attributes were read above because
    // ReadFolder looks only at children, and its unknown child elements are reported there.
    ReadFolder(root, effect->root);
    if (mErrors.size() != errorsBefore)
    {
        return nullptr;
    }
    return effect;
}

void Parser::ReadAtlas(const tinyxml2::XMLElement* element, EffectDesc& effect)
{
    ElementReader reader(element, mErrors);
    Atlas atlas;
    atlas.image = reader.Text("image", true);
    std::replace(atlas.image.begin(), atlas.image.end(), '\\', '/');
    // The Has test keeps a missing image from being reported twice, since Text has already done
    // so.
    if (reader.Has("image") && !IsSafeRelativeName(atlas.image))
    {
        reader.Error("'image' must be a relative name without '..': '" + atlas.image + "'");
    }
    // The fallback of 1 keeps the divisions below away from zero when a size is missing or bad.
    atlas.width = static_cast<int>(reader.Integer("width", 1, 1, kMaxImageSide, true));
    atlas.height = static_cast<int>(reader.Integer("height", 1, 1, kMaxImageSide, true));
    reader.Finish();

    // The position this atlas will take when it is pushed at the end. It is pushed even after a
    // fault, so the indices already stored in mFrames stay right.
    const int atlasIndex = static_cast<int>(effect.atlases.size());
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (std::string_view(child->Name()) != "frame")
        {
            Error(child, "unknown element inside <atlas>");
            continue;
        }
        ElementReader frameReader(child, mErrors);
        AtlasFrame frame;
        frame.name = frameReader.Text("name", true);
        frame.x = static_cast<int>(frameReader.Integer("x", 0, 0, kMaxImageSide));
        frame.y = static_cast<int>(frameReader.Integer("y", 0, 0, kMaxImageSide));
        frame.width = static_cast<int>(frameReader.Integer("width", 1, 1, kMaxImageSide, true));
        frame.height = static_cast<int>(frameReader.Integer("height", 1, 1, kMaxImageSide, true));
        frameReader.Finish();
        if (frame.x + frame.width > atlas.width || frame.y + frame.height > atlas.height)
        {
            frameReader.Error("frame '" + frame.name + "' lies outside its atlas");
        }
        if (!frame.name.empty() && mFrames.count(frame.name))
        {
            frameReader.Error("frame '" + frame.name + "' is defined twice");
        }
        // A faulty frame is not registered, so a particle type that names it gets an "unknown
        // frame" error as well.
        if (frameReader.Failed())
        {
            continue;
        }
        FrameRef ref;
        ref.atlasIndex = atlasIndex;
        // Pixels become fractions of the atlas. In a 256 x 128 atlas, a frame at (64, 32) of 64 x
        // 32 pixels gets u0 = 0.25, v0 = 0.25, u1 = 0.5, v1 = 0.5 and an aspect of 32 / 64 = 0.5.
        ref.uv.u0 = static_cast<float>(frame.x) / static_cast<float>(atlas.width);
        ref.uv.v0 = static_cast<float>(frame.y) / static_cast<float>(atlas.height);
        ref.uv.u1 = static_cast<float>(frame.x + frame.width) / static_cast<float>(atlas.width);
        ref.uv.v1 = static_cast<float>(frame.y + frame.height) / static_cast<float>(atlas.height);
        ref.uv.aspect = static_cast<float>(frame.height) / static_cast<float>(frame.width);
        mFrames[frame.name] = ref;
        atlas.frames.push_back(frame);
    }
    effect.atlases.push_back(std::move(atlas));
}

// Reads the children of one folder in file order and recurses into sub-folders. The folder's own
// attributes are the caller's business. Folder and emitter names are tracked apart, so a folder
// and an emitter may share a name while two of a kind may not.
void Parser::ReadFolder(const tinyxml2::XMLElement* element, FolderDesc& folder)
{
    std::vector<std::string> folderNames;
    std::vector<std::string> emitterNames;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const std::string_view kind = child->Name();
        // Only the root has no parent, so an <atlas> inside a sub-folder falls through to the
        // unknown-element error.
        if (kind == "atlas" && !folder.parent)
        {
            continue; // atlases of the root were read before the tree
        }
        if (kind == "folder")
        {
            ElementReader reader(child, mErrors);
            auto sub = std::make_unique<FolderDesc>();
            sub->name = reader.Text("name", true);
            // The child keeps a plain pointer to its parent, so a folder must not change address
            // once it has children. Moving the unique_ptr into the entry below leaves the
            // FolderDesc itself where it is, and the root sits inside the heap-allocated
            // EffectDesc.
            sub->parent = &folder;
            reader.Finish();
            if (reader.Has("name") && !IsValidEntryName(sub->name))
            {
                reader.Error("bad folder name '" + sub->name + "'");
            }
            else if (std::count(folderNames.begin(), folderNames.end(), sub->name))
            {
                reader.Error("folder '" + sub->name + "' appears twice in one folder");
            }
            folderNames.push_back(sub->name);
            ReadFolder(child, *sub);
            FolderDesc::Entry entry;
            entry.folder = std::move(sub);
            folder.entries.push_back(std::move(entry));
        }
        else if (kind == "emitter")
        {
            std::shared_ptr<EmitterDesc> emitter = ReadEmitter(child);
            if (std::count(emitterNames.begin(), emitterNames.end(), emitter->name))
            {
                Error(child, "emitter '" + emitter->name + "' appears twice in one folder");
            }
            emitterNames.push_back(emitter->name);
            FolderDesc::Entry entry;
            entry.emitter = std::move(emitter);
            folder.entries.push_back(std::move(entry));
        }
        else
        {
            Error(child, "unknown element");
        }
    }
}

// Returns an emitter even when faults were found, so ReadFolder can use it without a null test.
std::shared_ptr<EmitterDesc> Parser::ReadEmitter(const tinyxml2::XMLElement* element)
{
    auto emitter = std::make_shared<EmitterDesc>();
    ElementReader reader(element, mErrors);
    emitter->name = reader.Text("name", true);
    if (reader.Has("name") && !IsValidEntryName(emitter->name))
    {
        reader.Error("bad emitter name '" + emitter->name + "'");
    }
    emitter->duration = reader.Number("duration", emitter->duration, 1.0f, kMaxTime);
    emitter->loop = reader.Flag("loop", emitter->loop);
    emitter->intervalStart = reader.Number("interval_start", 0.0f, 0.0f, kMaxTime);
    emitter->intervalEnd = reader.Number("interval_end", 0.0f, 0.0f, kMaxTime);
    // The default seed is computed from the name, so the name has to be read first. The bounds 0
    // to 0xffffffff make the cast to uint32_t lossless.
    emitter->seed =
        static_cast<uint32_t>(reader.Integer("seed", HashName(emitter->name), 0, 0xffffffffll));
    emitter->updateStep = reader.Number("step", emitter->updateStep, 1.0f, 1000.0f);
    emitter->interpolation = reader.Flag("interpolation", emitter->interpolation);
    emitter->direction = reader.Number("direction", 0.0f, -3600.0f, 3600.0f);
    reader.Finish();
    // An end of 0 means open-ended and skips the test. Otherwise the interval must have some
    // length: 500 to 500 is refused, 500 to 501 passes.
    if (emitter->intervalEnd > 0.0f && emitter->intervalEnd <= emitter->intervalStart)
    {
        reader.Error("'interval_end' must lie after 'interval_start'");
    }

    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (std::string_view(child->Name()) != "particles")
        {
            Error(child, "unknown element inside <emitter>");
            continue;
        }
        // The type is filled in place through a reference into the vector, which stays valid
        // because nothing is added to types until ReadParticles returns.
        emitter->types.emplace_back();
        ReadParticles(child, emitter->types.back());
    }
    if (emitter->types.empty())
    {
        reader.Error("an emitter needs at least one <particles>");
    }
    return emitter;
}

// Reads one particle type in three stages: plain attributes, the frame list, then the curves. The
// tables are baked last because they are sampled from the final keys.
void Parser::ReadParticles(const tinyxml2::XMLElement* element, ParticleTypeDesc& type)
{
    ElementReader reader(element, mErrors);
    // Spreads take no negative values, whereas speed, direction and gravity may be negative. A
    // life of at least 1 keeps the base lifetime above zero.
    type.rate = reader.Number("rate", 0.0f, 0.0f, 100000.0f);
    type.burst = static_cast<int>(reader.Integer("burst", 0, 0, 100000));
    type.limit = static_cast<int>(reader.Integer("limit", type.limit, 1, 1000000));
    type.life = reader.Number("life", type.life, 1.0f, kMaxTime);
    type.lifeSpread = reader.Number("life_spread", 0.0f, 0.0f, kMaxTime);
    type.speed = reader.Number("speed", 0.0f, -kMaxDistance, kMaxDistance);
    type.speedSpread = reader.Number("speed_spread", 0.0f, 0.0f, kMaxDistance);
    type.direction = reader.Number("direction", 0.0f, -3600.0f, 3600.0f);
    type.directionSpread = reader.Number("direction_spread", 0.0f, 0.0f, 360.0f);
    type.gravityX = reader.Number("gravity_x", 0.0f, -kMaxDistance, kMaxDistance);
    type.gravityY = reader.Number("gravity_y", 0.0f, -kMaxDistance, kMaxDistance);
    type.sizeSpread = reader.Number("size_spread", 0.0f, 0.0f, 1.0f);
    type.rotationSpread = reader.Number("rotation_spread", 0.0f, 0.0f, 3600.0f);
    type.intense = reader.Flag("intense", false);

    const std::string area = reader.Text("area", false);
    if (area == "rect")
    {
        type.area = AreaKind::Rect;
    }
    else if (area == "circle")
    {
        type.area = AreaKind::Circle;
    }
    else if (!area.empty() && area != "point")
    {
        reader.Error("'area' must be point, rect or circle: '" + area + "'");
    }
    // Read whatever the area kind is, so their ranges are checked and Finish knows them even when
    // the chosen kind has no use for them.
    type.areaWidth = reader.Number("area_width", 0.0f, 0.0f, kMaxDistance);
    type.areaHeight = reader.Number("area_height", 0.0f, 0.0f, kMaxDistance);
    type.areaRadius = reader.Number("area_radius", 0.0f, 0.0f, kMaxDistance);

    const std::string frameMode = reader.Text("frame_mode", false);
    if (frameMode == "animate")
    {
        type.frameMode = FrameMode::Animate;
    }
    else if (!frameMode.empty() && frameMode != "random")
    {
        reader.Error("'frame_mode' must be random or animate: '" + frameMode + "'");
    }
    // Shares this element's reader, so it has to run before Finish or 'frames' would count as
    // unknown.
    ReadFrames(reader, type);

    // Curves: a constant as an attribute, or keys in a child element.
    const bool sizeAttribute = reader.Has("size");
    const bool rotationAttribute = reader.Has("rotation");
    const bool colorAttribute = reader.Has("color");
    // Each curve starts with a single key at t = 0, which evaluates to the same value over the
    // whole life. Without an attribute that is a size of 16 pixels, an angle of 0 and opaque
    // white. A child element replaces this key, because ReadKeys clears the list first.
    type.size.keys.push_back({0.0f, reader.Number("size", 16.0f, 0.0f, kMaxDistance)});
    type.rotation.keys.push_back({0.0f, reader.Number("rotation", 0.0f, -kMaxTime, kMaxTime)});
    ColorCurve::Key color;
    const std::string colorText = reader.Text("color", false);
    if (colorAttribute && !ParseColor(colorText, &color))
    {
        reader.Error("'color' must be #RRGGBB or #RRGGBBAA: '" + colorText + "'");
    }
    type.color.keys.push_back(color);
    reader.Finish();

    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const std::string_view kind = child->Name();
        // Tests whether the attribute was present, not its value, so size="16" beside a <size>
        // element is refused although 16 is also the default.
        const bool twice = (kind == "size" && sizeAttribute) ||
                           (kind == "rotation" && rotationAttribute) ||
                           (kind == "color" && colorAttribute);
        if (twice)
        {
            Error(child, "given both as an attribute and as keys");
        }
        else if (kind == "size")
        {
            ReadCurve(child, type.size, 0.0f, kMaxDistance);
        }
        else if (kind == "rotation")
        {
            ReadCurve(child, type.rotation, -kMaxTime, kMaxTime);
        }
        else if (kind == "color")
        {
            ReadColorCurve(child, type.color);
        }
        else
        {
            Error(child, "unknown element inside <particles>");
        }
    }
    // Runs after faults too, which works because every curve holds at least one key by now: the
    // one pushed above, or the one ReadKeys guarantees.
    type.size.Bake();
    type.rotation.Bake();
    type.color.Bake();
    // One non-zero key or any spread is enough. Keys of 0 and 0 with no spread leave it false;
    // keys of 0 and 90 set it.
    type.rotates = type.rotationSpread > 0.0f ||
                   std::any_of(type.rotation.keys.begin(), type.rotation.keys.end(),
                               [](const Curve::Key& key) { return key.value != 0.0f; });
}

// Splits 'frames' at blanks and commas and looks each name up in mFrames. Order and repeats are
// kept, so a name listed twice gives two entries. A particle type has a single atlasIndex, so its
// frames must share one atlas.
void Parser::ReadFrames(ElementReader& reader, ParticleTypeDesc& type)
{
    const std::string list = reader.Text("frames", true);
    std::size_t at = 0;
    bool first = true;
    while (at < list.size())
    {
        // Skips a run of separators. In "spark_1, spark_2" the first name spans 0 to 7, the next
        // search starts at 7 and finds 9, and the missing separator after it makes the end the
        // list's size, 16.
        const std::size_t start = list.find_first_not_of(" \t\r\n,", at);
        if (start == std::string::npos)
        {
            break;
        }
        std::size_t end = list.find_first_of(" \t\r\n,", start);
        end = end == std::string::npos ? list.size() : end;
        const std::string name = list.substr(start, end - start);
        // Moves on before the lookup, because the error branches continue the loop and would
        // otherwise read the same name for ever.
        at = end;
        const auto found = mFrames.find(name);
        if (found == mFrames.end())
        {
            reader.Error("unknown frame '" + name + "'");
            continue;
        }
        // The first name that is found settles the atlas; unknown names before it do not count.
        if (first)
        {
            type.atlasIndex = found->second.atlasIndex;
            first = false;
        }
        else if (found->second.atlasIndex != type.atlasIndex)
        {
            reader.Error("frame '" + name + "' lies on another atlas than the first frame");
            continue;
        }
        type.frames.push_back(found->second.uv);
    }
    // Catches a list of nothing but separators or an empty one. It stays quiet if this element
    // already has an error, such as an unknown frame that explains the empty result.
    if (reader.Has("frames") && type.frames.empty() && !reader.Failed())
    {
        reader.Error("'frames' names no frame");
    }
    if (type.frames.empty())
    {
        type.frames.emplace_back(); // keeps the emitter drawable while errors are reported
    }
}

// Reads the <key> elements of a curve: each key's t, and its value through
// readValue. A curve needs one key at least, in order of t.
template <typename Key, typename ReadValue>
void ReadKeys(const tinyxml2::XMLElement* element, std::vector<Key>& keys,
              std::vector<std::string>& errors, ReadValue readValue)
{
    ElementReader reader(element, errors);
    // A curve element has no attributes of its own, so any it carries is reported at once.
    reader.Finish();
    // Drops the constant key that ReadParticles put there.
    keys.clear();
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        ElementReader keyReader(child, errors);
        if (std::string_view(child->Name()) != "key")
        {
            keyReader.Error("unknown element; curves hold <key> elements");
            continue;
        }
        Key key;
        // A bad t is reported and read as 0, which can bring an order error with it if the key
        // before lies later.
        key.t = keyReader.Number("t", 0.0f, 0.0f, 1.0f);
        // Presence is checked here for every kind of curve; the readValue callbacks then fall back
        // silently, so a missing value is reported once.
        if (!keyReader.Has("value"))
        {
            keyReader.Error("'value' is missing");
        }
        readValue(keyReader, key);
        keyReader.Finish();
        keys.push_back(key);
    }
    if (keys.empty())
    {
        reader.Error("a curve needs at least one <key>");
        // Curve evaluation takes keys.front() without a test, and the curves are baked even after
        // errors, so the list must not stay empty.
        keys.emplace_back();
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        // Equal times are allowed and make the curve jump: 0, 0.5, 0.5, 1 passes, while 0, 0.6,
        // 0.5 is refused. The first misplaced key ends the check, giving one message per curve.
        if (keys[i].t < keys[i - 1].t)
        {
            reader.Error("keys must be in order of 't'");
            break;
        }
    }
}

void Parser::ReadCurve(const tinyxml2::XMLElement* element, Curve& curve, float min, float max)
{
    ReadKeys(element, curve.keys, mErrors,
             [min, max](ElementReader& reader, Curve::Key& key)
             { key.value = reader.Number("value", 0.0f, min, max); });
}

void Parser::ReadColorCurve(const tinyxml2::XMLElement* element, ColorCurve& curve)
{
    ReadKeys(element, curve.keys, mErrors,
             [](ElementReader& reader, ColorCurve::Key& key)
             {
                 const std::string text = reader.Text("value", false);
                 // On a bad colour the key keeps its default of opaque white.
                 if (reader.Has("value") && !ParseColor(text, &key))
                 {
                     reader.Error("'value' must be #RRGGBB or #RRGGBBAA: '" + text + "'");
                 }
             });
}

} // namespace

std::unique_ptr<EffectDesc> ParseEffect(const char* data, std::size_t size,
                                        std::vector<std::string>& errors)
{
    // A new Parser for each call keeps the frame names of one file from being visible to the next.
    return Parser(errors).Parse(data, size);
}

// Accepts a name that has no leading separator, no drive letter such as "c:", and no segment that
// is exactly "..". Both '/' and '\\' separate segments, so the answer does not depend on the
// caller having converted them.
bool IsSafeRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
    {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    {
        return false;
    }
    std::size_t start = 0;
    // The bound includes name.size() because a name ending in a separator leaves an empty last
    // segment there, where compare is still valid. After the final segment start becomes size + 1
    // and the loop ends.
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        end = end == std::string::npos ? name.size() : end;
        // Compares whole segments: "fx/../a" fails at its second segment, while "fx/a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace particles
