/*
 * Makes sound data in memory for the tests, so that they need no files on disk. Tone yields
 * interleaved samples, WavFile and OggVorbisFile turn such samples into a complete file image, and
 * MemoryFile serves an image to a stream through callbacks. The helpers append to the end of one
 * output vector, so the order of the calls is the order of the bytes in the file. The Ogg path
 * pushes samples through encoder, packets and pages, and each page is copied out as soon as it is
 * complete.
 */
#include "Tests/Platform/Audio/AudioClips.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio_test
{

std::vector<int16_t> Tone(int rate, int channels, int frames, float hertz)
{
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames) * size_t(channels));
    for (int frame = 0; frame < frames; ++frame)
    {
        // The phase comes from the frame number instead of a running sum, so rounding errors do
        // not build up. At 44100 Hz and 440 Hz, frame 25 gives about 1.567, close to a quarter
        // turn, and the value 16383.
        const double phase = 2.0 * std::numbers::pi * hertz * frame / rate;
        const auto value = int16_t(std::lround(16383.0 * std::sin(phase)));
        // Each channel of a frame gets the same value, so a stereo tone has equal sides.
        samples.insert(samples.end(), size_t(channels), value);
    }
    return samples;
}

namespace
{

// Writes the low byte first, as RIFF requires, whatever the byte order of the host: 36 becomes 24
// 00 00 00 in hex.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(uint8_t(value >> shift));
    }
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Copies four characters and leaves out the terminator, so a shorter tag must be padded, as "fmt "
// is.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(uint8_t(tag[i]));
    }
}

} // namespace

std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int channels, int rate, int bits)
{
    // Pass 8 or 16 for bits: any other value is stored with two bytes per sample but still written
    // to the header as given.
    const uint32_t bytesPerSample = bits == 8 ? 1 : 2;
    const auto dataBytes = uint32_t(samples.size() * bytesPerSample);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte head: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data head make 36. For 100 mono 16-bit samples this is 236, in a file of 244 bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, uint16_t(channels));
    PutU32(out, uint32_t(rate));
    PutU32(out, uint32_t(rate) * uint32_t(channels) * bytesPerSample);
    // Bytes in one frame over all channels, 4 for 16-bit stereo; the rate times this is the field
    // before it.
    PutU16(out, uint16_t(channels * int(bytesPerSample)));
    PutU16(out, uint16_t(bits));
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t sample : samples)
    {
        if (bits == 8)
        {
            // The shift keeps the high byte, -128 to 127, and adding 128 moves it to 0 to 255:
            // 16383 gives 63 and then 191, silence gives 128.
            out.push_back(uint8_t((sample >> 8) + 128)); // 8-bit WAV is unsigned
        }
        else
        {
            PutU16(out, uint16_t(sample));
        }
    }
    return out;
}

namespace
{

// The encoder functions of libvorbisenc, libvorbis and libogg, gathered
// in one place.
struct VorbisEncoder
{
    decltype(&vorbis_info_init) infoInit = nullptr;
    decltype(&vorbis_info_clear) infoClear = nullptr;
    decltype(&vorbis_encode_init_vbr) encodeInitVbr = nullptr;
    decltype(&vorbis_comment_init) commentInit = nullptr;
    decltype(&vorbis_comment_clear) commentClear = nullptr;
    decltype(&vorbis_analysis_init) analysisInit = nullptr;
    decltype(&vorbis_block_init) blockInit = nullptr;
    decltype(&vorbis_block_clear) blockClear = nullptr;
    decltype(&vorbis_dsp_clear) dspClear = nullptr;
    decltype(&vorbis_analysis_headerout) headerOut = nullptr;
    decltype(&vorbis_analysis_buffer) analysisBuffer = nullptr;
    decltype(&vorbis_analysis_wrote) analysisWrote = nullptr;
    decltype(&vorbis_analysis_blockout) blockOut = nullptr;
    decltype(&vorbis_analysis) analysis = nullptr;
    decltype(&vorbis_bitrate_addblock) bitrateAddBlock = nullptr;
    decltype(&vorbis_bitrate_flushpacket) bitrateFlushPacket = nullptr;
    decltype(&ogg_stream_init) streamInit = nullptr;
    decltype(&ogg_stream_clear) streamClear = nullptr;
    decltype(&ogg_stream_packetin) packetIn = nullptr;
    decltype(&ogg_stream_pageout) pageOut = nullptr;
    decltype(&ogg_stream_flush) flush = nullptr;

