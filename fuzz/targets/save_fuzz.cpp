// A level save as the level checks it before it builds anything: the whole file (header, stock,
// the goals of a level of two, units, actions, nothing after them); then the same bytes as the
// blocks alone: the unit count, every unit record against a registry of unit types, then the
// controller's block of action records (sequences nested at will) against that many units.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Controllers/GameController.h"
#include "LevelSave.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

namespace
{
    // Type numbers: Money 0, Men 1, Home 2, LotCell 3, Block 4, Farm 5, Heap 6 (the seeds' records
    // name them; the whole saves come from the level save's tests, whose level has these types).
    const char* kUnits = R"(<Units><U Name="Money"/><U Name="Men"/>
        <U Name="Home" Category="house" Rent="true" Trade="true" Population="true" Size="1 1"><Upgrades>
          <L UpgradeTime="4" ProduceTime="5" RentValue="35" PplValue="4"/><L UpgradeTime="4" ProduceTime="5"/>
          </Upgrades><EcoUps><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
        <U Name="LotCell" Category="cell" Size="1 1"/>
        <U Name="Block" Category="house" Power="true" Ecology="true" Population="true" Damage="2" rows="2" Size="2 3">
          <Upgrades><L UpgradeTime="10" PowerConsumption="3" PplValue="8" EcoParam="-2">
            <ResUp><R Name="Money" Count="400"/><R Name="Men" Count="6"/></ResUp></L></Upgrades>
          <PowerUps><F PowerSupply="2"/><F PowerSupply="2"/></PowerUps>
          <EcoUps><F EcoParam="1"/><F EcoParam="2"/></EcoUps></U>
        <U Name="Farm" Category="special" Size="1 1"><Upgrades>
          <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
          <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
          </Upgrades></U>
        <U Name="Heap" Category="waste" Size="2 2"><Upgrades><L UpgradeTime="4" EcoParam="-4">
          <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
        </Units>)";

    // The goals of the level the whole saves are of.
    const vrx::Int kGoals = 2;

    vrx::cXml* parse(const std::string& text)
    {
        vrx::cXml* document = new vrx::cXml();
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("save.xml", const_cast<char*>(text.data()), text.size()));
        document->load(stream, TIXML_ENCODING_UTF8);
        return document;
    }

    // The unit types, read once; the registry made of them lives for one input, as the other
    // targets make their own.
    vrx::cXml* unitTypes()
    {
        static vrx::cXml* units = parse(kUnits);
        return units;
    }
}

VRX_FUZZ_TARGET(save)
{
    vrx::fuzz::makeGameConfig();
    cUnitsConfig registry(unitTypes());
    sLevelSaveHeader header;
    checkLevelSave(std::string(reinterpret_cast<const char*>(data), size), "fuzz.sav", -1, -1, kGoals, header);
    Ogre::MemoryDataStream stream("fuzz.sav", const_cast<uint8_t*>(data), size, false, true);
    cRecordReader reader(stream, "level");
    vrx::Int count = 0;
    if (!reader.readInRange(count, 0, 256, "unit count"))
        return;
    for (vrx::Int k = 0; k < count; ++k)
        if (!cUnit::checkUnit(stream, count))
            return;
    GameController::check(stream, count);
}
