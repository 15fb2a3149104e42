/*
 * Translates an HLSL program to GLSL 330 by way of SPIR-V and fills the constant table on the way.
 * CompileHlslToGlsl checks the profile, then MakeSpirv parses and links the source with its
 * sampler_state blocks blanked, and MakeGlsl reflects on the result. Constants, samplers, inputs
 * and outputs must be renamed before the GLSL text is generated, because the text takes up those
 * names. Vertex programs finally get a new main around their own. The steps share one log and stop
 * at the first failure.
 */
#include "Platform/D3D9/GlShaderCompiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_glsl.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>

namespace platform
{

namespace
{

// A constant register holds four 4-byte floats, so a byte offset of 32 in the constant block is
// register 2.
constexpr unsigned kRegisterBytes = 16;
constexpr unsigned kMaxSamplers = 16;
constexpr const char kSamplerState[] = "sampler_state";

// glslang needs this once per process before any shader is parsed; call_once makes other threads
// wait until it is done.
void StartGlslang()
{
    static std::once_flag started;
    std::call_once(started, [] { glslang::InitializeProcess(); });
}

bool IsIdentifierChar(char c)
{
    // The cast matters where char is signed: isalnum is undefined for negative values other than
    // EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool FitsProfile(ShaderStage stage, const std::string& profile)
{
    static const char* const kVertex[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0"};
    static const char* const kPixel[] = {"ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};
    // The reference binds to either array only while both have the same number of entries; with
    // different lengths they would decay to pointers and std::begin would not compile.
    const auto& known = stage == ShaderStage::Vertex ? kVertex : kPixel;
    return std::find(std::begin(known), std::end(known), profile) != std::end(known);
}

void TrimEnd(std::string* text)
{
    while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back())))
    {
        text->pop_back();
    }
}

// Puts a newline between messages only, so steps with nothing to say leave no blank lines in the
// log.
void AppendLine(std::string* messages, const std::string& line)
{
    if (line.empty())
    {
        return;
    }
    if (!messages->empty())
    {
        *messages += '\n';
    }
    *messages += line;
}

// "color" -> "COLOR0", "TexCoord1" -> "TEXCOORD1", "SV_Target" -> "COLOR0".
std::string NormalizeSemantic(const std::string& semantic)
{
    std::string upper = semantic;
    for (char& c : upper)
    {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    // The index is carried over: "SV_TARGET1" becomes "COLOR1", while "SV_TARGET" becomes "COLOR"
    // and gets its 0 below.
    if (upper.compare(0, 9, "SV_TARGET") == 0)
    {
        upper = "COLOR" + upper.substr(9);
    }
    // A missing index means 0, so that "TEXCOORD" and "TEXCOORD0" give the same name in both
    // stages and link together.
    if (upper.empty() || !std::isdigit(static_cast<unsigned char>(upper.back())))
    {
        upper += '0';
    }
    return upper;
}

// The index at the end of a normalized semantic that starts with prefix, or -1.
int SemanticIndex(const std::string& semantic, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    // A bare prefix is refused too, since a normalized semantic ends in a digit.
    if (semantic.compare(0, length, prefix) != 0 || semantic.size() == length)
    {
        return -1;
    }
    int index = 0;
    for (size_t i = length; i < semantic.size(); ++i)
    {
        // Anything but digits after the prefix is another semantic: "POSITIONT0" is no POSITION.
        // The limit is tested before each multiplication, so the index cannot grow past 1009 and
        // overflow.
        if (!std::isdigit(static_cast<unsigned char>(semantic[i])) || index > 100)
        {
            return -1;
        }
        index = index * 10 + (semantic[i] - '0');
    }
    return index;
}

// The attribute location of a vertex input, or -1.
int AttributeOf(const std::string& semantic)
{
    // Only index 0 counts for position and normal, so "POSITION1" falls through to -1.
    if (SemanticIndex(semantic, "POSITION") == 0)
    {
        return kGlAttribPosition;
    }
    if (SemanticIndex(semantic, "NORMAL") == 0)
    {
        return kGlAttribNormal;
    }
    const int color = SemanticIndex(semantic, "COLOR");
    if (color == 0 || color == 1)
    {
        return color == 0 ? kGlAttribDiffuse : kGlAttribSpecular;
    }
    const int set = SemanticIndex(semantic, "TEXCOORD");
    // Sets map onto consecutive locations: "TEXCOORD3" goes to 4 + 3 = 7, and "TEXCOORD8" is
    // refused.
    if (set >= 0 && set < 8)
    {
        return kGlAttribTexCoord0 + set;
    }
    return -1;
}

struct Spirv
{
    std::vector<unsigned> mWords;
};

// HLSL to SPIR-V; false with the errors in messages.
bool MakeSpirv(ShaderStage stage, const std::string& source, const std::string& entryPoint,
               Spirv* out, std::string* messages)
{
    StartGlslang();
    const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    // The shader object keeps only the pointer to this text, so the string has to live until
    // parsing is done.
    const std::string prepared = StripSamplerStates(source);
    const char* text = prepared.c_str();
    glslang::TShader shader(language);
    shader.setStrings(&text, 1);
    shader.setEntryPoint(entryPoint.c_str());
    shader.setSourceEntryPoint(entryPoint.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Makes glslang write the HLSL semantics into the SPIR-V as decorations. BindInterface reads
    // them there; without them it could not tell the inputs and outputs apart.
    shader.setEnvTargetHlslFunctionality1();
    // Programs need not give registers: mapIO fills in missing locations and bindings, and
    // CollectSamplers then reads the bindings as registers.
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    const auto rules =
        EShMessages(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible | EShMsgHlslOffsets);
    const bool parsed = shader.parse(GetDefaultResources(), 100, false, rules);
    std::string log = shader.getInfoLog();
    TrimEnd(&log);
    // The log is passed on after a successful parse as well, because it may hold warnings.
    AppendLine(messages, log);
    if (!parsed)
    {
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    // mapIO works on the linked program, so it runs only when linking succeeded.
    const bool linked = program.link(rules) && program.mapIO();
    log = program.getInfoLog();
    TrimEnd(&log);
    AppendLine(messages, log);
    // Tested before the link result, so that the error naming the missing entry point is added
    // whether or not linking counted it as a failure.
    if (log.find("Entry point not found") != std::string::npos)
    {
        AppendLine(messages, "error: the program has no entry point '" + entryPoint + "'");
        return false;
    }
    if (!linked)
    {
        return false;
    }
    spv::SpvBuildLogger logger;
    glslang::SpvOptions options;
    glslang::GlslangToSpv(*program.getIntermediate(language), out->mWords, &logger, &options);
    log = logger.getAllMessages();
    TrimEnd(&log);
    AppendLine(messages, log);
    // No words means that no SPIR-V was generated, which counts as failure even without a message.
    return !out->mWords.empty();
}

// Both stages end up in one GL program, where plain uniforms share their names. The prefix keeps
// the first constant of one stage apart from that of the other.
std::string StagePrefix(ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? "zv_VS" : "zv_PS";
}

// The top-level constants of the $Global block: kind, register and GLSL name;
// members the program never reads are left out, as an HLSL compiler leaves
// them out of its constant table.
bool CollectConstants(spirv_cross::CompilerGLSL& compiler,
                      const spirv_cross::ShaderResources& resources, GlslShaderCode* code,
                      std::string* messages)
{
    // A program may have one uniform block, the one that gathers its global constants; a second
    // block or a storage buffer is an error.
    if (resources.uniform_buffers.size() > 1 || !resources.storage_buffers.empty())
    {
        AppendLine(messages, "error: constant buffers are not supported; declare global "
                             "constants");
        return false;
    }
    if (resources.uniform_buffers.empty())
    {
        return true;
    }
    const spirv_cross::Resource& block = resources.uniform_buffers.front();
    const std::string blockName = StagePrefix(code->GetStage()) + "Globals";
    const spirv_cross::SPIRType& type = compiler.get_type(block.base_type_id);
    // Reflection reports the members the program reads as ranges, each with the index of its
    // member; the rest stay false.
    std::vector<bool> active(type.member_types.size(), false);
    for (const spirv_cross::BufferRange& range : compiler.get_active_buffer_ranges(block.id))
    {
        active[range.index] = true;
    }
    for (unsigned i = 0; i < type.member_types.size(); ++i)
    {
        // The HLSL name is read before the member is renamed, since the constant table is searched
        // by it.
        const std::string name = compiler.get_member_name(block.base_type_id, i);
        // Appended rather than "m" + to_string: GCC 12's optimiser warns
        // (-Wrestrict) about that concatenation in release builds.
        std::string glslName = "m";
        glslName += std::to_string(i);
        // Unused members are renamed too but not recorded, so the numbers may have gaps: if the
        // second of three is unused, the table refers to m0 and m2.
        compiler.set_member_name(block.base_type_id, i, glslName);
        if (!active[i])
        {
            continue;
        }
        const spirv_cross::SPIRType& member = compiler.get_type(type.member_types[i]);
        ShaderConstant constant;
        constant.mName = name;
        // A 4x4 matrix at offset 0 fills registers 0 to 3, and a vector after it at offset 64 gets
        // 64 / 16 = 4.
        constant.mRegister = compiler.type_struct_member_offset(type, i) / kRegisterBytes;
        const bool scalarOrVector = member.columns == 1 && member.vecsize >= 1;
        // Accepted are single floats, float vectors and 4x4 float matrices. Arrays, integers and
        // other matrix sizes only give a warning: the program still compiles, but the constant is
        // missing from the table.
        if (member.basetype != spirv_cross::SPIRType::Float || !member.array.empty() ||
            !(scalarOrVector || (member.columns == 4 && member.vecsize == 4)))
        {
            AppendLine(messages, "warning: constant '" + name +
                                     "' is not a float, vector or 4x4 matrix and cannot be set");
            continue;
        }
        constant.mKind = !scalarOrVector       ? ConstantKind::Matrix
                         : member.vecsize == 1 ? ConstantKind::Float
                                               : ConstantKind::Vector;
        constant.mRegisterCount = constant.mKind == ConstantKind::Matrix ? 4 : 1;
        code->GetConstants().Add(constant);
        // Each Add is paired with one push_back, here and in CollectSamplers, because the device
        // matches the two lists by position.
        code->mUniforms.push_back(GlUniform{blockName + "." + glslName, member.vecsize});
    }
    // When the block is emitted as a plain uniform, this name becomes the part before the dot in
    // the uniform names recorded above.
    compiler.set_name(block.id, blockName);
    compiler.set_name(block.base_type_id, blockName + "Type");
    return true;
}

// Samplers: a sampler's register is its texture unit.
bool CollectSamplers(spirv_cross::CompilerGLSL& compiler,
                     const spirv_cross::ShaderResources& resources, GlslShaderCode* code,
                     std::string* messages)
{
    if (!resources.separate_images.empty() || !resources.separate_samplers.empty())
    {
        AppendLine(messages, "error: separate textures and sampler states are not supported; "
                             "use sampler2D with tex2D");
        return false;
    }
    unsigned index = 0;
    for (const spirv_cross::Resource& sampler : resources.sampled_images)
    {
        ShaderConstant constant;
        constant.mName = compiler.get_name(sampler.id);
        constant.mKind = ConstantKind::Sampler;
        // The binding is the s register: register(s3) gives 3, and a sampler without one has the
        // number that mapIO chose.
        constant.mRegister = compiler.get_decoration(sampler.id, spv::DecorationBinding);
        if (constant.mRegister >= kMaxSamplers)
        {
            AppendLine(messages, "error: sampler '" + constant.mName + "' uses register s" +
                                     std::to_string(constant.mRegister) + "; s0 to s15 exist");
            return false;
        }
        // The number in the name counts the samplers found and is not the register: if the first
        // one uses s5, it is called "zv_PSSampler0" and its mRegister is 5.
        const std::string glslName =
            StagePrefix(code->GetStage()) + "Sampler" + std::to_string(index++);
        compiler.set_name(sampler.id, glslName);
        code->GetConstants().Add(constant);
        code->mUniforms.push_back(GlUniform{glslName, 1});
    }
    return true;
}

// Names inputs and outputs by semantic and puts vertex inputs at their
// attribute locations. positionOutput tells whether the vertex program writes
// its position as an ordinary output (the POSITION semantic), which the
// epilogue then copies to gl_Position.
bool BindInterface(spirv_cross::CompilerGLSL& compiler,
                   const spirv_cross::ShaderResources& resources, ShaderStage stage,
                   bool* positionOutput, std::vector<std::string>* colorOutputs,
                   std::string* messages)
{
    auto semanticOf = [&compiler](const spirv_cross::Resource& resource)
    {
        return NormalizeSemantic(
            compiler.get_decoration_string(resource.id, spv::DecorationHlslSemanticGOOGLE));
    };
    *positionOutput = false;
    for (const spirv_cross::Resource& input : resources.stage_inputs)
    {
        const std::string semantic = semanticOf(input);
        if (stage == ShaderStage::Pixel)
        {
            // In GLSL 330 the stages are joined by variable name, so a pixel input gets exactly
            // the name that the vertex output of the same semantic gets below.
            compiler.set_name(input.id, "zv_v_" + semantic);
            continue;
        }
        const int location = AttributeOf(semantic);
        if (location < 0)
        {
            AppendLine(messages, "error: vertex input semantic " + semantic + " is not supported");
            return false;
        }
        // Replaces the location that was mapped automatically, so that one vertex layout fits
        // every program.
        compiler.set_decoration(input.id, spv::DecorationLocation, unsigned(location));
        compiler.set_name(input.id, "zv_in_" + semantic);
    }
    for (const spirv_cross::Resource& output : resources.stage_outputs)
    {
        const std::string semantic = semanticOf(output);
        if (stage == ShaderStage::Pixel)
        {
            const int target = SemanticIndex(semantic, "COLOR");
            if (target < 0)
            {
                AppendLine(messages,
                           "error: pixel output semantic " + semantic + " is not supported");
                return false;
            }
            // The semantic's index selects the colour output: COLOR1 is written to location 1.
            compiler.set_decoration(output.id, spv::DecorationLocation, unsigned(target));
            compiler.set_name(output.id, "zv_out_" + semantic);
        }
        else if (SemanticIndex(semantic, "POSITION") == 0)
        {
            // The position gets a name outside the "zv_v_" scheme because the epilogue, not the
            // pixel program, reads it.
            compiler.set_name(output.id, "zv_position");
            *positionOutput = true;
        }
        else
        {
            compiler.set_name(output.id, "zv_v_" + semantic);
            if (SemanticIndex(semantic, "COLOR") >= 0)
            {
                // Remembers the outputs that the epilogue may have to clamp; MakeGlsl decides that
                // by profile.
                colorOutputs->push_back("zv_v_" + semantic);
            }
        }
    }
    return true;
}

// The vertex program's own main becomes zv_main; the new main moves the
// position by half a pixel (zv_PosFixup.xy = 1 / viewport width, -1 /
// viewport height), turns it upside down for top-down framebuffer rows
// (zv_PosFixup.z = -1; 1 leaves it for a target whose rows count from the
// bottom) and maps depth 0..1 onto OpenGL's -1..1. Colour outputs are clamped to 0..1 as
// the colour registers of shader models below 3.0 are.
bool AddVertexEpilogue(bool positionOutput, const std::vector<std::string>& clampedColors,
                       std::string* glsl, std::string* messages)
{
    const size_t main = glsl->find("void main()");
    if (main == std::string::npos)
    {
        AppendLine(messages, "error: the translated program has no main");
        return false;
    }
    // A program using SV_Position writes gl_Position itself. If neither way is found, the epilogue
    // would have no position to work on.
    if (!positionOutput && glsl->find("gl_Position") == std::string::npos)
    {
        AppendLine(messages, "error: the vertex program writes no POSITION");
        return false;
    }
    // 11 is the length of "void main()". Renaming it frees the name for the main appended at the
    // end.
    glsl->replace(main, 11, "void zv_main()");
    *glsl += "\nuniform vec4 zv_PosFixup;\n\nvoid main()\n{\n    zv_main();\n";
    // The shift is scaled by w because the division by w comes later. At a viewport width of 800
    // it is 1/800, half of the 2/800 that a pixel spans in clip space. It is added before y is
    // flipped, so its sign fits the unflipped position. With w = 1, a depth of 0 becomes -1 and 1
    // stays 1.
    if (positionOutput)
    {
        *glsl += "    gl_Position = zv_position;\n";
    }
    for (const std::string& color : clampedColors)
    {
        *glsl += "    " + color + " = clamp(" + color + ", 0.0, 1.0);\n";
    }
    *glsl += "    gl_Position.xy += zv_PosFixup.xy * gl_Position.w;\n"
             "    gl_Position.y *= zv_PosFixup.z;\n"
             "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n"
             "}\n";
    return true;
}

bool MakeGlsl(ShaderStage stage, const std::string& profile, const Spirv& spirv,
              GlslShaderCode* code, std::string* messages)
{
    try
    {
        spirv_cross::CompilerGLSL compiler(spirv.mWords);
        const spirv_cross::ShaderResources resources = compiler.get_shader_resources();
        bool positionOutput = false;
        std::vector<std::string> colorOutputs;
        // These calls rename through the compiler object, so they have to come before compile().
        // The first failure has already logged its reason.
        if (!CollectConstants(compiler, resources, code, messages) ||
            !CollectSamplers(compiler, resources, code, messages) ||
            !BindInterface(compiler, resources, stage, &positionOutput, &colorOutputs, messages))
        {
            return false;
        }
        if (profile == "vs_3_0")
        {
            // Shader model 3.0 outputs are not colour registers, so their values pass through
            // unclamped.
            colorOutputs.clear();
        }
        spirv_cross::CompilerGLSL::Options options;
        options.version = 330;
        options.es = false;
        // Keeps binding qualifiers out of the text, which plain GLSL 330 does not have; the
        // recorded register tells the device which unit to set.
        options.enable_420pack_extension = false;
        options.emit_uniform_buffer_as_plain_uniforms = true;
        compiler.set_common_options(options);
        code->mGlsl = compiler.compile();
        return stage == ShaderStage::Pixel ||
               AddVertexEpilogue(positionOutput, colorOutputs, &code->mGlsl, messages);
    }
    catch (const std::exception& error)
    {
        // SPIRV-Cross reports what it cannot translate by throwing, and the exception ends here as
        // an ordinary error message.
        AppendLine(messages, std::string("error: ") + error.what());
        return false;
    }
}

} // namespace

std::string StripSamplerStates(const std::string& source)
{
    std::string text = source;
    const size_t length = sizeof(kSamplerState) - 1;
    size_t at = 0;
    while ((at = text.find(kSamplerState, at)) != std::string::npos)
    {
        const size_t end = at + length;
        // Accepts the keyword only as a whole word, so an identifier such as "my_sampler_state" is
        // left alone.
        const bool word = (at == 0 || !IsIdentifierChar(text[at - 1])) &&
                          (end == text.size() || !IsIdentifierChar(text[end]));
        const size_t open = text.find_first_not_of(" \t\r\n", end);
        // The block ends at the first closing brace; nested braces are not matched.
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        if (!word || open == std::string::npos || text[open] != '{' || close == std::string::npos)
        {
            // Stepping past the keyword is needed to get on, as the next search would otherwise
            // find the same place again.
            at = end;
            continue;
        }
        size_t start = at;
        while (start > 0 && std::isspace(static_cast<unsigned char>(text[start - 1])))
        {
            --start;
        }
        // Takes the "=" along when one precedes the keyword. "sampler s = sampler_state { ... };"
        // keeps "sampler s" and the final semicolon, with blanks between. Without it only the part
        // from the keyword on is blanked.
        start = start > 0 && text[start - 1] == '=' ? start - 1 : at;
        for (size_t i = start; i <= close; ++i)
        {
            // Characters are overwritten, not removed, so close stays valid and columns as well as
            // lines keep their numbers.
            text[i] = text[i] == '\n' ? '\n' : ' ';
        }
        at = close + 1;
    }
    return text;
}

DeviceResult CompileHlslToGlsl(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages)
{
    std::string log;
    // A wrong profile is only logged here; the log is then no longer empty, which stops the
    // compilation below.
    if (!FitsProfile(stage, profile))
    {
        log = "error: profile '" + profile + "' does not fit a " +
              (stage == ShaderStage::Vertex ? "vertex" : "pixel") + " program";
    }
    Spirv spirv;
    auto compiled = std::make_unique<GlslShaderCode>(stage);
    // The chain stops at the first failure, so SPIR-V is translated only when it was generated.
    const bool made = log.empty() && !source.empty() &&
                      MakeSpirv(stage, source, entryPoint, &spirv, &log) &&
                      MakeGlsl(stage, profile, spirv, compiled.get(), &log);
    // For an empty source this message replaces whatever was logged before, including a profile
    // error.
    if (source.empty())
    {
        log = "error: empty program";
    }
    // The log is handed over on success too, with the warnings; a caller that does not want it may
    // pass null.
    if (messages != nullptr)
    {
        *messages = log;
    }
    // On failure the caller's code pointer is left as it was.
    if (!made)
    {
        return DeviceResult::Failed;
    }
    *code = std::move(compiled);
    return DeviceResult::Ok;
}

} // namespace platform
