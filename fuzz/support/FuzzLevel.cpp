/*
 * Plays a level of the fuzz world without a window. levelWorld makes the singletons a level needs
 * only when they are missing and caches the clock; startLevel loads level 1 step by step, starts
 * it and gives it a stock; levelFrame steps the clock, the controller and the interface in that
 * order; playUnit builds a unit on the lots, runs it through its looks, damage and repair, then
 * destroys it. levelUnitTypes serves a registry document built once from inline text, and
 * typeNamed looks a type up by name.
 */
#include "FuzzLevel.h"
#include "FuzzWorld.h"

#include "Controllers/GameController.h"
#include "Game.h"
#include "GameConstants.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiLogicUI.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

#include <Overlay/OgreOverlaySystem.h>

namespace vrx::fuzz
{
    iXml* levelUnitTypes()
    {
        static const std::string text = R"(<Units><Unit Name="Money"/><Unit Name="Men"/>
            <Unit Name="LotCell" Category="cell" Size="1 1"/><Unit Name="RoadCell" Category="cell" Size="1 1"/>
            <Unit Name="SmallHouse" Category="house" Size="1 1"><Upgrades><Level/><Level/></Upgrades>
              <EcoUps><Feature/><Feature/></EcoUps></Unit>
            <Unit Name="Park" Category="eco_unit" Size="2 2"><Upgrades><Level/></Upgrades>
              <PowerUps><Feature/></PowerUps><EcoUps><Feature/><Feature/><Feature/></EcoUps></Unit>
            <Unit Name="FuzzLook" Category="house" Size="1 1"><Upgrades><Level/><Level/></Upgrades>
              <PowerUps><Feature/></PowerUps><EcoUps><Feature/><Feature/></EcoUps></Unit>
            <Unit Name="Shop" Category="commercial" Rent="true" Trade="true" Size="1 1"><Upgrades>
              <Level RentValue="15"><ResUp><Res Name="Money" Count="250"/><Res Name="Men" Count="5"/></ResUp></Level>
              </Upgrades><PowerUps><Feature/></PowerUps></Unit>
            <Unit Name="WindGenerator" Category="industrial" Size="1 1"><Upgrades><Level/></Upgrades></Unit>
            <Unit Name="PetHouse" Category="special" Size="2 2"><Upgrades>
              <Level UpgradeTime="1"><ResUp><Res Name="Money" Count="300"/></ResUp></Level>
              <Level UpgradeTime="1"><ResUp><Res Name="Money" Count="250"/></ResUp></Level>
              <Level UpgradeTime="1"/></Upgrades></Unit>
            </Units>)";
        // Kept for the whole run: registries read their types from it.
        static cXml* document = [] {
            cXml* made = new cXml();
            // The text is a static that lives for the whole run, so the buffer handed to the
            // stream stays valid for as long as the document is kept.
            made->load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream(
                           "Units/Units.xml", const_cast<char*>(text.data()), text.size())),
                       TIXML_ENCODING_UTF8);
            return made;
        }();
        return document;
    }

    cUnitTypePtr typeNamed(const cUnitsConfig& units, const String& name)
    {
        const UnitTypeId id = units.typeIdOrNone(name);
        // A negative id means the name is unknown; it gives an empty pointer and unitType is never
        // called.
        return id < 0 ? cUnitTypePtr() : units.unitType(id);
    }

    cTime& levelWorld()
    {
        static cTime* clock = nullptr;
        // The first call's clock is cached, so later calls skip every singleton check below.
        if (clock)
            return *clock;
        // Each singleton is made only when no earlier target or the view world has made it, and
        // none is freed.
        if (!Ogre::OverlaySystem::getSingletonPtr())
            new Ogre::OverlaySystem();
        if (!iResourceManager::getSingletonPtr())
            new cResourceManager();
        if (!cLogicUI::getSingletonPtr())
            new cLogicUI();
        // Another target of the same program may have made the clock.
        clock = dynamic_cast<cTime*>(iTime::getSingletonPtr());
        // When no cTime is found, one is made here.
        if (!clock)
            clock = new cTime();
        return *clock;
    }

    void levelFrame(cGame& level, float dt)
    {
        // The clock is stepped first, then the level's controller, then the interface.
        levelWorld().update(dt);
        level.gameController().Update();
        cLogicUI::getSingleton().update(dt);
    }

    std::unique_ptr<cGame> startLevel()
    {
        // makeViewWorld builds the fuzz world and its singletons on the first call only.
        makeViewWorld();
        sLevelInfo info;
        info.m_level = 1;
        std::unique_ptr<cGame> level(new cGame(info));
        // A level file the game refuses throws out of its loading, and the loading screen gives the
        // level up: so does the fuzz world.
        try
        {
            // processLoad returns true once loading is done; the bound of 1000 steps ends a load
            // that never finishes, and the level is then started as it stands.
            for (int step = 0; step < 1000 && !level->processLoad(); ++step)
            {
            }
        }
        catch (...)
        {
            // The unique_ptr deletes the level that failed to load.
            return nullptr;
        }
        level->start();
        // A stock of 1,000,000,000 money and 1,000,000 men.
        level->m_resources.addItem(RESOURCE_MONEY, 1000000000);
        level->m_resources.addItem(RESOURCE_MEN, 1000000);
        // Ten frames of 0.1 seconds, one second of game time, before play is switched on.
        for (int i = 0; i < 10; ++i)
            levelFrame(*level, 0.1f);
        // The level is unpaused and marked playing and active directly through its fields.
        level->setPause(false);
        level->m_game_state = PLAYING;
        level->m_active = true;
        return level;
    }

    void playUnit(cGame& level, const cUnitType& type, bool every_look)
    {
        // Cell (4, 4) is the middle of the 9 by 9 lots FuzzWorld writes into the level; the
        // top-left cell passed to buildUnit comes from getTopLeftCell with the type's Size.
        const Vector2 cell(4.0f, 4.0f);
        cUnitPtr unit = level.buildUnit(type.m_name, getTopLeftCell(cell, type.Size), level.cellCenterPoint(cell));
        // buildUnit gives an empty pointer when it cannot build, and nothing else is done.
        if (!unit)
            return;
        unit->setCellPos(cell);
        unit->setPlayer(true);
        if (every_look)
        {
            // The bound is inclusive: a type with two upgrade levels goes through 0, 1 and 2,
            // three passes.
            for (Int upgrade = 0; upgrade <= static_cast<Int>(type.m_upgrades.size()); ++upgrade)
            {
                // Every state from US_HIDDEN to US_DAMAGED inclusive, each shown for one 0.1
                // second frame.
                for (Int state = US_HIDDEN; state <= US_DAMAGED; ++state)
                {
                    unit->setUpgradeLevel(upgrade, static_cast<eUnitState>(state), false);
                    levelFrame(level, 0.1f);
                }
                // The power and eco feature levels take the same index as the upgrade.
                unit->setPowerFeatureLevel(upgrade, false);
                unit->setEcoFeatureLevel(upgrade, false);
                unit->setState(US_IDLE, true);
                unit->hovered();
                levelFrame(level, 0.3f);
                unit->clicked();
                unit->setDimmedFlag(true);
                unit->updateDimmish();
                levelFrame(level, 0.3f);
                unit->setDimmedFlag(false);
                unit->updateDimmish();
                unit->unhovered();
                // Power is on at even upgrade indices and off at odd ones.
                unit->setPowerOn(upgrade % 2 == 0);
                levelFrame(level, 0.3f);
            }
            // Back to level 0 and idle before the damage below.
            unit->setUpgradeLevel(0, US_IDLE, false);
        }
        unit->setDamaged(true);
        level.gameController().repairUnit(unit);
        // Frames run while the repair keeps the unit locked, up to 400 frames of 0.1 seconds, 40
        // seconds of game time.
        for (int frame = 0; frame < 400 && unit->isLocked(); ++frame)
            levelFrame(level, 0.1f);
        // The controller is stopped before the unit is destroyed.
        level.gameController().Stop();
        unit->destroy();
    }
}
