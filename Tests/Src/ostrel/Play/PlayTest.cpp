/*
 * Drives the running game through the steps a play-through is made of: past the logo pages,
 * through the menus into a level, building towers and playing to the result. A step gives input
 * through the player and then waits for the screen, window or menu that the input should bring up,
 * so each one relies on the screen the previous step left. Fatal assertions return only from the
 * function they stand in, so calls to other steps are wrapped to stop the caller too. The stored
 * gems and stars are read from the saved profiles instead, as XML.
 */
#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Platform/Win32/VirtualKeys.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

#include <tinyxml2.h>

namespace play
{

// The limit counts game time, so a longer frame time shortens the real wait but not the number of
// simulated seconds.
void PlayTest::expectScreen(int state, float limitSeconds, const char* step)
{
    ASSERT_TRUE(player().waitFor([&] { return player().screen() == state; }, limitSeconds))
        << step << ": the screen state is not " << state << "; " << player().describe();
    player().seconds(0.5f); // the window that came with it opens
}

void PlayTest::skipLogoPages()
{
    ASSERT_EQ(player().screen(), kStateSplash) << "the game starts with its logo pages";
    // Ten clicks bound the loop, so a page that ignores clicks ends in the failed wait below and
    // not in an endless test.
    for (int page = 0; page < 10 && player().screen() == kStateSplash; ++page)
    {
        player().click({512.0f, 384.0f, 0.0f});
        player().seconds(0.25f);
    }
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "after the logo pages"));
}

// An empty name expects a profile to exist already, so play leads straight to the episode select.
// Any other name expects the name entry in between.
void PlayTest::playFromMainMenu(const std::wstring& newProfileName)
{
    ASSERT_TRUE(player().pressButton(L"play")) << "main menu: " << player().describe();
    if (newProfileName.empty())
    {
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateEpisodeSelect, 2.0f, "main menu play"));
        return;
    }
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateNewProfile, 2.0f, "first start"));
    ASSERT_NO_FATAL_FAILURE(typeName(newProfileName));
    ASSERT_TRUE(player().pressButton(L"ok")) << "name entry: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateEpisodeSelect, 2.0f, "the name entry's ok"));
}

void PlayTest::typeName(const std::wstring& name)
{
    const auto* entry = dynamic_cast<const HUDModalInput*>(player().topWindow());
    ASSERT_NE(entry, nullptr) << "no name entry; " << player().describe();
    // The length is read once, before the first key, so a prefilled name of six characters gets
    // exactly six backspaces, and the loop ends even if a key deletes nothing.
    for (size_t shown = entry->getName().size(); shown > 0; --shown)
    {
        player().key(platform::vk::kBackspace);
    }
    player().type(name);
    EXPECT_EQ(entry->getName(), name) << "the name entry shows what was typed";
}

// Can start from the episode select or directly from the level select, which lets a test go on to
// another level without going back.
void PlayTest::startLevel(int level)
{
    if (player().screen() == kStateEpisodeSelect)
    {
        ASSERT_TRUE(player().pressButton(L"play")) << "episode select: " << player().describe();
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the episode's play"));
    }
    const std::optional<math::Point3> plate = player().levelPlate(level);
    ASSERT_TRUE(plate) << "level select: no plate of level " << level;
    player().click(*plate);
    ASSERT_NO_FATAL_FAILURE(enterLevel("the level's plate"));
}

void PlayTest::enterLevel(const char* step)
{
    // Unlock messages may come before play, so either state ends this wait.
    ASSERT_TRUE(player().waitFor(
        [&]
        { return player().screen() == kStateUnlockMessage || player().screen() == kStatePlaying; },
        10.0f))
        << step << ": the level does not start; " << player().describe();
    // Each pass confirms one message; with none waiting, the loop is skipped.
    for (int message = 0; message < 10 && player().screen() == kStateUnlockMessage; ++message)
    {
        player().seconds(1.0f); // the message opens
        ASSERT_TRUE(player().pressButton(L"ok")) << "unlock message: " << player().describe();
    }
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStatePlaying, 2.0f, step));
}

// The menu has to be fully open, not merely present, before the item's place is asked for and
// clicked. The map's menu is fetched anew on each check, so no pointer is kept from one frame to
// the next.
void PlayTest::pressMenuItem(int id, const char* what)
{
    ASSERT_TRUE(player().waitFor(
        [&]
        {
            const TowerContextMenu* menu = player().map().mContextMenu.get();
            return menu != nullptr && menu->mActive && menu->mState == TowerContextMenu::kOpen;
        },
        1.0f))
        << what << ": no radial menu opens; " << player().describe();
    const std::optional<math::Point3> item = player().menuItem(id);
    ASSERT_TRUE(item) << what << ": the radial menu has no item " << id;
    player().click(*item);
}

void PlayTest::buildTower(int spot)
{
    const std::optional<math::Point3> place = player().spot(spot);
    ASSERT_TRUE(place) << "the level has no spot #" << spot;
    player().click(*place);
    // Taken after the spot is clicked but before an item is chosen, so a drop shows that the item
    // was paid for: 100 before and 30 after passes, an unchanged 100 fails.
    const int coins = player().coins();
    const std::string what = "spot #" + std::to_string(spot);
    ASSERT_NO_FATAL_FAILURE(pressMenuItem(-1, what.c_str()));
    ASSERT_LT(player().coins(), coins)
        << what << ": the menu's first tower is not built; " << player().describe();
}

