/*
 * Plays the show and hide animations of dialogs inside a frame manager and checks the dialog's
 * position, the state of its effects and who is deleted when. Animations are written to a
 * temporary data folder, a small XML configuration ties them to dialog names, and Tick then moves
 * time by hand. The configuration has to be loaded before a dialog is added, because the dialog
 * gets its effects on entering the manager. Further tests cover unusable animations, malformed
 * entries, preloading, and the game's own configuration.
 */
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Animation/AnimData.h"
#include "Core/Layer/Layer.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/FrameManager.h"
#include "Tests/Core/Animation/FakeImageLoader.h"
#include "Tests/Core/File/DataFolderFixture.h"
#include "Tests/Helpers/AnimWriter.h"
#include "Tests/Helpers/MeshWriter.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using animation::AnimObject;
using test::AnimWriter;
using widget::DialogAnimEffects;

// A dialog that counts its OnShown calls and can make them fail. The optional flag reports its
// deletion, so a test never has to touch a dialog that may be gone; the flag itself must outlive
// the dialog.
class CountingDialog : public widget::Dialog
{
public:
    explicit CountingDialog(const std::string& name, bool* deleted = nullptr) : mDeleted(deleted)
    {
        SetName(name);
    }
    ~CountingDialog() override
    {
        if (mDeleted != nullptr)
        {
            *mDeleted = true;
        }
    }
    PvResultEnum OnShown() override
    {
        ++mShown;
        return mShownResult;
    }
    float X() const { return GetLayer()->mX; }
    // The cast relies on the effects in these tests being created from Anim entries. A null result
    // stays null, which the tests for dialogs without effects use.
    DialogAnimEffects* Effects() const { return static_cast<DialogAnimEffects*>(GetEffects()); }

    int mShown = 0;
    PvResultEnum mShownResult = PV_OK;
    bool* mDeleted;
};

// An animation whose objects move along x from `from` to `to` over its span,
// each showing the mesh "box/panel" when asked.
AnimWriter Slide(float from, float to, float end, int objects = 1, bool mesh = false)
{
    AnimWriter writer;
    writer.mEnd = end;
    for (int i = 0; i < objects; ++i)
    {
        AnimWriter::Object object = AnimWriter::Still("panel");
        // Each key starts with its value and its time: `from` at time 0 and `to` at `end`. The
        // tests below rely on even movement between them.
        object.mEnvelopes[AnimObject::kPositionX].mKeys = {{from, 0.0f, 3, {}}, {to, end, 3, {}}};
        if (mesh)
        {
            object.mLibrary = "box";
            object.mMesh = "panel";
        }
        writer.mObjects.push_back(object);
    }
    return writer;
}

