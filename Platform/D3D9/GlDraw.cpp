// Draws of the OpenGL device: the linked program of the bound vertex and
// pixel programs, its constants from the register files, the vertex layout
// as attribute pointers.

#include "Platform/D3D9/GlDevice.h"

#include "Platform/Win32/Debug.h"

namespace platform
{

namespace
{

GLenum ModeOf(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // A value that none of the cases names is drawn as a triangle list.
    return GL_TRIANGLES;
}

GLuint LocationOf(const VertexAttribute& attribute)
{
    switch (attribute.mUsage)
    {
    case VertexAttributeUsage::Position:
        return kGlAttribPosition;
    case VertexAttributeUsage::Normal:
        return kGlAttribNormal;
    case VertexAttributeUsage::Diffuse:
        return kGlAttribDiffuse;
    case VertexAttributeUsage::Specular:
        return kGlAttribSpecular;
    case VertexAttributeUsage::TexCoord:
        // Texture coordinate sets take consecutive locations: set 2 goes to kGlAttribTexCoord0 +
        // 2.
        return kGlAttribTexCoord0 + attribute.mUsageIndex;
    }
    return kGlAttribPosition;
}

// The constants, the uniforms and the locations run in parallel: entry i of each belongs to the
// same constant. glUniform calls write to the program in use, so the program that owns these
// locations has to be current.
void UploadStage(const GlStageShader& shader, const std::vector<GLint>& locations,
                 const float* registers)
{
    const std::vector<ShaderConstant>& constants = shader.GetConstants();
    for (size_t i = 0; i < constants.size(); ++i)
    {
        const GLint location = locations[i];
        // A register is four floats wide, so register 5 starts at float 20.
        const float* value = registers + constants[i].mRegister * 4;
        // OpenGL gives location -1 for a uniform the linked program does not use.
        if (location < 0)
        {
            continue;
        }
        switch (constants[i].mKind)
        {
        case ConstantKind::Float:
            glUniform1f(location, value[0]);
            break;
        case ConstantKind::Vector:
        {
            // Registers hold four floats whatever the constant needs, but OpenGL rejects a
            // glUniform call whose size differs from the uniform's declaration, so the declared
            // component count picks the call.
            const unsigned components = shader.GetUniforms()[i].mComponents;
            if (components == 2)
            {
                glUniform2fv(location, 1, value);
            }
            else if (components == 3)
            {
                glUniform3fv(location, 1, value);
            }
            else
            {
                glUniform4fv(location, 1, value);
            }
            break;
        }
        case ConstantKind::Matrix:
            // The 16 floats are the rows of the matrix that multiplies row
            // vectors, which are the columns of the one OpenGL multiplies
            // column vectors with.
            glUniformMatrix4fv(location, 1, GL_FALSE, value);
            break;
        // Samplers take nothing from the registers; UniformLocations gave them their texture unit
        // at link time.
        case ConstantKind::Sampler:
            break;
        }
    }
}

// Pushes a location for every constant, -1 included, so that indices stay in step with the
// constants in UploadStage. The program must already be in use, because glUniform1i writes to the
// current one.
std::vector<GLint> UniformLocations(GLuint program, const GlStageShader& shader)
{
    std::vector<GLint> locations;
    const std::vector<ShaderConstant>& constants = shader.GetConstants();
    for (size_t i = 0; i < constants.size(); ++i)
    {
        const GLint location = glGetUniformLocation(program, shader.GetUniforms()[i].mName.c_str());
        locations.push_back(location);
        // A sampler reads the texture unit of its register.
        if (constants[i].mKind == ConstantKind::Sampler && location >= 0)
        {
            glUniform1i(location, GLint(constants[i].mRegister));
        }
    }
    return locations;
}

} // namespace

// Relies on UseProgram having checked that both programs are bound. After a failure mLinked stays
// false, which is how UseProgram knows the pair cannot draw.
bool GlDevice::LinkProgram(GlProgram* program)
{
    const GlStageShader& vertex = mVertexShader->mShader;
    const GlStageShader& pixel = mPixelShader->mShader;
    program->mName = glCreateProgram();
    glAttachShader(program->mName, vertex.GetName());
    glAttachShader(program->mName, pixel.GetName());
    glLinkProgram(program->mName);
    // The linked program keeps its own executable code. Detaching lets the shader objects be
    // deleted independently of the pairs they were linked into.
    glDetachShader(program->mName, vertex.GetName());
    glDetachShader(program->mName, pixel.GetName());
    GLint linked = GL_FALSE;
    glGetProgramiv(program->mName, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program->mName, GL_INFO_LOG_LENGTH, &length);
        // At least one character is allocated, so a driver that reports an empty log still gets a
        // valid buffer; c_str() then cuts the text at its terminator.
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program->mName, GLsizei(log.size()), nullptr, log.data());
        DebugOutput("A vertex and a pixel program do not link: " + std::string(log.c_str()) + "\n");
        return false;
    }
    // Comes before the locations are collected, since UniformLocations sets the sampler units on
    // the current program.
    glUseProgram(program->mName);
    mCurrentProgram = program->mName;
    program->mVertexLocations = UniformLocations(program->mName, vertex);
    program->mPixelLocations = UniformLocations(program->mName, pixel);
    program->mFixupLocation = glGetUniformLocation(program->mName, "zv_PosFixup");
    program->mLinked = true;
    return true;
}

