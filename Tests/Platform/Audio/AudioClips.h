#pragma once

#include "Platform/Audio/Audio.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Sound clips written by the tests themselves: PCM tones, WAV files and Ogg
// Vorbis files, and a file in memory that a music stream can read.
namespace audio_test
{

// A sine tone, 16-bit, interleaved, at half volume.
std::vector<int16_t> Tone(int rate, int channels, int frames, float hertz);

// A canonical PCM WAV file of the samples, stored with 16 or 8 bits.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int channels, int rate, int bits);

// An Ogg Vorbis file of the samples, encoded with the system's libvorbisenc,
// which is loaded at run time. Empty (with the reason in error) when the
// encoder is not available.
std::vector<uint8_t> OggVorbisFile(const std::vector<int16_t>& samples, int channels, int rate,
                                   std::string& error);

// A file in memory served through the stream callbacks, counting what the
// stream does with it. The mixer reads on its own thread; the count of bytes
// read may be watched from the test's thread meanwhile.
struct MemoryFile
{
    std::vector<uint8_t> mBytes;
    uint64_t mPosition = 0;
    std::atomic<uint64_t> mBytesRead = 0;
    int mCloses = 0;

    static audio::FileCallbacks Callbacks();
};

} // namespace audio_test
