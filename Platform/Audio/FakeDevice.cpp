#include "Platform/Audio/FakeDevice.h"

#include <cstdarg>
#include <cstdio>

namespace audio
{

void FakeDevice::Record(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    mCalls.emplace_back(line);
}

std::string FakeDevice::CallLog() const
{
    std::string log;
    for (const std::string& call : mCalls)
    {
        log += call;
        log += '\n';
    }
    return log;
}

void FakeDevice::EndStream(ChannelId stream)
{
    auto found = mChannels.find(stream);
    if (found == mChannels.end() || !found->second.mIsStream || !found->second.mPlaying)
    {
        return;
    }
    found->second.mPlaying = false;
    ReportStreamEnd(stream);
}

void FakeDevice::EndVoice(ChannelId channel)
{
    auto found = mChannels.find(channel);
    if (found != mChannels.end() && !found->second.mIsStream)
    {
        found->second.mPlaying = false;
    }
}

std::vector<unsigned char> FakeDevice::ReadStream(ChannelId stream, size_t count)
{
    std::vector<unsigned char> bytes(count);
    auto found = mChannels.find(stream);
    if (found == mChannels.end() || !found->second.mIsStream)
    {
        return {};
    }
    bytes.resize(found->second.mFile.read(bytes.data(), count, found->second.mUser));
    return bytes;
}

float FakeDevice::Gain(ChannelId channel) const
{
    auto found = mChannels.find(channel);
    return found == mChannels.end() ? -1.0f : found->second.mGain;
}

bool FakeDevice::Open(int frequency)
{
    Record("Open %d%s", frequency, mFailOpen ? " (fails)" : "");
    mOpen = !mFailOpen;
    mPaused = false;
    return mOpen;
}

void FakeDevice::Close()
{
    Record("Close");
    mOpen = false;
    mSamples.clear();
    mChannels.clear();
}

void FakeDevice::PauseOutput()
{
    Record("PauseOutput");
    mPaused = true;
}

void FakeDevice::ResumeOutput()
{
    Record("ResumeOutput");
    mPaused = false;
}

bool FakeDevice::LoadSample(SampleId sample, const void* data, size_t size)
{
    Record("LoadSample %u (%zu bytes)%s", sample, size, mRefuseData ? " (refused)" : "");
    if (mRefuseData)
    {
        return false;
    }
    mSamples[sample] = uint32_t(size / 4);
    return true;
}

uint32_t FakeDevice::SampleFrames(SampleId sample)
{
    auto found = mSamples.find(sample);
    return found == mSamples.end() ? 0 : found->second;
}

void FakeDevice::FreeSample(SampleId sample)
{
    Record("FreeSample %u", sample);
    mSamples.erase(sample);
}

bool FakeDevice::OpenVoice(ChannelId channel, SampleId sample)
{
    Record("OpenVoice %u of sample %u", channel, sample);
    if (!mSamples.contains(sample))
    {
        return false;
    }
    mChannels[channel] = FakeChannel{};
    return true;
}

bool FakeDevice::OpenStream(ChannelId stream, const FileCallbacks& file, void* user)
{
    const unsigned long long length = file.length(user);
    Record("OpenStream %u (%llu bytes)%s", stream, length, mRefuseData ? " (refused)" : "");
    if (mRefuseData)
    {
        return false;
    }
    FakeChannel& channel = mChannels[stream];
    channel.mIsStream = true;
    channel.mFile = file;
    channel.mUser = user;
    return true;
}

void FakeDevice::CloseChannel(ChannelId channel)
{
    Record("CloseChannel %u", channel);
    mChannels.erase(channel);
}

bool FakeDevice::Play(ChannelId channel)
{
    Record("Play %u", channel);
    auto found = mChannels.find(channel);
    if (found == mChannels.end())
    {
        return false;
    }
    if (found->second.mIsStream)
    {
        // One stream plays at a time, as with the mixer.
        for (auto& [id, other] : mChannels)
        {
            if (other.mIsStream)
            {
                other.mPlaying = false;
            }
        }
    }
    found->second.mPlaying = true;
    return true;
}

bool FakeDevice::IsPlaying(ChannelId channel)
{
    auto found = mChannels.find(channel);
    return found != mChannels.end() && found->second.mPlaying;
}

void FakeDevice::Stop(ChannelId channel)
{
    Record("Stop %u", channel);
    auto found = mChannels.find(channel);
    if (found != mChannels.end())
    {
        found->second.mPlaying = false;
    }
}

void FakeDevice::SetGain(ChannelId channel, float gain)
{
    Record("SetGain %u %g", channel, double(gain));
    auto found = mChannels.find(channel);
    if (found != mChannels.end())
    {
        found->second.mGain = gain;
    }
}

} // namespace audio
