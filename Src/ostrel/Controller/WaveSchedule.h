#pragma once

#include <string>
#include <vector>

namespace render
{
class Graphics;
}

struct WaveScheduleView;

// The debug overlay of the wave timing: one line per wave, each entry as its
// unit id and, in brackets, the whole seconds until it spawns.
std::vector<std::wstring> waveScheduleLines(const WaveScheduleView& schedule);
// The lines 20 units apart from the top left, in the context's font and
// colour.
void drawWaveSchedule(render::Graphics* graphics, const WaveScheduleView& schedule);
