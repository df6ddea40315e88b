/*
 * Builds the registry of unit types from the children of the units XML, where each child with a
 * non-empty Name becomes a cUnitType. The type is numbered through the type dictionary and filed
 * under a lower-cased category number. It is then stored in a table at its number and folded into
 * the largest height. Both constructors end in the same per-item loop: one fetches the file
 * through the resource manager, the other takes a root already read. Later lookups go by number
 * into the table or by name through the two dictionaries, and the lookups that register a name log
 * it when the file lacks it.
 */
#include "UnitsConfig.h"
#include "UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>

const vrx::String cUnitsConfig::TYPES_FILE = "Units/Units.xml";

cUnitsConfig::cUnitsConfig()
{
    VRX_TRY
    loadUnitTypes();
    VRX_CATCH("cUnitsConfig::cUnitsConfig()")
}

cUnitsConfig::cUnitsConfig(vrx::iXml* root)
{
    VRX_TRY
    loadUnitTypes(root);
    VRX_CATCH("cUnitsConfig::cUnitsConfig(iXml* root)")
}

void cUnitsConfig::loadUnitTypes()
{
    VRX_TRY
    vrx::XmlResourcePtr xml = vrx::iResourceManager::getSingleton().getXml(TYPES_FILE);
    loadUnitTypes(xml->getXml());
    VRX_CATCH("void cUnitsConfig::loadUnitTypes()")
}

void cUnitsConfig::loadUnitTypes(vrx::iXml* root)
{
    VRX_TRY
    for (vrx::UInt i = 0; i < root->getChildrenCount(); ++i)
    {
        vrx::iXml* item = nullptr;
        // A child that cannot be fetched is skipped without taking a number.
        if (!root->getChildAt(i, item, nullptr))
            continue;
        const vrx::String& name = item->getAttribute("Name");
        // Items without a Name are skipped and leave no gap in the numbering.
        if (name.empty())
            continue;
        createUnitType(name, item);
    }
    VRX_CATCH("void cUnitsConfig::loadUnitTypes()")
}

cUnitTypePtr cUnitsConfig::createUnitType(const vrx::String& name, vrx::iXml* item_xml)
{
    VRX_TRY
    cUnitTypePtr type(new cUnitType());
    // A name met before keeps its first number, so a second item with the same Name lands in the
    // same slot and replaces the earlier type in the table.
    type->m_type_id = m_types_dictionary.get(name, false);
    type->m_name = name;
    vrx::String category = item_xml->getAttribute("Category");
    // ASCII-only lower-casing, so "Building" and "BUILDING" share one number; unitIntCategory,
    // isCategoryOf and getUnitTypesByCategory compare as given, so their callers must pass the
    // lower-case name.
    for (char& c : category)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    type->m_category_id = m_categories_dictionary.get(category, false);
    type->loadXML(item_xml);
    // Growing at its end, the table keeps every entry where it was, so the references handed out hold.
    if (type->m_type_id >= 0)
    {
        const size_t index = static_cast<size_t>(type->m_type_id);
        // The resize fills the gap with empty pointers: type 5 arriving at a table of size 2 makes
        // it size 6, with slots 2 to 4 empty until their types come.
        if (m_unit_types.size() <= index)
            m_unit_types.resize(index + 1);
        m_unit_types[index] = type;
    }
    // Each axis takes its maximum on its own, so the pair can join the HeightX of one type with
    // the HeightY of another.
    m_largest_height.first = std::max(m_largest_height.first, type->HeightX);
    m_largest_height.second = std::max(m_largest_height.second, type->HeightY);
    return type;
    VRX_CATCH("cUnitTypePtr cUnitsConfig::createUnitType(const String& name, iXml* item_xml)")
}

UnitTypeId cUnitsConfig::unitIntType(const vrx::String& type_name)
{
    // A name the game itself asks for ("Money", "LotCell") that the file lacks: a damaged file, told
    // once, since the name is numbered from then on and the types behind it stay missing.
    if (!m_types_dictionary.contains(type_name))
        vrx::logError("\"" + TYPES_FILE + "\" lacks \"" + type_name + "\", which the game needs: it does without");
    return m_types_dictionary.get(type_name, false);
}

UnitTypeId cUnitsConfig::unitIntTypeFromData(const vrx::String& type_name, const vrx::String& where)
{
    // Unlike unitIntType, the message names where the caller read the name.
    if (!m_types_dictionary.contains(type_name))
        vrx::logError(where + ": \"" + type_name + "\" is not a name of \"" + TYPES_FILE + "\"");
    return m_types_dictionary.get(type_name, false);
}

const vrx::String& cUnitsConfig::unitTypeName(const UnitTypeId& id) const { return m_types_dictionary.getName(id); }

const cUnitTypePtr& cUnitsConfig::unitType(UnitTypeId type) const
{
    // A static empty pointer lets an out-of-range number, including the -1 that find returns for
    // unknown names, get a reference that outlives the call.
    static const cUnitTypePtr none;
    if (type < 0 || static_cast<size_t>(type) >= m_unit_types.size())
        return none;
    return m_unit_types[static_cast<size_t>(type)];
}

UnitCategoryId cUnitsConfig::unitIntCategory(const vrx::String& category_name)
{
    if (!m_categories_dictionary.contains(category_name))
        vrx::logError("\"" + TYPES_FILE + "\" lacks the category \"" + category_name + "\", which the game needs: it does without");
    return m_categories_dictionary.get(category_name, false);
}

vrx::Bool cUnitsConfig::isCategoryOf(UnitCategoryId category_id, const vrx::String& category_name) const
{
    // find registers nothing; checking for -1 keeps a category_id of -1 from matching an unknown
    // name.
    const UnitCategoryId id = m_categories_dictionary.find(category_name);
    return id != -1 && category_id == id;
}

void cUnitsConfig::getUnitTypesByCategory(tIntToUnitTypeMap& types_v, const vrx::String& category) const
{
    VRX_TRY
    const UnitCategoryId id = m_categories_dictionary.find(category);
    if (id == -1)
        return;
    // Walking the table by index gives ascending type numbers; empty slots are skipped.
    for (const cUnitTypePtr& type : m_unit_types)
        if (type && type->m_category_id == id)
            types_v.push_back(type);
    VRX_CATCH("void cUnitsConfig::getUnitTypesByCategory(tIntToUnitTypeMap& types_v, const String& category)")
}