// Dialogs enter a frame manager whose tasks run the effects; the
// animations live in a temporary data folder.
class DialogAnimEffectsTest : public test::DataFolderTest
{
protected:
    // The show runs from -100 to 0 in 0.5 s and the hide from 10 to 110 in 0.25 s. All four
    // positions differ, so the dialog's x alone tells which animation is at its start or its end.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // As in the application, the resource manager exists before the
        // effects manager; it must still outlive it.
        resource::ResourceManager::Instance();
        widget::DialogEffectsManager::Instance()->SetImageLoader(&mLoader);
        mDir.WriteFile("dlg/show.anim", Slide(-100.0f, 0.0f, 0.5f).Build().Bytes());
        mDir.WriteFile("dlg/hide.anim", Slide(10.0f, 110.0f, 0.25f).Build().Bytes());
    }
    void TearDown() override
    {
        // The frame manager is emptied and destroyed while what DataFolderTest set up is still in
        // place. As a member it would otherwise last until after TearDown.
        mManager->RemoveAllFrames(true, false);
        mManager.reset();
        DataFolderTest::TearDown();
    }

    // Wraps the two parts in the XML that Load expects: the effects themselves, and the dialogs
    // that use them. The result is returned unchecked, since some tests want it to be PV_FAIL.
    PvResultEnum LoadConfig(const std::string& data, const std::string& dialogs = "")
    {
        const std::string xml = "<DialogEffects><Data>" + data + "</Data><Dialogs>" + dialogs +
                                "</Dialogs></DialogEffects>";
        tinyxml2::XMLDocument document;
        // Tells a mistake in the test's own XML apart from a configuration that Load refuses.
        EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        return widget::DialogEffectsManager::Instance()->Load(document.FirstChildElement());
    }
    // The slide effect, used by the dialog "options".
    void LoadSlide()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on without the effect.
        ASSERT_EQ(LoadConfig("<Anim name='slide' show_anim_data='dlg/show.anim' "
                             "hide_anim_data='dlg/hide.anim'/>",
                             "<options effects='slide'/>"),
                  PV_OK);
    }
    // The dialog is made with new. Hide(true) has the manager delete it on closing; after
    // Hide(false) it is still there, and the test has to delete it once it has left the stack.
    CountingDialog* AddDialog(const std::string& name, bool* deleted = nullptr)
    {
        auto* dialog = new CountingDialog(name, deleted);
        EXPECT_EQ(mManager->AddModalFrame(dialog, false), PV_OK);
        return dialog;
    }
    // Passes on the result of Process, which is how a failure inside the effects becomes visible.
    PvResultEnum Tick(float dt) { return mManager->Process(dt); }

    // Declared before mManager, so it is destroyed after it.
    test::FakeImageLoader mLoader;
    std::unique_ptr<widget::FrameManager> mManager = std::make_unique<widget::FrameManager>();
};

TEST_F(DialogAnimEffectsTest, ShowPlaysToItsEndThenReportsShown)
{
    LoadSlide();
    CountingDialog* dialog = AddDialog("options");
    DialogAnimEffects* effects = dialog->Effects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShowing);
    EXPECT_EQ(dialog->X(), -100.0f); // the first pose at once
    // The effects do not let go of their dialog while the show is running.
    EXPECT_EQ(effects->SetDialog(nullptr), PV_FAIL);

    // A tick of zero length lets the effects join without using up any time, so the later ticks
    // add up exactly.
    EXPECT_EQ(Tick(0.0f), PV_OK); // the effects join the manager's tasks
    EXPECT_EQ(Tick(0.3f), PV_OK);
    // 0.3 s of 0.5 s is 60 percent of the way from -100 to 0, which is -40.
    EXPECT_FLOAT_EQ(dialog->X(), -40.0f);
    EXPECT_EQ(dialog->mShown, 0);
    EXPECT_EQ(Tick(0.3f), PV_OK);
    // The two ticks make 0.6 s, more than the 0.5 s of the animation; without the clamp x would
    // run past 0.
    EXPECT_FLOAT_EQ(dialog->X(), 0.0f); // clamped to the end time
    EXPECT_EQ(dialog->mShown, 1);
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShown);
    EXPECT_EQ(effects->GetLayerAnim(), nullptr);

    // One more tick shows that the end is reported once and not on each tick after it.
    EXPECT_EQ(Tick(0.3f), PV_OK);
    EXPECT_EQ(dialog->mShown, 1);
    EXPECT_EQ(dialog->GetEffects(), effects); // shown effects wait for the hide
}