// The pair of the bound programs, linked on first use. Null without both
// programs: there is no fixed-function pipeline here.
GlProgram* GlDevice::UseProgram()
{
    if (mVertexShader == nullptr || mPixelShader == nullptr)
    {
        return nullptr;
    }
    // A first use adds an entry with mLinked false. Entries of a std::map do not move when others
    // are added, so the returned pointer outlasts the linking of further pairs.
    auto [entry, added] = mPrograms.try_emplace({mVertexShaderId, mPixelShaderId});
    GlProgram& program = entry->second;
    if (added)
    {
        LinkProgram(&program);
    }
    // A pair that failed to link stays in the map, so later draws are refused here without linking
    // it again.
    if (!program.mLinked)
    {
        return nullptr;
    }
    if (mCurrentProgram != program.mName)
    {
        glUseProgram(program.mName);
        mCurrentProgram = program.mName;
    }
    return &program;
}

// Uniform values belong to a program object, so each program remembers which version of the
// registers it last took. If the registers are at version 7, a program that took 7 uploads
// nothing, while one that took 5 uploads both stages. A new program starts at 0 and the device at
// 1, so its first draw uploads.
void GlDevice::UploadConstants(GlProgram& program)
{
    if (program.mConstantsVersion != mConstantsVersion)
    {
        UploadStage(mVertexShader->mShader, program.mVertexLocations, mVertexRegisters.data());
        UploadStage(mPixelShader->mShader, program.mPixelLocations, mPixelRegisters.data());
        program.mConstantsVersion = mConstantsVersion;
    }
    if (program.mViewportVersion != mViewportVersion)
    {
        // Clip space is two units across, so 1 / width is half a pixel: 1/640 for a viewport 640
        // wide, where a whole pixel is 2/640. The third value is the vertical direction, 1 for the
        // window's framebuffer and -1 for framebuffer objects. As it depends on the target, a
        // change of target has to raise mViewportVersion just as a new viewport does.
        glUniform4f(program.mFixupLocation, 1.0f / float(mViewport.mWidth),
                    -1.0f / float(mViewport.mHeight), TargetIsWindow() ? 1.0f : -1.0f, 0.0f);
        program.mViewportVersion = mViewportVersion;
    }
}

// Elements the layout lacks read the constant value of their attribute:
// (0, 0, 0, 1), and white for the diffuse colour (see the constructor).
void GlDevice::BindAttributes()
{
    // glVertexAttribPointer records the buffer bound at the time of the call, so the binding comes
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, mStream->GetStore().GetName());
    unsigned enabled = 0;
    for (const VertexAttribute& attribute : mLayout.mAttributes)
    {
        const GLuint location = LocationOf(attribute);
        // With a buffer bound the pointer argument is a byte offset into it: a stream offset of 64
        // and an attribute at 12 give 76.
        const auto* offset =
            reinterpret_cast<const void*>(uintptr_t(mStreamOffset + attribute.mOffset));
        glEnableVertexAttribArray(location);
        if (attribute.mPackedColor)
        {
            // 0xAARRGGBB in memory is B, G, R, A: read as a normalised colour.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                                  GLsizei(mStreamStride), offset);
        }
        else
        {
            glVertexAttribPointer(location, GLint(attribute.mComponents), GL_FLOAT, GL_FALSE,
                                  GLsizei(mStreamStride), offset);
        }
        enabled |= 1u << location;
    }
    // Arrays enabled for an earlier layout would still read through their old pointers, so each
    // location this layout leaves out is switched off.
    for (GLuint location = 0; location < kGlAttribCount; ++location)
    {
        if ((enabled & (1u << location)) == 0)
        {
            glDisableVertexAttribArray(location);
        }
    }
    mAttributesDirty = false;
}

