/*
 * Keeps a bundle's counts in a map keyed by the registry's resource number. Items come in from a
 * level file's XML or a save record, and `+=` and `-=` combine bundles through the saturating
 * helpers. After every change `validate` caps money and workers to the game configuration, and
 * `changed` then reports to the running game. The copy assignment and the two arithmetic operators
 * notify, but only for a bundle built with its notify flag set; `addItem` and `load` never notify.
 */
#include "GameResources.h"
#include "Game.h"
#include "GameConfig.h"
#include "SaveRecord.h"
#include "Units/UnitNumbers.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

#include <cstdint>

// `validate` looks these names up in the registry to find which items it caps.
const vrx::String RESOURCE_MONEY = "Money";
const vrx::String RESOURCE_MEN = "Men";

namespace
{
    // Every name-to-number lookup in this file goes through here; debug builds stop on the assert
    // when the unit type registry singleton has not been made yet.
    cUnitsConfig& registry()
    {
        cUnitsConfig* config = cUnitsConfig::getSingletonPtr();
        assert(config && "resource names are numbered by the unit type registry, which must exist");
        return *config;
    }
}

// The items come over as rh holds them, without `validate`; `changed` reports only if this
// bundle's own notify flag is set, since the flag is not copied.
cGameResources& cGameResources::operator=(const cGameResources& rh)
{
    VRX_TRY
    m_items = rh.m_items;
    changed();
    return *this;
    VRX_CATCH("cGameResources& cGameResources::operator=(const cGameResources& rh)")
}

// `operator[]` first inserts 0 for an id this bundle lacks, so afterwards the bundle holds every
// id of rh. `validate` runs before `changed`, so a listener sees only capped values.
cGameResources& cGameResources::operator-=(const cGameResources& rh)
{
    VRX_TRY
    for (const auto& item : rh.m_items)
        m_items[item.first] = subtractSaturated(m_items[item.first], item.second);
    validate();
    changed();
    return *this;
    VRX_CATCH("cGameResources& cGameResources::operator-=(const cGameResources& rh)")
}

// If the money cap is 1000 and the bundle holds 900, adding 200 lets `addSaturated` give 1100, and
// `validate` then cuts that to 1000 before `changed` reports it.
cGameResources& cGameResources::operator+=(const cGameResources& rh)
{
    VRX_TRY
    for (const auto& item : rh.m_items)
        m_items[item.first] = addSaturated(m_items[item.first], item.second);
    validate();
    changed();
    return *this;
    VRX_CATCH("cGameResources& cGameResources::operator+=(const cGameResources& rh)")
}

// A child that cannot be fetched or has an empty Name is skipped. A later child with the same Name
// overwrites an earlier one. Loading never notifies.
void cGameResources::loadXML(vrx::iXml* xml_resources, const vrx::String& where)
{
    VRX_TRY
    for (vrx::UInt i = 0; i < xml_resources->getChildrenCount(); ++i)
    {
        vrx::iXml* child = nullptr;
        if (!xml_resources->getChildAt(i, child, nullptr))
            continue;
        const vrx::String& name = child->getAttribute("Name");
        if (name.empty())
            continue;
        vrx::Int count = 0;
        vrx::parseValue(count, child->getAttribute("Count"));
        m_items[registry().unitIntTypeFromData(name, where)] = count;
    }
    validate();
    VRX_CATCH("void cGameResources::loadXML(iXml* xml_resources)")
}

// With needed {Money 50, Men 0} and this bundle at {Money 40}, Men is skipped and 50 > 40 gives
// false. An id with a non-zero need that this bundle lacks also gives false.
vrx::Bool cGameResources::isEnough(const cGameResources& needed) const
{
    for (const auto& item : needed.m_items)
    {
        if (item.second == 0)
            continue;
        auto found = m_items.find(item.first);
        if (found == m_items.end() || item.second > found->second)
            return false;
    }
    return true;
}

void cGameResources::addItem(vrx::Int id, vrx::Int count) { m_items[id] = count; }

void cGameResources::addItem(const vrx::String& name, vrx::Int count) { addItem(registry().unitIntType(name), count); }

vrx::Int cGameResources::getItemValue(vrx::Int id) const
{
    auto found = m_items.find(id);
    return found == m_items.end() ? 0 : found->second;
}

// A name the registry never met is held by no bundle.
vrx::Int cGameResources::getItemValue(const vrx::String& name) const
{
    return getItemValue(registry().typeIdOrNone(name));
}

// Does nothing for a bundle without the notify flag, or when no game singleton exists.
void cGameResources::changed()
{
    VRX_TRY
    if (!m_notify)
        return;
    if (cGame* game = cGame::getSingletonPtr())
        game->onResourcesChanged(this);
    VRX_CATCH("void cGameResources::changed()")
}

// Only caps from above: a count under its limit is left alone, and a missing item is not created.
void cGameResources::validate()
{
    VRX_TRY
    // Without a configuration (tools reading the data alone) nothing is limited.
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    if (!config)
        return;
    const std::pair<const vrx::String*, vrx::Int> limits[] = {{&RESOURCE_MONEY, config->m_max_money_value},
                                                              {&RESOURCE_MEN, config->m_max_workers_value}};
    for (const auto& limit : limits)
    {
        auto found = m_items.find(registry().typeIdOrNone(*limit.first));
        if (found != m_items.end() && found->second > limit.second)
            found->second = limit.second;
    }
    VRX_CATCH("void cGameResources::validate()")
}

// The map is walked in ascending id order, so equal bundles always write equal records.
void cGameResources::save(Ogre::DataStream& saver) const
{
    VRX_TRY
    writeValue<vrx::Bool>(saver, m_notify);
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_items.size()));
    for (const auto& item : m_items)
    {
        writeValue<vrx::Int>(saver, item.first);
        writeValue<vrx::Int>(saver, item.second);
    }
    VRX_CATCH("void cGameResources::save(DataStream& saver)")
}

// The notify flag is taken before any item is read. The items already held are not cleared first.
vrx::Bool cGameResources::load(Ogre::DataStream& loader)
{
    VRX_TRY
    cRecordReader reader(loader, "resources");
    vrx::Bool flag = false;
    vrx::Int count = 0;
    if (!reader.read(flag, "notify flag") || !reader.readInRange(count, 0, 0x7fffffff, "item count"))
        return false;
    m_notify = flag;
    // Every id is a name of the registry; without one (tools reading records alone) any id goes.
    const cUnitsConfig* names = cUnitsConfig::getSingletonPtr();
    // With an empty registry, most_id is -1, so a record with any items fails on its first id.
    const vrx::Int most_id = names ? names->namesCount() - 1 : 0x7fffffff;
    // The count is only trusted as far as the stream holds pairs.
    for (vrx::Int k = 0; k < count; ++k)
    {
        vrx::Int id = 0;
        vrx::Int value = 0;
        if (!reader.readInRange(id, 0, most_id, "item id") || !reader.read(value, "item count"))
            return false;
        // `emplace` leaves an existing count in place, so if an id repeats in the stream, its
        // first value wins.
        m_items.emplace(id, value);
    }
    return true;
    VRX_CATCH("Bool cGameResources::load(DataStream& loader)")
}
