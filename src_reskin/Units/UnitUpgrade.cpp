/*
 * Reads the per-level data of a unit type from XML. sLevelValues::loadValues takes the attributes
 * that an upgrade level and a feature step share, then the ResUp and ResClick resource blocks and
 * the Plan. cUnitUpgrade::loadXML runs it first and then adds movement and timing attributes,
 * three more resource blocks and the district weights. sFeature::isAvailable opens a step by
 * comparing its plan level with the profile's MaxLaunchedLvl.
 */
#include "UnitUpgrade.h"
#include "vrxCallStack.h"
#include "vrxProfile.h"
#include "vrxXml.h"

namespace
{
    // A resource block is read when its child element exists.
    void readBlock(vrx::iXml* xml, const vrx::String& tag, const vrx::String& where, cGameResources& block)
    {
        vrx::iXml* child = nullptr;
        if (xml->getChild(tag, child))
            block.loadXML(child, where + ", " + tag);
    }

    void readPlan(vrx::iXml* xml, sPlanInfo& plan)
    {
        vrx::iXml* child = nullptr;
        // A level or step with no Plan child keeps its default plan, whose Level of 0 leaves it
        // open.
        if (xml->getChild("Plan", child))
            plan.loadXML(child);
    }
}

void sPlanInfo::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    // Name and Descr are Unicode text written as UTF-8.
    const vrx::String& name = xml_doc->getAttribute("Name");
    // An empty attribute leaves the text as it was rather than clearing it.
    if (!name.empty())
        Name = vrx::UTFString(name);
    const vrx::String& descr = xml_doc->getAttribute("Descr");
    if (!descr.empty())
        Descr = vrx::UTFString(descr);
    vrx::parseValue(Price, xml_doc->getAttribute("Price"));
    vrx::parseValue(Level, xml_doc->getAttribute("Level"));
    VRX_CATCH("void sPlanInfo::loadXML(iXml* xml_doc)")
}

void sLevelValues::loadValues(vrx::iXml* xml_doc, const vrx::String& where)
{
    VRX_TRY
    using vrx::parseValue;
    parseValue(UpgradeTime, xml_doc->getAttribute("UpgradeTime"));
    parseValue(RentValue, xml_doc->getAttribute("RentValue"));
    parseValue(PowerConsumption, xml_doc->getAttribute("PowerConsumption"));
    parseValue(PowerSupply, xml_doc->getAttribute("PowerSupply"));
    parseValue(EcoParam, xml_doc->getAttribute("EcoParam"));
    parseValue(MatsValue, xml_doc->getAttribute("MatsValue"));
    parseValue(PplValue, xml_doc->getAttribute("PplValue"));
    parseValue(RentBonus, xml_doc->getAttribute("RentBonus"));
    parseValue(PplBonus, xml_doc->getAttribute("PplBonus"));
    parseValue(PplMax, xml_doc->getAttribute("PplMax"));
    parseValue(EcoBonus, xml_doc->getAttribute("EcoBonus"));
    parseValue(EcoEffect, xml_doc->getAttribute("EcoEffect"));
    parseValue(BankBonus, xml_doc->getAttribute("BankBonus"));
    parseValue(MatsBonus, xml_doc->getAttribute("MatsBonus"));
    parseValue(EcoSideEffect, xml_doc->getAttribute("EcoSideEffect"));
    parseValue(EcoSellBuyBonus, xml_doc->getAttribute("EcoSellBuyBonus"));
    parseValue(PplSideEffect, xml_doc->getAttribute("PplSideEffect"));
    parseValue(EcoMult, xml_doc->getAttribute("EcoMult"));
    parseValue(PowerMult, xml_doc->getAttribute("PowerMult"));
    readBlock(xml_doc, "ResUp", where, ResUp);
    readBlock(xml_doc, "ResClick", where, ResClick);
    readPlan(xml_doc, Plan);
    VRX_CATCH("void sLevelValues::loadValues(iXml* xml_doc)")
}

vrx::Bool sFeature::isAvailable() const
{
    VRX_TRY
    const vrx::Int required = Plan.Level;
    // E.g. a Level of 3 is closed while MaxLaunchedLvl is 2, and opens once it is 3 or more.
    if (required <= 0)
        return true;
    return vrx::cProfile::getIntProperty("MaxLaunchedLvl") >= required;
    VRX_CATCH("Bool sFeature::isAvailable()")
}

void cUnitUpgrade::loadXML(vrx::iXml* up_xml, const vrx::String& where)
{
    VRX_TRY
    loadValues(up_xml, where);
    vrx::parseValue(MoveSpeed, up_xml->getAttribute("MoveSpeed"));
    vrx::parseValue(Acceleration, up_xml->getAttribute("Acceleration"));
    vrx::parseValue(Offset, up_xml->getAttribute("Offset"));
    vrx::parseValue(ProduceTime, up_xml->getAttribute("ProduceTime"));
    vrx::parseValue(RepairTime, up_xml->getAttribute("RepairTime"));
    readBlock(up_xml, "ResIn", where, ResIn);
    readBlock(up_xml, "ResOut", where, ResOut);
    readBlock(up_xml, "ResRep", where, ResRep);
    // The weights are rebuilt on each load. A child that cannot be read is skipped, so every
    // weight after it moves up one index.
    Districts.clear();
    vrx::iXml* districts = nullptr;
    if (up_xml->getChild("Districts", districts))
    {
        for (vrx::UInt i = 0; i < districts->getChildrenCount(); ++i)
        {
            vrx::iXml* child = nullptr;
            if (!districts->getChildAt(i, child, nullptr))
                continue;
            vrx::Int weight = 0;
            Districts.push_back(vrx::parseValue(weight, child->getAttribute("w")));
        }
    }
    VRX_CATCH("void cUnitUpgrade::loadXML(iXml* up_xml)")
}
