// A bundle of resource counts keyed by resource number ("Money", "Men" and any other name of the
// unit types file, numbered by the unit type registry): costs, prices, yields and the player's
// stock of a level. Only the stock notifies the level of its changes.
#pragma once

#include "vrxTypes.h"

#include <map>

namespace Ogre
{
    class DataStream;
}

namespace vrx
{
    class iXml;
}

// The two resources the game itself counts in.
extern const vrx::String RESOURCE_MONEY;
extern const vrx::String RESOURCE_MEN;

class cGameResources
{
public:
    // Resource number to count, ascending: every walk over the items goes in this order.
    typedef std::map<vrx::Int, vrx::Int> tItems;

    explicit cGameResources(vrx::Bool notify = false) : m_notify(notify) {}
    // A copy takes the items and never notifies.
    cGameResources(const cGameResources& other) : m_items(other.m_items) {}
    // Replaces the items; the notify flag stays.
    cGameResources& operator=(const cGameResources& rh);
    cGameResources& operator-=(const cGameResources& rh);
    cGameResources& operator+=(const cGameResources& rh);

    // Every child of the element with a non-empty "Name" sets the count of that resource to its
    // "Count". where names the file and item for log lines about names the registry lacks.
    void loadXML(vrx::iXml* xml_resources, const vrx::String& where = "");
    // Whether this bundle covers needed; items needed with count 0 are skipped.
    vrx::Bool isEnough(const cGameResources& needed) const;
    // Sets the item's count, replacing an earlier one; neither limits nor notifies.
    void addItem(vrx::Int id, vrx::Int count);
    void addItem(const vrx::String& name, vrx::Int count);
    // 0 for an item the bundle does not hold.
    vrx::Int getItemValue(vrx::Int id) const;
    vrx::Int getItemValue(const vrx::String& name) const;
    void changed();
    // "Money" at most "max_money_value", "Men" at most "max_workers_value".
    void validate();

    // The record: u8 notify flag, int32 count, then int32 id and int32 count per item, by id.
    void save(Ogre::DataStream& saver) const;
    // Reads a record; ids already held keep their counts. False when the stream ends inside the
    // record or an id is no name of the unit registry: the items read until then are kept.
    vrx::Bool load(Ogre::DataStream& loader);

    const tItems& items() const { return m_items; }
    vrx::Bool notifies() const { return m_notify; }

private:
    tItems m_items;
    vrx::Bool m_notify = false;
};