TEST_F(DialogAnimEffectsTest, HideDuringTheShowPlaysWhenTheShowEndsThenCloses)
{
    LoadSlide();
    bool deleted = false;
    CountingDialog* dialog = AddDialog("options", &deleted);
    DialogAnimEffects* effects = dialog->Effects();
    // The show is not cut short; the request is only remembered until the show ends.
    EXPECT_EQ(dialog->Hide(true), PV_OK);
    EXPECT_TRUE(effects->IsHidePending());
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShowing);

    EXPECT_EQ(Tick(0.0f), PV_OK);
    // This one tick ends the show, calls OnShown and starts the hide, so x already stands at the
    // hide's first pose, 10, and not at the show's last, 0.
    EXPECT_EQ(Tick(0.5f), PV_OK);
    EXPECT_EQ(dialog->mShown, 1);
    EXPECT_FALSE(effects->IsHidePending());
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kHiding);
    EXPECT_EQ(dialog->X(), 10.0f);

    EXPECT_EQ(Tick(0.1f), PV_OK);
    // 0.1 s of 0.25 s is 40 percent of the way from 10 to 110, which is 50.
    EXPECT_FLOAT_EQ(dialog->X(), 50.0f);
    EXPECT_TRUE(mManager->IsInStack(dialog));
    // The total of 0.3 s passes the hide's 0.25 s. From here on neither `dialog` nor `effects` may
    // be used, so the checks look only at the flag and the manager.
    EXPECT_EQ(Tick(0.2f), PV_OK);
    // The hide's end closed the dialog; destroy-on-close deleted it.
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mManager->GetFrames().empty());
    EXPECT_TRUE(mManager->GetChildren().empty());
}

TEST_F(DialogAnimEffectsTest, RepeatedShowAndHideRestartTheAnimation)
{
    LoadSlide();
    CountingDialog* dialog = AddDialog("options");
    DialogAnimEffects* effects = dialog->Effects();
    EXPECT_EQ(Tick(0.0f), PV_OK);
    EXPECT_EQ(Tick(0.3f), PV_OK);
    // Called 0.3 s into the show, it goes back to the first pose and needs the full 0.5 s again.
    // The run that was cut off reports nothing, so OnShown is counted once.
    EXPECT_EQ(effects->Show(), PV_OK);
    EXPECT_EQ(dialog->X(), -100.0f);
    EXPECT_EQ(Tick(0.5f), PV_OK);
    EXPECT_EQ(dialog->mShown, 1);

    EXPECT_EQ(dialog->Hide(false), PV_OK);
    EXPECT_EQ(Tick(0.1f), PV_OK);
    // The second Hide also starts over: the 0.1 s already played is lost and the whole 0.25 s
    // follows.
    EXPECT_EQ(dialog->Hide(false), PV_OK);
    EXPECT_EQ(dialog->X(), 10.0f);
    EXPECT_EQ(Tick(0.25f), PV_OK);
    // The finished effects were dropped and deleted by the manager.
    EXPECT_EQ(dialog->GetEffects(), nullptr);
    EXPECT_TRUE(mManager->GetChildren().empty());
    EXPECT_FALSE(mManager->IsInStack(dialog));
    // Hide(false) took the dialog off the stack without deleting it, so the test does.
    delete dialog;
}

TEST_F(DialogAnimEffectsTest, FailingOnShownLeavesTheEffectsShown)
{
    LoadSlide();
    CountingDialog* dialog = AddDialog("options");
    dialog->mShownResult = PV_FAIL;
    EXPECT_EQ(Tick(0.0f), PV_OK);
    // The failing OnShown makes this tick fail, but the state has already moved on to shown. The
    // next tick succeeds and does not call OnShown again, and a hide can still start.
    EXPECT_EQ(Tick(0.5f), PV_FAIL);
    EXPECT_EQ(dialog->Effects()->GetState(), DialogAnimEffects::kShown);
    EXPECT_EQ(Tick(0.1f), PV_OK);
    EXPECT_EQ(dialog->mShown, 1);
    EXPECT_EQ(dialog->Hide(false), PV_OK);
    EXPECT_EQ(dialog->Effects()->GetState(), DialogAnimEffects::kHiding);
}

