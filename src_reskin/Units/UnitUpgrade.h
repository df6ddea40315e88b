// The levels of a unit type: its upgrade levels (cUnitUpgrade), the steps of its power and eco
// feature ladders (sFeature), and the plan that says from which level of the game a step is open
// (sPlanInfo). Each is read from one element of "Units/Units.xml" and never changes afterwards.
#pragma once

#include "GameResources.h"
#include "UnitsPrerequisites.h"

#include <vector>

namespace vrx
{
    class iXml;
}

struct sPlanInfo
{
    vrx::UTFString Name;
    vrx::UTFString Descr;
    vrx::Int Price = 0;
    // The level the player must have reached ("MaxLaunchedLvl") before the step is open; 0 or less
    // means always open.
    vrx::Int Level = 0;

    void loadXML(vrx::iXml* xml_doc);
};

// The values an upgrade level and a feature step both carry: its time, rent, power, ecology and
// people numbers, bonuses, multipliers and side effects, its plan, and what it costs.
struct sLevelValues
{
    vrx::Float UpgradeTime = 0.0f;
    vrx::Int RentValue = 0;
    vrx::Int PowerConsumption = 0;
    vrx::Int PowerSupply = 0;
    vrx::Int EcoParam = 0;
    vrx::Int MatsValue = 0;
    vrx::Int PplValue = 0;
    vrx::Float RentBonus = 0.0f;
    vrx::Float PplBonus = 0.0f;
    vrx::Int PplMax = 0;
    vrx::Float EcoBonus = 0.0f;
    vrx::Float EcoEffect = 0.0f;
    vrx::Float BankBonus = 0.0f;
    vrx::Float MatsBonus = 0.0f;
    vrx::Float EcoSideEffect = 0.0f;
    vrx::Float EcoSellBuyBonus = 0.0f;
    vrx::Float PplSideEffect = 0.0f;
    vrx::Float EcoMult = 0.0f;
    vrx::Float PowerMult = 0.0f;
    sPlanInfo Plan;
    // What reaching the level costs (for the first upgrade level, building the unit).
    cGameResources ResUp;
    cGameResources ResClick;

    // where names the item in log lines about the resource blocks.
    void loadValues(vrx::iXml* xml_doc, const vrx::String& where);
};

// One step of a power or eco feature ladder.
struct sFeature : sLevelValues
{
    // True for a step of the power ladder, false for one of the eco ladder.
    vrx::Bool m_is_power = false;

    void loadXML(vrx::iXml* xml_doc, const vrx::String& where) { loadValues(xml_doc, where); }
    // Whether the player has reached the plan's level.
    vrx::Bool isAvailable() const;
};

// One upgrade level; the first is the level a unit is built at.
class cUnitUpgrade : public sLevelValues
{
public:
    vrx::Float MoveSpeed = 0.0f;
    vrx::Float Acceleration = 0.0f;
    vrx::Vector2 Offset = vrx::Vector2::ZERO;
    vrx::Float ProduceTime = 0.0f;
    vrx::Float RepairTime = 0.0f;
    cGameResources ResIn;
    cGameResources ResOut;
    cGameResources ResRep;
    // Weights of vehicle types by district number (read from the first level of a vehicle type).
    std::vector<vrx::Int> Districts;

    void loadXML(vrx::iXml* up_xml, const vrx::String& where);
};
