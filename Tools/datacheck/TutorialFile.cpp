/*
 * Reads the tutorial XML into plain structs that outlive the parsed document. ReadTutorial parses
 * the bytes and checks the root, then hands each "step" child to ReadStep, which uses ReadCommands
 * for its two command lists. Missing parts do not stop the reading: they leave defaults, and line
 * numbers are kept beside the values. Just a parse or root failure ends it early, with the reason
 * in mProblems.
 */
#include "Tools/datacheck/TutorialFile.h"

#include "Tools/datacheck/Xml.h"

namespace datacheck
{

namespace
{

using tinyxml2::XMLElement;

// A null list, from a step without that element, gives no commands. The value stays optional, so a
// missing one differs from an empty one.
std::vector<TutorialCommand> ReadCommands(const XMLElement* list)
{
    std::vector<TutorialCommand> commands;
    for (const XMLElement* cmd = list != nullptr ? list->FirstChildElement("cmd") : nullptr;
         cmd != nullptr; cmd = cmd->NextSiblingElement("cmd"))
    {
        commands.push_back(TutorialCommand{cmd->GetLineNum(), Attribute(cmd, "param").value_or(""),
                                           Attribute(cmd, "value")});
    }
    return commands;
}

TutorialStep ReadStep(const XMLElement* element)
{
    TutorialStep step;
    step.mLine = element->GetLineNum();
    step.mId = Attribute(element, "id");
    step.mIdValue = IntAttribute(element, "id");
    step.mActivate = Attribute(element, "activate").value_or("");
    step.mComplete = Attribute(element, "complete").value_or("");
    if (const XMLElement* condition = element->FirstChildElement("condition"))
    {
        step.mConditionLine = condition->GetLineNum();
        // Kept apart from mShop because a missing shop also reads as 0.
        step.mHasShop = Attribute(condition, "shop").has_value();
        step.mShop = IntAttribute(condition, "shop");
        step.mLevel = IntAttribute(condition, "level");
        step.mEpisode = IntAttribute(condition, "episode");
    }
    // Just the first "show" is read, as with "condition" above; its "text" children are taken in
    // file order.
    if (const XMLElement* show = element->FirstChildElement("show"))
    {
        step.mShowLine = show->GetLineNum();
        step.mFolder = Attribute(show, "folder").value_or("");
        for (const XMLElement* text = show->FirstChildElement("text"); text != nullptr;
             text = text->NextSiblingElement("text"))
        {
            step.mTexts.push_back(TutorialText{text->GetLineNum(),
                                               Attribute(text, "place").value_or(""),
                                               Attribute(text, "string").value_or("")});
        }
    }
    step.mCommands = ReadCommands(element->FirstChildElement("cmds"));
    step.mOnComplete = ReadCommands(element->FirstChildElement("onComplete"));
    return step;
}

} // namespace

TutorialFile ReadTutorial(const std::optional<std::string>& bytes)
{
    TutorialFile tutorial;
    if (!bytes)
    {
        return tutorial;
    }
    tutorial.mFound = true;
    tutorial.mReadable = true;
    // Owns the elements that root and step point to, so it must live until the loop ends.
    tinyxml2::XMLDocument document;
    const XMLElement* root = ParseXml(document, kTutorialFile, *bytes, "tutorial",
                                      tutorial.mProblems);
    if (root == nullptr)
    {
        // The file exists but gave no usable root: mFound stays true and mSteps stays empty.
        tutorial.mReadable = false;
        return tutorial;
    }
    for (const XMLElement* step = root->FirstChildElement("step"); step != nullptr;
         step = step->NextSiblingElement("step"))
    {
        tutorial.mSteps.push_back(ReadStep(step));
    }
    return tutorial;
}

} // namespace datacheck