TEST_F(DialogAnimEffectsTest, UnusableAnimationShowsTheDialogWithoutEffects)
{
    // An animation has to hold exactly one object to move a dialog: none and two are both refused.
    mDir.WriteFile("dlg/none.anim", Slide(0.0f, 1.0f, 0.5f, 0).Build().Bytes());
    mDir.WriteFile("dlg/two.anim", Slide(0.0f, 1.0f, 0.5f, 2).Build().Bytes());
    // Load accepts all three entries, because without preload the animation files are not read
    // yet. The faults come to light only when a dialog enters.
    ASSERT_EQ(LoadConfig("<Anim name='none' show_anim_data='dlg/none.anim' "
                         "hide_anim_data='dlg/hide.anim'/>"
                         "<Anim name='two' show_anim_data='dlg/show.anim' "
                         "hide_anim_data='dlg/two.anim'/>"
                         "<Anim name='lost' show_anim_data='dlg/show.anim' "
                         "hide_anim_data='dlg/lost.anim'/>",
                         "<a effects='none'/><b effects='two'/><c effects='lost'/>"),
              PV_OK);
    for (const char* name : {"a", "b", "c"})
    {
        bool deleted = false;
        CountingDialog* dialog = AddDialog(name, &deleted);
        // For "b" and "c" only the hide animation is at fault, yet the dialog gets no show effect
        // either: both animations must be usable from the start.
        EXPECT_EQ(dialog->GetEffects(), nullptr) << name;
        // OnShown has come without any tick, since there is no animation to wait for.
        EXPECT_EQ(dialog->mShown, 1) << name;
        EXPECT_EQ(mManager->GetActiveFrame(), dialog) << name;
        EXPECT_TRUE(mManager->GetChildren().empty() && mManager->GetPending().empty()) << name;
        // Without effects the dialog closes at once.
        EXPECT_EQ(dialog->Hide(true), PV_OK);
        EXPECT_EQ(Tick(0.1f), PV_OK);
        EXPECT_TRUE(deleted) << name;
    }
}

TEST_F(DialogAnimEffectsTest, MalformedEntriesFail)
{
    // Each entry breaks one rule: no name, an unknown element, a missing show or hide animation, a
    // name used twice, a preloaded file that does not exist, or a path that leaves the data
    // folder. In the case with the repeated name no comma stands between the two strings, so they
    // join into one piece of XML.
    const char* cases[] = {
        "<Anim show_anim_data='dlg/show.anim' hide_anim_data='dlg/hide.anim'/>",
        "<Fade name='a' show_anim_data='dlg/show.anim' hide_anim_data='dlg/hide.anim'/>",
        "<Anim name='a' hide_anim_data='dlg/hide.anim'/>",
        "<Anim name='a' show_anim_data='dlg/show.anim'/>",
        "<Anim name='a' show_anim_data='dlg/show.anim' hide_anim_data='dlg/hide.anim'/>"
        "<Anim name='a' show_anim_data='dlg/show.anim' hide_anim_data='dlg/hide.anim'/>",
        "<Anim name='a' show_anim_data='dlg/lost.anim' hide_anim_data='dlg/hide.anim' preload=''/>",
        // Names outside the data folder, with or without preloading.
        "<Anim name='a' show_anim_data='/tmp/show.anim' hide_anim_data='dlg/hide.anim'/>",
        "<Anim name='a' show_anim_data='dlg/show.anim' hide_anim_data='../hide.anim'/>",
        "<Anim name='a' show_anim_data='dlg/../../show.anim' hide_anim_data='dlg/hide.anim'/>",
        "<Anim name='a' show_anim_data='dlg/show.anim' hide_anim_data='..\\..\\hide.anim'/>",
        "<Anim name='a' show_anim_data='C:/show.anim' hide_anim_data='dlg/hide.anim' preload=''/>",
    };
    for (const char* data : cases)
    {
        EXPECT_EQ(LoadConfig(data), PV_FAIL) << data;
        // Starts the next case with new managers, so nothing a refused entry left behind can
        // affect it. This also loses the data folder, which is why the root is set again.
        base::SingletoneBase::DestroyAll();
        ASSERT_EQ(Files().SetRoot(test::Wide(mDir.Folder())), PV_OK);
    }
}

