// A level save's units and actions as the level checks them before it builds anything: the unit
// count, every unit record against a registry of unit types, then the controller's block of
// action records (sequences nested at will) against that many units.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Controllers/GameController.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

namespace
{
    // Type numbers: Money 0, Men 1, Home 2 (the seeds' records name them).
    const char* kUnits = R"(<Units><U Name="Money"/><U Name="Men"/>
        <U Name="Home" Category="house" Rent="true" Trade="true" Size="1 1"><Upgrades>
          <L UpgradeTime="4" ProduceTime="5" RentValue="35"/><L UpgradeTime="4" ProduceTime="5"/></Upgrades>
          <EcoUps><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
        </Units>)";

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
