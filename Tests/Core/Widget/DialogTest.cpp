/*
 * Checks how a dialog and its show and hide effects live inside the frame manager: when the dialog
 * counts as shown, when it leaves the stack and what is destroyed at which step. Dialogs and
 * effects append short words to a log, so one comparison covers both what happened and in which
 * order. Effects are either handed to a dialog directly or made by the effects manager from an XML
 * configuration that ties dialog names to effect descriptions. That manager is a singleton, so the
 * fixture destroys it after each test.
 */
#include "Core/Widget/Dialog.h"
#include "Core/Base/Singletone.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/FrameManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

class LoggingDialog : public widget::Dialog
{
public:
    // The flag lets a test see that the destructor ran without touching the dead object; null
    // means nobody is watching.
    LoggingDialog(Log* log, bool* deleted = nullptr) : mLog(log), mDeleted(deleted) {}
    ~LoggingDialog() override
    {
        if (mDeleted != nullptr)
        {
            *mDeleted = true;
        }
    }
    PvResultEnum OnShown() override
    {
        mLog->push_back("shown");
        return PV_OK;
    }

    Log* mLog;
    bool* mDeleted;
};

// Effects that end only when the test says so.
class ManualEffects : public widget::DialogEffects
{
public:
    ManualEffects(Log* log, bool* deleted = nullptr)
        : widget::DialogEffects(true, false, true), mLog(log), mDeleted(deleted)
    {
    }
    ~ManualEffects() override
    {
        if (mDeleted != nullptr)
        {
            *mDeleted = true;
        }
    }
    PvResultEnum Show() override
    {
        mLog->push_back("effects:show");
        return PV_OK;
    }
    PvResultEnum Hide() override
    {
        mLog->push_back("effects:hide");
        return PV_OK;
    }
    void Stop() override
    {
        // Logged before the base class acts, so the entry is there whatever the base does with the
        // dialog link.
        mLog->push_back("effects:stop");
        widget::DialogEffects::Stop();
    }
    // The hide effect has played to its end.
    PvResultEnum EndHide()
    {
        // Finish comes first, so the effect has already ended when the dialog closes. mDialog must
        // point to a dialog by then.
        Finish();
        return mDialog->Close();
    }

    Log* mLog;
    bool* mDeleted;
};

// Effect data as a configuration would describe it: makes ManualEffects.
class ManualData : public widget::DialogEffectsData
{
public:
    PvResultEnum Load(const tinyxml2::XMLElement* element) override
    {
        // The attribute "broken" gives a configuration a way to make loading fail on purpose; its
        // value doesn't matter.
        return element->Attribute("broken") != nullptr ? PV_FAIL : PV_OK;
    }
    PvResultEnum CreateEffects(widget::Dialog* dialog, widget::DialogEffects** effects) override
    {
        // The effects manager creates these objects, so a test can't pass in its own log. They
        // share the static one instead, and TearDown empties it between tests.
        auto* made = new ManualEffects(&sLog);
        made->SetDialog(dialog);
        *effects = made;
        return PV_OK;
    }
    static inline Log sLog;
};

class DialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Runs after the locals of the test are gone but before the fixture's members are, so
        // mManager outlives the singletons.
        base::SingletoneBase::DestroyAll();
        ManualData::sLog.clear();
    }

    PvResultEnum LoadConfig(const char* xml)
    {
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.Parse(xml), tinyxml2::XML_SUCCESS);
        auto* manager = widget::DialogEffectsManager::Instance();
        // The result is ignored here. A second call within one test finds the name taken unless
        // the singletons were destroyed in between.
        manager->RegisterDataCreator<ManualData>("Manual");
        // The document dies on return, while dialogs enter the stack later, so the lookup by name
        // can't rely on the XML elements.
        return manager->Load(document.FirstChildElement("DialogEffects"));
    }

    Log mLog;
    widget::FrameManager mManager;
};

} // namespace

TEST_F(DialogTest, WithoutEffectsItShowsAtOnceAndHideDeletesAtTheNextUpdate)
{
    bool deleted = false;
    auto* dialog = new LoggingDialog(&mLog, &deleted);
    dialog->SetName("unlisted");
    EXPECT_EQ(mManager.AddModalFrame(dialog, false), PV_OK);
    EXPECT_EQ(mLog, (Log{"shown"}));

    // True asks for deletion, which waits for the next Update. Until then the pointer stays valid
    // and the dialog is still in the stack.
    EXPECT_EQ(dialog->Hide(true), PV_OK);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(mManager.IsInStack(dialog));
    EXPECT_EQ(mManager.Update(0.1f), PV_OK);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mManager.GetFrames().empty());
    EXPECT_EQ(mManager.GetActiveFrame(), nullptr);
}

