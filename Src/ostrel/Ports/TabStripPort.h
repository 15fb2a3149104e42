#pragma once

#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

struct HudContext;

// A row of labelled tabs cut from a screen's layout and hung on the board's
// root layer, as the screens that own one drive it.
class TabStripPort
{
public:
    virtual ~TabStripPort() = default;

    // Brings the tab to the front and selects it alone; an index beyond the
    // tabs does nothing.
    virtual void select(int index) = 0;
    virtual void update(float dt) = 0;
    virtual void onMouseMove(int x, int y) = 0;
    // Selects the first tab hit and returns its index; -1 when none is.
    virtual int click(int x, int y) = 0;
    // The selected tab's index; -1 when none is.
    virtual int getSelected() const = 0;
};

// Makes the tab strips of the screens.
class TabStripFactory
{
public:
    virtual ~TabStripFactory() = default;

    // Tabs labelled by the localised names, enabled by the flags, the first
    // enabled one selected.
    virtual std::unique_ptr<TabStripPort> createTabStrip(const HudContext* context,
                                                         file::ImageContainer* layout,
                                                         const std::vector<std::wstring>& names,
                                                         const std::vector<bool>& enabled) = 0;
};
