/*
 * Reads the upgrades XML into structs that no longer depend on the parsed document. ReadUpgrades
 * checks the root and passes each listed element to ReadUpgrade, which reads the targets itself
 * and calls ReadStep for the steps. Ids, sections and costs are kept as optional text, so that a
 * missing attribute can be told from an empty one.
 */
#include "Tools/datacheck/UpgradesFile.h"

#include "Tools/datacheck/Xml.h"

namespace datacheck
{

namespace
{

using tinyxml2::XMLElement;

UpgradeStep ReadStep(const XMLElement* element)
{
    UpgradeStep step;
    step.mLine = element->GetLineNum();
    step.mCostR = Attribute(element, "cost_r");
    // Children accepts null, so a step without "attributes" just gets an empty list.
    for (const XMLElement* attribute : Children(element->FirstChildElement("attributes")))
    {
        step.mAttributes.push_back(UpgradeAttribute{attribute->GetLineNum(),
                                                    Attribute(attribute, "name"),
                                                    Attribute(attribute, "value")});
    }
    return step;
}

Upgrade ReadUpgrade(const XMLElement* element)
{
    Upgrade upgrade;
    upgrade.mLine = element->GetLineNum();
    // FromFirst also returns later siblings with other names, so the real element name is kept.
    upgrade.mElement = element->Name();
    upgrade.mId = Attribute(element, "id");
    upgrade.mIdValue = IntAttribute(element, "id");
    upgrade.mSection = Attribute(element, "section");
    upgrade.mSectionValue = IntAttribute(element, "section");
    upgrade.mIcon = Attribute(element, "icon").value_or("");
    const XMLElement* targets = element->FirstChildElement("targets");
    // Tells a missing "targets" element from one without targets, since mTargets is empty for
    // both.
    upgrade.mHasTargets = targets != nullptr;
    for (const XMLElement* target : FromFirst(targets, "target"))
    {
        upgrade.mTargets.push_back(UpgradeTarget{target->GetLineNum(), Attribute(target, "id"),
                                                 IntAttribute(target, "id")});
    }
    for (const XMLElement* step : FromFirst(element->FirstChildElement("steps"), "step"))
    {
        upgrade.mSteps.push_back(ReadStep(step));
    }
    return upgrade;
}

} // namespace

UpgradesFile ReadUpgrades(const std::optional<std::string>& bytes)
{
    UpgradesFile upgrades;
    if (!bytes)
    {
        return upgrades;
    }
    upgrades.mFound = true;
    tinyxml2::XMLDocument document;
    const XMLElement* root = ParseXml(document, kUpgradesFile, *bytes, "upgrades",
                                      upgrades.mProblems);
    if (root == nullptr)
    {
        return upgrades;
    }
    // Set once the root has been accepted; before that mFound alone is true and mProblems holds
    // the reason.
    upgrades.mReadable = true;
    for (const XMLElement* element : FromFirst(root, "upgrade"))
    {
        upgrades.mUpgrades.push_back(ReadUpgrade(element));
    }
    return upgrades;
}

} // namespace datacheck
