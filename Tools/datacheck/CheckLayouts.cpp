/*
 * Checks the screen layouts against a table of the layers the screens need. Specs holds, per
 * folder, the needed layers, the kind of its buttons and its click names; CheckLayouts builds a
 * LayoutChecks for each readable folder and calls Run for the table, CheckAnchors for text/ and
 * CheckSpecial for rules that belong to a single screen. The free functions work through that
 * object's layout, report and file name, which is why its members are public. RequiredLayers hands
 * the same table to callers, so a change in Specs reaches both.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"

#include <algorithm>
#include <set>

namespace datacheck
{

namespace
{

// A layer a screen needs: with a picture, or only for its rectangle.
struct Need
{
    // Points at a literal in the table of Specs(), so nothing is owned or freed. The name is
    // relative to the layout's folder.
    const char* mName;
    bool mPicture;
};

// Click names a grouped layout must offer; "a|b" takes either.
using ClickNames = std::vector<const char*>;

struct LayoutSpec
{
    const char* mFolder;
    // Plain-button layouts take every layer below button/ as a button;
    // grouped ones take the groups directly inside it.
    enum Kind
    {
        // Run has extra steps for kPlain and kGrouped only. A kHud or kWidgets layout gets its
        // needs tested there, and the rest of its rules come from CheckSpecial, which goes by
        // folder and not by kind.
        kHud,
        kPlain,
        kGrouped,
        kWidgets,
    } mKind;
    // Tested in this order, which is therefore the order of the messages.
    std::vector<Need> mNeeds;
    // Read for kGrouped alone; the other kinds leave it empty.
    ClickNames mClicks;
};

// Named values for Need::mPicture, so that a row of the table says whether a picture is asked for
// or the rectangle is enough.
constexpr bool kImg = true;
constexpr bool kRect = false;

const std::vector<LayoutSpec>& Specs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows are filled by position: the fields of LayoutSpec and Need must keep their
    // order. A new screen needs a row here and, if it has rules the row cannot express, a branch
    // in CheckSpecial.
    static const std::vector<LayoutSpec> kSpecs = {
        {"ostrel/ui",
         LayoutSpec::kHud,
         {{"button/pause_btn", kImg},   {"button/pause_btn_ac", kImg}, {"button/play_btn", kImg},
          {"button/play_btn_ac", kImg}, {"button/speed_btn", kImg},    {"button/speed_btn_ac", kImg},
          {"button/options_btn", kImg}, {"button/options_btn_ac", kImg}, {"text/mana", kRect},
          {"text/waves", kRect},        {"text/coins", kRect},         {"text/crystals", kRect}},
         {}},
        {"ostrel/data/mm",
         LayoutSpec::kGrouped,
         {{"back", kImg}, {"input", kImg}, {"text/caption", kRect}, {"text/message", kRect}},
         {"cancel", "ok"}},
        {"ostrel/options",
         LayoutSpec::kWidgets,
         {{"title", kImg},
          {"main_options/options_title", kRect},
          {"main_options/sounds_and_music", kRect},
          {"main_options/game_type", kRect},
          {"main_options/window_type", kRect},
          {"buttons/close/close_caption", kRect},
          {"buttons/menu/menu_sh", kImg},
          {"buttons/menu/menu_in", kImg},
          {"buttons/menu/menu_ac", kImg},
          {"buttons/close/ok_in", kImg},
          {"buttons/close/ok_ac", kImg},
          {"buttons/cheat/cheat_in", kImg},
          {"buttons/cheat/cheat_ac", kImg},
          {"main_options/sound/sound_bar", kImg},
          {"main_options/sound/sound_begunok", kImg},
          {"main_options/sound/sound_back", kImg},
          {"main_options/music/music_bar", kImg},
          {"main_options/music/music_begunok", kImg},
          {"main_options/music/music_back", kImg},
          {"buttons/music_dec/b_in", kImg},
          {"buttons/music_dec/b_ac", kImg},
          {"buttons/music_inc/b_in", kImg},
          {"buttons/music_inc/b_ac", kImg},
          {"buttons/sound_dec/b_in", kImg},
          {"buttons/sound_dec/b_ac", kImg},
          {"buttons/sound_inc/b_in", kImg},
          {"buttons/sound_inc/b_ac", kImg},
          {"main_options/window/window_nonselected", kImg},
          {"main_options/window/window_ac", kImg},
          {"main_options/window/window_in", kImg},
          {"main_options/window/window_sh", kImg},
          {"main_options/fullscreen/fullscreen_nonselected", kImg},
          {"main_options/fullscreen/fullscreen_ac", kImg},
          {"main_options/fullscreen/main_menu_in", kImg},
          {"main_options/fullscreen/main_menu_sh", kImg}},
         {}},
        {"ostrel/main_menu",
         LayoutSpec::kGrouped,
         {{"text/greet", kRect}},
         {"play", "shop", "options", "cloze"}},
        {"ostrel/data/ingame",
         LayoutSpec::kGrouped,
         {{"main_menu_ico", kImg}, {"text/caption", kRect}},
         {"resume|close", "restart", "mmenu", "options", "levels"}},
        {"ostrel/data/profiles",
         LayoutSpec::kGrouped,
         {{"text/caption", kRect},
          {"text/select", kRect},
          {"text/profile1", kRect},
          {"text/profile2", kRect},
          {"text/profile3", kRect},
          {"text/profile4", kRect},
          {"text/profile5", kRect}},
         {"p1", "p2", "p3", "p4", "p5", "confirm", "create", "rename", "delete", "back"}},
        {"ostrel/level_select",
         LayoutSpec::kPlain,
         {{"skulls", kImg},           {"button/back", kImg},        {"button/upgrade", kImg},
          {"button/locked_d", kImg},  {"button/unlocked_d", kImg},  {"text/episode", kRect},
          {"text/gems", kRect},       {"plate/super", kImg},        {"plate/complete", kImg},
          {"plate/incomplete", kImg}, {"plate/locked", kImg},       {"plate/new", kImg},
          {"stars_plate/plate", kImg}, {"stars_plate/star", kImg},  {"tabs/up_button_ac", kImg},
          {"tabs/up_button_in", kImg}},
         {}},
        {"ostrel/ui_levelresult",
         LayoutSpec::kPlain,
         {{"star0", kImg},           {"star1", kImg},           {"star2", kImg},
          {"back_win", kImg},        {"back_lose", kImg},       {"diffictly", kImg},
          {"diffictly_lose", kImg},  {"victory_label", kImg},   {"defeat_label", kImg},
          {"button/restart", kImg},  {"button/menu", kImg},     {"text/levelResult", kRect},
          {"text/levelName", kRect}, {"text/gameName", kRect},  {"text/killScore", kRect},
          {"text/goldBonus", kRect}, {"text/lifeBonus", kRect}, {"text/totalScore", kRect},
          {"text/gems", kRect},      {"text/bestScore", kRect}},
         {}},
        {"ostrel/episode_select",
         LayoutSpec::kPlain,
         {{"button/back", kImg},
          {"button/shop", kImg},
          {"button/arrow_left", kImg},
          {"button/arrow_right", kImg},
          {"button/play", kImg},
          {"text/levelName", kRect},
          {"text/caption", kRect},
          {"text/stars", kRect},
          {"plates/lock", kImg},
          {"plates/new", kImg}},
         {}},
        {"ostrel/shop",
         LayoutSpec::kPlain,
         {{"button/back_ac", kImg},
          {"button/return_ac", kImg},
          {"button/down_in", kImg},
          {"button/up_in", kImg},
          {"text/caption", kRect},
          {"text/gems", kRect},
          {"back_header", kImg},
          {"back_footer", kImg},
          {"item_plate/Layer_1", kImg},
          {"item_plate/stars/clear_star", kImg},
          {"item_plate/stars/star_01", kImg},
          {"item_plate/stars/star_02", kImg},
          {"item_plate/stars/star_03", kImg},
          {"item_plate/stars/star_04", kImg},
          {"item_plate/stars/star_05", kImg},
          {"item_plate/buy_ac", kImg},
          {"item_plate/buy_in", kImg},
          {"item_plate/grem", kImg},
          {"scroll/bar", kImg},
          {"scroll/slider_in", kImg},
          {"tabs/up_button_ac", kImg},
          {"tabs/up_button_in", kImg}},
         {}},
        {"ostrel/data/message",
         LayoutSpec::kPlain,
         {{"button/ok", kImg},
          {"text/caption", kRect},
          {"text/button", kRect},
          {"text/message", kRect}},
         {}},
    };
    return kSpecs;
}

std::string BaseName(const std::string& name)
{
    // "button/pause_btn" gives "pause_btn"; a name without a slash comes back unchanged.
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The checks of one layout. It keeps references to the data set, the report and the layer folder,
// so it must not outlive them; CheckLayouts makes one per folder and drops it at the end of the
// turn.
class LayoutChecks
{
public:
    LayoutChecks(DataSet& data, Report& report, LayerFolder& layout)
        : mData(data), mReport(report), mLayout(layout), mFile(layout.GetIndexFile())
    {
    }

    void Run(const LayoutSpec& spec)
    {
        for (const Need& need : spec.mNeeds)
        {
            RequireLayer(mLayout, mReport, need.mName, need.mPicture);
        }
        if (spec.mKind == LayoutSpec::kPlain)
        {
            // In a plain layout one folder below button/ is already an error, whatever it holds,
            // so the groups are reported without looking at their layers.
            for (const std::string& group : mLayout.ListFolders("button"))
            {
                mReport.Error(mFile, FirstLine("button/" + group), "button/" + group,
                              "a plain-button layout takes every layer below button/ as a "
                              "button; a sub-folder adds spurious buttons");
            }
        }
        if (spec.mKind == LayoutSpec::kGrouped)
        {
            // CheckGroups relies on the folder names alone to find the buttons, so the needs of a
            // grouped row list none of them.
            CheckGroups(spec.mClicks);
        }
    }

    void CheckAnchors()
    {
        // The true asks for the layers of sub-folders as well; without them the misplaced anchors
        // searched for here would not appear.
        for (const std::string& name : mLayout.ListLayers("text", true))
        {
            // Starts behind "text/": "text/caption" has no slash from 5 on, "text/a/caption" has
            // one at 6 and is reported.
            if (name.find('/', 5) != std::string::npos)
            {
                mReport.Error(mFile, mLayout.LineOf(name), name,
                              "anchors lie directly inside text/");
            }
        }
    }

    // A folder has no element of its own in the index, so a message about it points to the first
    // layer listed inside it. An empty folder gives 0, the value also used for messages that
    // belong to no line.
    int FirstLine(const std::string& folder) const
    {
        const std::vector<std::string> layers = mLayout.ListLayers(folder, true);
        return layers.empty() ? 0 : mLayout.LineOf(layers.front());
    }

    // button/<prefix>_<name>/ groups: one '_', the skins of the prefix, a
    // pos rectangle and a string key of the group's name.
    std::vector<std::string> CheckGroups(const ClickNames& clicks)
    {
        const std::vector<std::string> groups = mLayout.ListFolders("button");
        // prefixes remembers whose skins were already asked for; offered collects the part behind
        // the '_' to compare with the click names.
        std::set<std::string> prefixes;
        std::set<std::string> offered;
        for (const std::string& group : groups)
        {
            const std::string element = "button/" + group;
            const size_t underscore = group.find('_');
            // Rejects "a_b_c", "_ok" and "a_". A name without any '_' fails the count first, so
            // the npos that find returns for it is not used as a position.
            if (std::count(group.begin(), group.end(), '_') != 1 || underscore == 0 ||
                underscore + 1 == group.size())
            {
                mReport.Error(mFile, FirstLine(element), element,
                              "a group is named <prefix>_<name> with exactly one '_'");
                // A rejected group offers no click name, so a name that just this group would have
                // served is reported as missing further down too.
                continue;
            }
            // For "a_ok" the prefix is "a" and the offered click name "ok".
            const std::string prefix = group.substr(0, underscore);
            offered.insert(group.substr(underscore + 1));
            // insert reports true for a new prefix only. The groups "a_ok" and "a_cancel" share
            // button/a_normal and button/a_over, and a missing skin is thus reported once instead
            // of once per group.
            if (prefixes.insert(prefix).second)
            {
                RequireLayer(mLayout, mReport, "button/" + prefix + "_normal", true,
                             "the skin of the groups " + prefix + "_*");
                RequireLayer(mLayout, mReport, "button/" + prefix + "_over", true,
                             "the skin of the groups " + prefix + "_*");
            }
            RequireLayer(mLayout, mReport, element + "/pos", false, "the group's button");
            // The string key is the whole group name with its prefix, "a_ok" and not "ok".
            RequireString(mData, mReport, group, mFile, FirstLine(element), element);
        }
        for (const char* click : clicks)
        {
            bool found = false;
            // "resume|close" splits into two names and one of them is enough; a name without '|'
            // is its own single choice.
            for (const std::string& name : Split(click, '|'))
            {
                found = found || offered.count(name) != 0;
            }
            if (!found)
            {
                mReport.Error(mFile, 0, "button",
                              "no group with the click name " + Quoted(click) +
                                  " (button/<prefix>_" + click + "/)");
            }
        }
        return groups;
    }

    // Widths and heights the screens' geometry allows.
    void CheckMost(const std::string& folder, int width, int height, const std::string& why)
    {
        // The false limits this to layers directly in the folder; deeper ones are not measured.
        for (const std::string& name : mLayout.ListLayers(folder, false))
        {
            CheckOne(name, width, height, why);
        }
    }

    void CheckOne(const std::string& name, int width, int height, const std::string& why)
    {
        // A layer that is not there passes, since its absence is a matter for RequireLayer. The
        // limits are inclusive: with 120 x 120 a layer of 120 x 120 is good and one of 121 x 120
        // is not. Callers pass 100000 for a side that has no practical limit.
        const LayerEntry* layer = mLayout.Find(name);
        if (layer != nullptr && (layer->mWidth > width || layer->mHeight > height))
        {
            mReport.Error(mFile, layer->mLine, name,
                          std::to_string(layer->mWidth) + " x " + std::to_string(layer->mHeight) +
                              "; " + why);
        }
    }

    DataSet& mData;
    Report& mReport;
    LayerFolder& mLayout;
    // A copy of the index file's name, given to each report as the place of the error.
    const std::string mFile;
};

void CheckHud(LayoutChecks& checks)
{
    LayerFolder& hud = checks.mLayout;
    std::set<std::string> buttons;
    for (const std::string& name : hud.ListLayers("button", false))
    {
        // Slots and buttons lie in different folders, so they can be compared by their last part
        // only.
        buttons.insert(BaseName(name));
    }
    if (buttons.count("ok") != 0)
    {
        checks.mReport.Error(checks.mFile, hud.LineOf("button/ok"), "button/ok",
                             "the HUD has no ok button; ok closes stacked windows");
    }
    const std::vector<std::string> slots = hud.ListLayers("spell", false);
    // More than five slots are accepted; fewer leave a spell without a place.
    if (slots.size() < 5)
    {
        checks.mReport.Error(checks.mFile, 0, "spell",
                             std::to_string(slots.size()) +
                                 " spell slots; the HUD places a button for each of 5 spells");
    }
    for (const std::string& slot : slots)
    {
        // "spell/pause_btn" and "button/pause_btn" both end in "pause_btn" and would clash. The
        // line reported is the slot's, as the slot is the one that hides the other.
        if (buttons.count(BaseName(slot)) != 0)
        {
            checks.mReport.Error(checks.mFile, hud.LineOf(slot), slot,
                                 "a spell slot named like a button hides the button");
        }
    }
}

void CheckMessageBox(LayoutChecks& checks, const std::vector<std::string>& groups)
{
    // Returns after the message, because the steps below index groups[0] and groups[1] and need
    // both to exist.
    if (groups.size() != 2)
    {
        checks.mReport.Error(checks.mFile, 0, "button",
                             std::to_string(groups.size()) +
                                 " groups; the message window has exactly two, cancel first");
        return;
    }
    // "a_cancel" is cut to "cancel". Without a '_', find gives npos, npos + 1 wraps to 0 and the
    // whole name is compared; CheckGroups reports such a name on its own.
    if (groups[0].substr(groups[0].find('_') + 1) != "cancel")
    {
        checks.mReport.Error(checks.mFile, checks.FirstLine("button/" + groups[0]),
                             "button/" + groups[0],
                             "the first group (in name order) is the cancel button");
    }
    // Asked of the second group only; for the cancel group no label is required.
    RequireLayer(checks.mLayout, checks.mReport, "button/" + groups[1] + "/label", true,
                 "the engine message box draws it");
}

void CheckSlider(LayoutChecks& checks, const std::string& bar, const std::string& thumb)
{
    const LayerEntry* barLayer = checks.mLayout.Find(bar);
    const LayerEntry* thumbLayer = checks.mLayout.Find(thumb);
    // A bar of 200 with a thumb of 20 leaves 178 and is good; a bar of 22 with the same thumb
    // leaves 0 and is reported. If one of the two layers is missing there is nothing to compare,
    // and the table's needs report it.
    if (barLayer != nullptr && thumbLayer != nullptr &&
        barLayer->mWidth - thumbLayer->mWidth - 2 <= 0)
    {
        checks.mReport.Error(checks.mFile, barLayer->mLine, bar,
                             "the bar is not wider than its thumb + 2: the slider value divides "
                             "by zero");
    }
}

void CheckMainMenu(LayoutChecks& checks)
{
    // Deep listing, since the layers of a group lie one folder below button/.
    for (const std::string& name : checks.mLayout.ListLayers("button", true))
    {
        const LayerEntry* layer = checks.mLayout.Find(name);
        // 7 is the length of "button/", so a slash found from there marks a layer inside a group;
        // skins directly in button/ are passed over. The bottom edge counts: y 700 with height 21
        // ends at 721 and passes, with height 22 it ends at 722 and is reported.
        if (name.find('/', 7) != std::string::npos && layer != nullptr &&
            layer->mY + layer->mHeight > 721)
        {
            checks.mReport.Error(checks.mFile, layer->mLine, name,
                                 "a button reaches into the bottom strip (y 721 and below), "
                                 "where every release means \"profile\"");
        }
    }
}

// Rules that hold for one screen and do not fit the table. The branch is chosen by comparing the
// folder name, so a folder renamed in Specs must be renamed here too, or its rules silently stop
// running.
void CheckSpecial(DataSet& data, LayoutChecks& checks, const std::string& folder)
{
    if (folder == "ostrel/ui")
    {
        CheckHud(checks);
    }
    else if (folder == "ostrel/data/mm")
    {
        // Asks for the groups again instead of taking them from Run. The order of the list
        // matters, as the first one is expected to be cancel.
        CheckMessageBox(checks, checks.mLayout.ListFolders("button"));
    }
    else if (folder == "ostrel/options")
    {
        // Sound and music are tested apart, so a fault in one slider does not hide a fault in the
        // other.
        CheckSlider(checks, "main_options/sound/sound_bar", "main_options/sound/sound_begunok");
        CheckSlider(checks, "main_options/music/music_bar", "main_options/music/music_begunok");
    }
    else if (folder == "ostrel/main_menu")
    {
        CheckMainMenu(checks);
    }
    else if (folder == "ostrel/ui_levelresult")
    {
        // Either layer will do, which a row of needs cannot say, so the pair is handled here.
        if (checks.mLayout.Find("button/done") == nullptr &&
            checks.mLayout.Find("button/close") == nullptr)
        {
            checks.mReport.Error(checks.mFile, 0, "button/done",
                                 "missing layer (or button/close): the result window's done "
                                 "button");
        }
        else
        {
            // Existence is settled at this point; the call is made for the picture. If both layers
            // exist, button/done is the one tested.
            RequireLayer(checks.mLayout, checks.mReport,
                         checks.mLayout.Find("button/done") != nullptr ? "button/done"
                                                                       : "button/close",
                         true);
        }
    }
    else if (folder == "ostrel/level_select")
    {
        checks.CheckMost("plate", 120, 120, "level plates stand 130 apart");
        checks.CheckMost("tabs", 180, 100000, "tabs stand 190 apart and grow to 1.2");
    }
    else if (folder == "ostrel/episode_select")
    {
        const int episodes = data.GetSetup().EpisodeCount();
        // The plates count from 1 and the episodes from 0: plates/chapter_01 belongs to episode 0,
        // hence the n - 1 in the message.
        for (int n = 1; n <= episodes; ++n)
        {
            RequireLayer(checks.mLayout, checks.mReport, "plates/chapter_0" + std::to_string(n),
                         true, "the plate of episode " + std::to_string(n - 1));
        }
        // Goes over the plates that exist, not over the episodes, so a chapter plate beyond the
        // episode count is measured too. The prefix leaves out plates/lock and plates/new.
        for (const std::string& name : checks.mLayout.ListLayers("plates", false))
        {
            if (StartsWith(name, "plates/chapter_"))
            {
                checks.CheckOne(name, 320, 360, "chapter plates stand 320 apart");
            }
        }
    }
    else if (folder == "ostrel/shop")
    {
        // Just the height is limited, because the shop's plates are stacked with a fixed step; a
        // plate of exactly 99 fits.
        checks.CheckOne("item_plate/Layer_1", 100000, 99, "shop plates stand 99 apart");
        checks.CheckMost("tabs", 180, 100000, "tabs stand 190 apart and grow to 1.2");
    }
}

} // namespace

void CheckLayouts(DataSet& data, Report& report)
{
    // Counting goes by kLayouts, a list of its own, and includes folders that are found but not
    // readable; the checks below go by Specs.
    for (const char* folder : kLayouts)
    {
        LayerFolder* layout = data.GetLayerFolder(folder);
        report.GetCounts().mLayouts += layout != nullptr ? 1 : 0;
    }
    for (const LayoutSpec& spec : Specs())
    {
        LayerFolder* layout = data.GetLayerFolder(spec.mFolder);
        // Passed over without a message: this function does not judge whether a folder exists or
        // why its index could not be read.
        if (layout == nullptr || !layout->IsReadable())
        {
            continue;
        }
        LayoutChecks checks(data, report, *layout);
        checks.Run(spec);
        checks.CheckAnchors();
        CheckSpecial(data, checks, spec.mFolder);
    }
}

// Gives the needs of one layout as pairs of name and picture flag, in table order. An unknown
// layout yields an empty list. Layers that CheckGroups or CheckSpecial ask for, such as
// button/done or the chapter plates, are not among them.
std::vector<std::pair<std::string, bool>> RequiredLayers(const std::string& layout)
{
    std::vector<std::pair<std::string, bool>> layers;
    for (const LayoutSpec& spec : Specs())
    {
        if (layout == spec.mFolder)
        {
            for (const Need& need : spec.mNeeds)
            {
                layers.emplace_back(need.mName, need.mPicture);
            }
        }
    }
    return layers;
}

} // namespace datacheck
