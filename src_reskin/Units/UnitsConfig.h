// The registry of unit types: loads every type once from "Units/Units.xml", numbers type names and
// category names, and answers the lookups the game makes all the time. Resource names ("Money",
// "Men" and the others) are items of the same file and share the numbering of type names, by which
// resource bundles key their counts.
#pragma once

#include "Dictionary.h"
#include "UnitsPrerequisites.h"
#include "vrxSingleton.h"

#include <deque>
#include <list>
#include <utility>

namespace vrx
{
    class iXml;
}

// A list despite its name: getUnitTypesByCategory appends to it.
typedef std::list<cUnitTypePtr> tIntToUnitTypeMap;

class cUnitsConfig : public vrx::cSingleton<cUnitsConfig>
{
public:
    static const vrx::String TYPES_FILE;

    // Loads TYPES_FILE through the resource manager; a file that is missing or does not parse is
    // the resource manager's failure.
    cUnitsConfig();
    // Loads the types from an element already read, in place of the file.
    explicit cUnitsConfig(vrx::iXml* root);
    ~cUnitsConfig() override = default;

    void loadUnitTypes();
    void loadUnitTypes(vrx::iXml* root);
    cUnitTypePtr createUnitType(const vrx::String& name, vrx::iXml* item_xml);

    // The number of one of the code's own type or resource names: a missing name is a fault of the
    // code (assertion), then registered with the next number.
    UnitTypeId unitIntType(const vrx::String& type_name);
    // The number of a type or resource name read from data: a missing name is logged with where it
    // was read, then registered with the next number, which has no type behind it.
    UnitTypeId unitIntTypeFromData(const vrx::String& type_name, const vrx::String& where);
    // The number of a name, or -1 when the registry never met it; nothing is registered.
    UnitTypeId typeIdOrNone(const vrx::String& type_name) const { return m_types_dictionary.find(type_name); }
    // How many names are numbered: the numbers run from 0 to this less 1.
    vrx::Int namesCount() const { return m_types_dictionary.count(); }
    // One shared empty text for a number that no name has.
    const vrx::String& unitTypeName(const UnitTypeId& id) const;
    // Empty for a number without a type. Looked up by number in a table, as every unit asks for its
    // type many times after each change; the type stays while the registry lives.
    const cUnitTypePtr& unitType(UnitTypeId type) const;
    // The largest HeightX and HeightY of any type (0 and 0 without types).
    std::pair<vrx::Int, vrx::Int> largestHeight() const { return m_largest_height; }
    // Compared exactly, not lower-cased; the name must be registered.
    UnitCategoryId unitIntCategory(const vrx::String& category_name);
    // False for a name no type of the file has: such a category has no types.
    vrx::Bool isCategoryOf(UnitCategoryId category_id, const vrx::String& category_name) const;
    // Appends every type of the category in ascending type number; the list is not cleared, and a
    // name no type of the file has adds nothing.
    void getUnitTypesByCategory(tIntToUnitTypeMap& types_v, const vrx::String& category) const;

private:
    Dictionary m_types_dictionary;
    Dictionary m_categories_dictionary;
    // The types by number, empty where a number has no type.
    std::deque<cUnitTypePtr> m_unit_types;
    std::pair<vrx::Int, vrx::Int> m_largest_height{0, 0};
};
