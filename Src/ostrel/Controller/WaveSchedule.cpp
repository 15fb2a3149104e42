/*
 * Turns the wave timing into text, then draws it. The drawing builds the lines anew on each call,
 * so it keeps no state.
 */
#include "Src/ostrel/Controller/WaveSchedule.h"

#include "Core/Render/Graphics.h"
#include "Src/ostrel/Ports/CombatPort.h"

std::vector<std::wstring> waveScheduleLines(const WaveScheduleView& schedule)
{
    std::vector<std::wstring> lines;
    for (size_t i = 0; i < schedule.mWaves.size(); ++i)
    {
        const WaveScheduleView::Wave& wave = schedule.mWaves[i];
        std::wstring line;
        for (const auto& [unitId, x] : wave.mEntries)
        {
            // The 0.5 rounds a positive time to the nearest second: x 90, delay 10, second wave,
            // timeout 5 and clock 3 give 2 + 10 + 5 - 3 + 0.5 = 14.5, shown as 14.
            const int seconds = int(x / 45.0f + schedule.mDelay * float(i) + float(wave.mTimeout) -
                                    wave.mClock + 0.5f);
            line += std::to_wstring(unitId) + L"(" + std::to_wstring(seconds) + L"), ";
        }
        lines.push_back(line);
    }
    return lines;
}

void drawWaveSchedule(render::Graphics* graphics, const WaveScheduleView& schedule)
{
    const std::vector<std::wstring> lines = waveScheduleLines(schedule);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        graphics->DrawText(lines[i]).Translate({0.0f, 20.0f * float(i), 0.0f});
    }
}