TEST_F(DialogAnimEffectsTest, PreloadSharesOneLoadBetweenDialogs)
{
    test::MeshWriter library;
    // Three vertices and three indices make one triangle, just enough for a mesh with a texture of
    // its own.
    library.mVertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}};
    library.mIndices = {1, 2, 3};
    library.mMeshes = {{"panel", "panel.png", 0, 3, 0, 3, {}}};
    // The animations name the library "box", which is found as box.lib in their own folder; the
    // texture is looked for in the images folder beside it.
    mDir.WriteFile("pre/box.lib", library.Build().Bytes());
    mDir.WriteFile("pre/show.anim", Slide(-100.0f, 0.0f, 0.5f, 1, true).Build().Bytes());
    mDir.WriteFile("pre/hide.anim", Slide(10.0f, 110.0f, 0.25f, 1, true).Build().Bytes());
    // The attribute counts by being there, not by its value: even preload='no' loads the
    // animations at once.
    ASSERT_EQ(LoadConfig("<Anim name='pre' show_anim_data='pre/show.anim' "
                         "hide_anim_data='pre/hide.anim' preload='no'/>"
                         "<Anim name='slide' show_anim_data='dlg/show.anim' "
                         "hide_anim_data='dlg/hide.anim'/>",
                         "<a effects='pre'/><b effects='pre'/><c effects='slide'/>"),
              PV_OK);
    auto* resources = resource::ResourceManager::Instance();
    // Get alone never loads, so a loaded state here can only come from the preload.
    auto preShow = resources->Get<animation::AnimData>(L"pre/show.anim");
    auto preHide = resources->Get<animation::AnimData>(L"pre/hide.anim");
    EXPECT_TRUE(preShow->IsLoaded());
    EXPECT_TRUE(preHide->IsLoaded());
    // The mesh texture came through the effects manager's loader.
    EXPECT_EQ(mLoader.mLoaded, (std::vector<std::wstring>{L"pre/images/panel.png"}));
    auto show = resources->Get<animation::AnimData>(L"dlg/show.anim");
    EXPECT_FALSE(show->IsLoaded()); // without preload: loaded by the first dialog

    DialogAnimEffects* a = AddDialog("a")->Effects();
    DialogAnimEffects* b = AddDialog("b")->Effects();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetShowAnim().Get(), preShow.Get());
    EXPECT_EQ(b->GetShowAnim().Get(), preShow.Get());
    EXPECT_EQ(b->GetHideAnim().Get(), preHide.Get());
    EXPECT_EQ(preShow.GetCount(), 4); // the effect, two dialogs, this test
    // Adding two dialogs brought no further image load.
    EXPECT_EQ(mLoader.mLoaded.size(), 1u);

    DialogAnimEffects* c = AddDialog("c")->Effects();
    ASSERT_NE(c, nullptr);
    // `show` was taken while the resource was still unloaded; that it now reads as loaded proves
    // the dialog uses this same object and not a copy.
    EXPECT_TRUE(show->IsLoaded());
    EXPECT_EQ(c->GetShowAnim().Get(), show.Get());
}

// Checks that the game's real configuration file is accepted by Load, from the repository folder
// given in the environment.
TEST_F(DialogAnimEffectsTest, ShippedGameConfigurationLoads)
{
    const char* source = std::getenv("ZENTH_SOURCE_DIR");
    // Without this check a missing variable would build a string from a null pointer.
    ASSERT_NE(source, nullptr) << "run through ctest, which sets ZENTH_SOURCE_DIR";
    tinyxml2::XMLDocument document;
    const std::string path = std::string(source) + "/Data/data/game.xml";
    ASSERT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    const tinyxml2::XMLElement* game = document.FirstChildElement("Game");
    ASSERT_NE(game, nullptr);
    const tinyxml2::XMLElement* effects = game->FirstChildElement("DialogEffects");
    ASSERT_NE(effects, nullptr);
    // The data folder is still the temporary one, so the game's animation files are not there; an
    // entry with preload would fail here.
    EXPECT_EQ(widget::DialogEffectsManager::Instance()->Load(effects), PV_OK);
}

} // namespace