void PlayTest::playOut(int outcome, const HUDLevelResultWindow** shown)
{
    if (player().map().mGameSpeed == 0.0f)
    {
        ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    }
    ASSERT_TRUE(player().pressButton(L"speed_btn")) << player().describe();
    EXPECT_EQ(player().litSpeedButton(), L"speed");
    EXPECT_EQ(player().map().mGameSpeed, 2.0f) << "the speed button";
    // Any state other than playing ends the wait, so an unexpected defeat is reported at once by
    // the next check, with the lives left, and does not use up the 400 seconds.
    ASSERT_TRUE(player().waitFor([&] { return player().screen() != kStatePlaying; }, 400.0f))
        << "the level does not end; " << player().describe();
    ASSERT_EQ(player().screen(), outcome) << "lives " << player().lives();
    const HUDLevelResultWindow* result = nullptr;
    ASSERT_TRUE(player().waitFor(
        [&]
        {
            result = dynamic_cast<const HUDLevelResultWindow*>(player().topWindow());
            return result != nullptr && result->mState == 5;
        },
        10.0f))
        << "the result window does not count up; " << player().describe();
    // Written only once every check has passed; after a failure the caller's pointer keeps its old
    // value. The window still belongs to the game.
    if (shown != nullptr)
    {
        *shown = result;
    }
}

void PlayTest::skipTutorial()
{
    ASSERT_TRUE(player().waitFor([&] { return player().skipButton().has_value(); }, 2.0f))
        << "no skip button; " << player().describe();
    player().click(*player().skipButton());
    ASSERT_TRUE(
        player().waitFor([&] { return player().board().getModalWindow() != nullptr; }, 2.0f))
        << "the skip asks nothing; " << player().describe();
    // Gives the question time to open before its button is looked up.
    player().seconds(0.5f);
    ASSERT_TRUE(player().pressButton(L"ok")) << "the skip question: " << player().describe();
    player().seconds(0.5f);
    ASSERT_FALSE(player().tutorial()->isVisible()) << "the tutorial still shows";
    ASSERT_EQ(player().board().getModalWindow(), nullptr) << "the question stays";
}

void PlayTest::openIngameMenu(const char* step)
{
    ASSERT_TRUE(player().pressButton(L"options_btn")) << step << ": " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateIngameMenu, 1.0f, step));
}

void PlayTest::leaveLevel(const wchar_t* button, int state, const char* step)
{
    ASSERT_NO_FATAL_FAILURE(openIngameMenu(step));
    ASSERT_TRUE(player().pressButton(button)) << step << ": " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(state, 2.0f, step));
}

// Expects a level just entered with its tutorial showing. The win rests on the first tower the
// menu offers at spots 0 and 3, so changes to the menu's order or the level's balance can break
// it.
void PlayTest::winFirstLevel()
{
    ASSERT_NO_FATAL_FAILURE(skipTutorial());
    ASSERT_NO_FATAL_FAILURE(buildTower(0));
    ASSERT_NO_FATAL_FAILURE(buildTower(3));
    ASSERT_NO_FATAL_FAILURE(playOut(kStateWon));
}

namespace
{

// The current profile's element of the stored profiles; null when none.
const tinyxml2::XMLElement* currentProfile(const tinyxml2::XMLDocument& document)
{
    // The root names the current profile, and the first child with that name is returned. The
    // element belongs to the document, so it must not be used after the document is gone.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    const char* current = root != nullptr ? root->Attribute("currentProfile") : nullptr;
    for (const tinyxml2::XMLElement* profile = root != nullptr ? root->FirstChildElement()
                                                               : nullptr;
         profile != nullptr && current != nullptr; profile = profile->NextSiblingElement())
    {
        const char* name = profile->Attribute("name");
        if (name != nullptr && std::string(name) == current)
        {
            return profile;
        }
    }
    return nullptr;
}

} // namespace

// Gives the amount as last saved, which can differ from the HUD's counter. Profiles not yet
// written parse to a document without a root, which ends in -1 like a missing element.
int PlayTest::storedGems()
{
    tinyxml2::XMLDocument document;
    const std::string text = player().profiles();
    document.Parse(text.c_str(), text.size());
    const tinyxml2::XMLElement* profile = currentProfile(document);
    const tinyxml2::XMLElement* gems =
        profile != nullptr ? profile->FirstChildElement("gems") : nullptr;
    return gems != nullptr ? gems->IntAttribute("amount", -1) : -1;
}

// -1 means the level has no record, while 0 means a record without stars.
int PlayTest::storedStars(int episode, int level)
{
    tinyxml2::XMLDocument document;
    const std::string text = player().profiles();
    document.Parse(text.c_str(), text.size());
    if (const tinyxml2::XMLElement* profile = currentProfile(document))
    {
        const tinyxml2::XMLElement* levels = profile->FirstChildElement("levels");
        for (const tinyxml2::XMLElement* record =
                 levels != nullptr ? levels->FirstChildElement("level") : nullptr;
             record != nullptr; record = record->NextSiblingElement("level"))
        {
            // Absent attributes read as 0, so a record without a mode counts as mode 0; records of
            // other modes are passed over.
            if (record->IntAttribute("episode", 0) == episode &&
                record->IntAttribute("n", 0) == level && record->IntAttribute("mode", 0) == 0)
            {
                return record->IntAttribute("stars", 0);
            }
        }
    }
    return -1;
}

} // namespace play