TEST_F(DialogTest, EffectsRunAsTasksOfTheManager)
{
    LoggingDialog dialog(&mLog);
    bool effectsDeleted = false;
    auto* effects = new ManualEffects(&mLog, &effectsDeleted);
    mManager.AddModalFrame(&dialog, false); // no name: shown at once
    mLog.clear();

    EXPECT_EQ(dialog.SetEffects(effects), PV_OK);
    EXPECT_EQ(dialog.GetEffects(), effects);
    EXPECT_EQ(mManager.Process(0.1f), PV_OK);
    EXPECT_EQ(mManager.GetChildren().size(), 1u);

    // The dialog is a local variable, so it must leave the stack without being deleted.
    EXPECT_EQ(dialog.Hide(false), PV_OK);
    EXPECT_EQ(mLog, (Log{"effects:show", "effects:hide"}));
    EXPECT_TRUE(mManager.IsInStack(&dialog)); // the hide effect is still playing
    effects->SetDialog(&dialog);
    EXPECT_EQ(effects->EndHide(), PV_OK);
    // One tick both takes the closed dialog out and destroys the finished effects. From here on
    // the effects pointer is dangling and just the flag may be read.
    EXPECT_EQ(mManager.Process(0.1f), PV_OK);
    EXPECT_FALSE(mManager.IsInStack(&dialog));
    EXPECT_TRUE(effectsDeleted); // finished tasks are dropped by the manager
    EXPECT_EQ(dialog.GetEffects(), nullptr);
}

TEST_F(DialogTest, DestroyedDialogStopsItsEffects)
{
    bool effectsDeleted = false;
    auto* dialog = new LoggingDialog(&mLog);
    auto* effects = new ManualEffects(&mLog, &effectsDeleted);
    mManager.AddModalFrame(dialog, false);
    dialog->SetEffects(effects);
    mLog.clear();
    // Deleting the dialog stops the effects and clears their link to it, but the effects object
    // lives on as a task until the next Process, so it can still be asked for its dialog.
    delete dialog;
    EXPECT_EQ(mLog, (Log{"effects:stop"}));
    EXPECT_EQ(effects->GetDialog(), nullptr);
    EXPECT_FALSE(mManager.IsInStack(dialog));
    EXPECT_EQ(mManager.Process(0.1f), PV_OK);
    EXPECT_TRUE(effectsDeleted);
}

TEST_F(DialogTest, ConfiguredNameGetsItsEffectsWhenItEntersTheStack)
{
    // The name "missing" has no entry under Data, yet the configuration loads; the gap shows only
    // when the dialog named ghost is added.
    ASSERT_EQ(LoadConfig("<DialogEffects><Data><Manual name='slide'/></Data>"
                         "<Dialogs><options effects='slide'/><ghost effects='missing'/></Dialogs>"
                         "</DialogEffects>"),
              PV_OK);
    LoggingDialog options(&mLog);
    // The name must be set before the dialog is added, because entering the stack is what looks up
    // the effects.
    options.SetName("options");
    mManager.AddModalFrame(&options, false);
    ASSERT_NE(options.GetEffects(), nullptr);
    EXPECT_EQ(ManualData::sLog, (Log{"effects:show"}));
    EXPECT_TRUE(mLog.empty()); // shown only when the effect ends

    // An effect name without a description: shown at once, without effects.
    LoggingDialog ghost(&mLog);
    ghost.SetName("ghost");
    EXPECT_EQ(mManager.AddModalFrame(&ghost, false), PV_OK);
    EXPECT_EQ(ghost.GetEffects(), nullptr);
    EXPECT_EQ(mLog, (Log{"shown"}));

    // Leaving the stack stops the effects.
    mManager.RemoveFrame(&options, false, false);
    EXPECT_EQ(options.GetEffects(), nullptr);
    EXPECT_EQ(ManualData::sLog, (Log{"effects:show", "effects:stop"}));
}

TEST_F(DialogTest, MalformedConfigurationFails)
{
    // In order: an unregistered type, a description without a name, one that refuses to load, a
    // name described twice, a dialog without an effects attribute and a dialog listed twice.
    const char* cases[] = {
        "<DialogEffects><Data><Unknown name='a'/></Data></DialogEffects>",
        "<DialogEffects><Data><Manual/></Data></DialogEffects>",
        "<DialogEffects><Data><Manual name='a' broken='1'/></Data></DialogEffects>",
        "<DialogEffects><Data><Manual name='a'/><Manual name='a'/></Data></DialogEffects>",
        "<DialogEffects><Dialogs><options/></Dialogs></DialogEffects>",
        "<DialogEffects><Dialogs><x effects='a'/><x effects='b'/></Dialogs></DialogEffects>",
    };
    for (const char* xml : cases)
    {
        EXPECT_EQ(LoadConfig(xml), PV_FAIL) << xml;
        // A fresh manager for each case. Otherwise the name 'a' left by an earlier case could make
        // a later one fail as a duplicate, for the wrong reason.
        base::SingletoneBase::DestroyAll();
    }
    EXPECT_EQ(LoadConfig("<DialogEffects/>"), PV_OK);
    // LoadConfig has just registered this name, so registering it again is refused.
    EXPECT_EQ(widget::DialogEffectsManager::Instance()->RegisterDataCreator<ManualData>("Manual"),
              PV_FAIL);
}