    // Takes the addresses of the linked functions, so it returns true each time and leaves its
    // argument alone. The pointers are null until it has run.
    bool Load(std::string&)
    {
        infoInit = &vorbis_info_init;
        infoClear = &vorbis_info_clear;
        encodeInitVbr = &vorbis_encode_init_vbr;
        commentInit = &vorbis_comment_init;
        commentClear = &vorbis_comment_clear;
        analysisInit = &vorbis_analysis_init;
        blockInit = &vorbis_block_init;
        blockClear = &vorbis_block_clear;
        dspClear = &vorbis_dsp_clear;
        headerOut = &vorbis_analysis_headerout;
        analysisBuffer = &vorbis_analysis_buffer;
        analysisWrote = &vorbis_analysis_wrote;
        blockOut = &vorbis_analysis_blockout;
        analysis = &vorbis_analysis;
        bitrateAddBlock = &vorbis_bitrate_addblock;
        bitrateFlushPacket = &vorbis_bitrate_flushpacket;
        streamInit = &ogg_stream_init;
        streamClear = &ogg_stream_clear;
        packetIn = &ogg_stream_packetin;
        pageOut = &ogg_stream_pageout;
        flush = &ogg_stream_flush;
        return true;
    }
};

// Header and body lie in separate buffers that belong to the ogg stream and may change with its
// next call, so both are copied at once.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> OggVorbisFile(const std::vector<int16_t>& samples, int channels, int rate,
                                   std::string& error)
{
    VorbisEncoder enc;
    if (!enc.Load(error))
    {
        return {};
    }
    vorbis_info info;
    enc.infoInit(&info);
    if (enc.encodeInitVbr(&info, channels, rate, 0.4f) != 0)
    {
        // Only info has been set up at this point, so it is all there is to clear.
        enc.infoClear(&info);
        error = "encoder refused the format";
        return {};
    }
    vorbis_comment comment;
    enc.commentInit(&comment);
    vorbis_dsp_state dsp;
    enc.analysisInit(&dsp, &info);
    vorbis_block block;
    enc.blockInit(&dsp, &block);
    ogg_stream_state stream;
    enc.streamInit(&stream, 1);

    std::vector<uint8_t> out;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    // The three header packets must enter the stream in this order, before any audio packet.
    enc.headerOut(&dsp, &comment, &header, &commentHeader, &codeHeader);
    enc.packetIn(&stream, &header);
    enc.packetIn(&stream, &commentHeader);
    enc.packetIn(&stream, &codeHeader);
    ogg_page page;
    // Flush forces out pages that are not yet full, so the audio starts on a fresh page, as Vorbis
    // in Ogg requires.
    while (enc.flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }

    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kBlock = 1024;
    size_t start = 0;
    bool ended = false;
    while (!ended)
    {
        // A round that writes 0 frames marks the end of the input.
        const size_t count = std::min(kBlock, frames - start);
        // 4410 frames take four rounds of 1024, one of 314 and a last one of 0.
        if (count > 0)
        {
            float** buffer = enc.analysisBuffer(&dsp, int(count));
            for (size_t frame = 0; frame < count; ++frame)
            {
                for (int channel = 0; channel < channels; ++channel)
                {
                    // The encoder wants one float array per channel, from -1 to 1, so the samples
                    // are separated here: frame 3 of channel 1 in stereo is sample 7.
                    buffer[channel][frame] =
                        float(samples[(start + frame) * size_t(channels) + size_t(channel)]) /
                        32768.0f;
                }
            }
        }
        // A count of 0 tells the encoder that the input is over. The loop below still runs in that
        // round and drains the blocks held back until then.
        enc.analysisWrote(&dsp, int(count));
        start += count;
        ended = count == 0;
        while (enc.blockOut(&dsp, &block) == 1)
        {
            // No packet is asked for here because the bitrate calls that follow hand the packets
            // out.
            enc.analysis(&block, nullptr);
            enc.bitrateAddBlock(&block);
            ogg_packet packet;
            while (enc.bitrateFlushPacket(&dsp, &packet) == 1)
            {
                enc.packetIn(&stream, &packet);
                while (enc.pageOut(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                }
            }
        }
    }
    // Pages come out above when they are full enough, so what is left over has to be forced out
    // here.
    while (enc.flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }
    // Cleared in reverse order of setup, since the block refers to the dsp state and that refers
    // to info.
    enc.streamClear(&stream);
    enc.blockClear(&block);
    enc.dspClear(&dsp);
    enc.commentClear(&comment);
    enc.infoClear(&info);
    return out;
}

// The lambdas capture nothing and find their file through user, so one set of callbacks fits every
// MemoryFile. The user pointer must be a MemoryFile that outlives the stream.
audio::FileCallbacks MemoryFile::Callbacks()
{
    audio::FileCallbacks callbacks;
    callbacks.close = [](void* user) { ++static_cast<MemoryFile*>(user)->mCloses; };
    callbacks.length = [](void* user) -> uint64_t
    { return static_cast<MemoryFile*>(user)->mBytes.size(); };
    callbacks.read = [](void* buffer, size_t count, void* user) -> size_t
    {
        auto& file = *static_cast<MemoryFile*>(user);
        // The min keeps the subtraction from wrapping if the position lies past the end. With 1000
        // bytes and position 996, a read of 10 takes 4 and the next one returns 0.
        const uint64_t left =
            file.mBytes.size() - std::min<uint64_t>(file.mPosition, file.mBytes.size());
        const size_t taken = size_t(std::min<uint64_t>(left, count));
        if (taken > 0)
        {
            std::memcpy(buffer, file.mBytes.data() + file.mPosition, taken);
        }
        file.mPosition += taken;
        file.mBytesRead += taken;
        return taken;
    };
    callbacks.seek = [](uint64_t offset, void* user)
    {
        auto& file = *static_cast<MemoryFile*>(user);
        // Seeking exactly to the end is allowed and makes the next read return 0; an offset beyond
        // it fails and leaves the position as it was.
        if (offset > file.mBytes.size())
        {
            return false;
        }
        file.mPosition = offset;
        return true;
    };
    return callbacks;
}

} // namespace audio_test