// vertexEnd: one past the last vertex the draw reads from the stream.
DeviceResult GlDevice::PrepareDraw(unsigned vertexEnd)
{
    // The order matters: the context is made current before any OpenGL call, and the stream is
    // tested for null before it is used. The range is computed in 64 bits so that it cannot wrap;
    // 4 vertices of stride 32 at offset 64 need a buffer of at least 192 bytes.
    if (!mInScene || !mContext->Use() || mStream == nullptr || mStream->GetStore().IsLocked() ||
        mVertexFormat == 0 || mStreamStride < mLayout.mStride ||
        uint64_t(mStreamOffset) + uint64_t(vertexEnd) * mStreamStride > mStream->GetByteLength())
    {
        return DeviceResult::InvalidCall;
    }
    GlProgram* program = UseProgram();
    if (program == nullptr)
    {
        return DeviceResult::InvalidCall;
    }
    // Follows UseProgram, which makes the program current for the uniform calls.
    UploadConstants(*program);
    if (mAttributesDirty)
    {
        BindAttributes();
    }
    return DeviceResult::Ok;
}

DeviceResult GlDevice::DrawPrimitive(PrimitiveType type, unsigned startVertex,
                                     unsigned primitiveCount)
{
    if (primitiveCount == 0 || primitiveCount > mCaps.mMaxPrimitiveCount)
    {
        return DeviceResult::InvalidCall;
    }
    const unsigned vertices = PrimitiveVertexCount(type, primitiveCount);
    // Added in 32 bits, a start of 0xFFFFFFFF and 3 vertices would wrap to 2 and pass the range
    // check in PrepareDraw.
    const uint64_t end = uint64_t(startVertex) + vertices;
    if (end > 0xFFFFFFFFull)
    {
        return DeviceResult::InvalidCall;
    }
    if (DeviceResult result = PrepareDraw(unsigned(end)); result != DeviceResult::Ok)
    {
        return result;
    }
    glDrawArrays(ModeOf(type), GLint(startVertex), GLsizei(vertices));
    return DeviceResult::Ok;
}

DeviceResult GlDevice::DrawIndexedPrimitive(PrimitiveType type, int baseVertex, unsigned minVertex,
                                            unsigned vertexCount, unsigned startIndex,
                                            unsigned primitiveCount)
{
    if (mIndices == nullptr || mIndices->GetStore().IsLocked() || primitiveCount == 0 ||
        primitiveCount > mCaps.mMaxPrimitiveCount || baseVertex < 0 || vertexCount == 0)
    {
        return DeviceResult::InvalidCall;
    }
    const unsigned indexSize = mIndices->GetIndexSize();
    const unsigned indices = PrimitiveVertexCount(type, primitiveCount);
    // The end of the declared vertex range: base 100, minimum 4 and 20 vertices give 124. The base
    // was checked above to be non-negative, so the conversion keeps its value.
    const uint64_t vertexEnd = uint64_t(baseVertex) + minVertex + vertexCount;
    if (uint64_t(startIndex) + indices > mIndices->GetByteLength() / indexSize ||
        vertexEnd > 0xFFFFFFFFull || uint64_t(minVertex) + vertexCount - 1 > mCaps.mMaxVertexIndex)
    {
        return DeviceResult::InvalidCall;
    }
    if (DeviceResult result = PrepareDraw(unsigned(vertexEnd)); result != DeviceResult::Ok)
    {
        return result;
    }
    // Bytes into the index buffer: start index 30 gives 60 with 16-bit indices.
    const auto* offset = reinterpret_cast<const void*>(uintptr_t(startIndex) * indexSize);
    // The range is inclusive and counts before the base is added: minimum 4 and 20 vertices give 4
    // to 23. OpenGL adds baseVertex to each index it fetches.
    glDrawRangeElementsBaseVertex(
        ModeOf(type), minVertex, minVertex + vertexCount - 1, GLsizei(indices),
        indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, offset, baseVertex);
    return DeviceResult::Ok;
}

} // namespace platform
