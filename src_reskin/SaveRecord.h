// The byte records of a level save: little-endian values written back to back, strings as an int32
// length and their bytes. The reader checks every value it takes: a short stream or a value out of
// its range is logged with the save's name, the record and the field, and the read fails, so a
// record is parsed whole before anything of it is used.
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <map>
#include <set>
#include <vector>

#include <OgreDataStream.h>

#include <string>

typedef std::map<cUnitPtr, vrx::Int> tUnitsIDs;

template <class T>
void writeValue(Ogre::DataStream& saver, const T& value);
template <>
void writeValue<vrx::Int>(Ogre::DataStream& saver, const vrx::Int& value);
template <>
void writeValue<vrx::Float>(Ogre::DataStream& saver, const vrx::Float& value);
template <>
void writeValue<vrx::Bool>(Ogre::DataStream& saver, const vrx::Bool& value);

void saveString(Ogre::DataStream& saver, const vrx::String& text);

// The number unitsIDs gives the unit; NO_UNIT_ID for an empty unit or one it does not number, so
// that "no unit" never reads back as the first unit.
const vrx::Int NO_UNIT_ID = -1;
vrx::Int findUnitID(const tUnitsIDs& unitsIDs, const cUnitPtr& unit);

class cRecordReader
{
public:
    // record names what is read, for the log ("unit", "build action").
    cRecordReader(Ogre::DataStream& loader, const vrx::String& record);

    Ogre::DataStream& stream() { return m_loader; }
    const vrx::String& record() const { return m_record; }
    void setRecord(const vrx::String& record) { m_record = record; }

    // Any value of the width.
    vrx::Bool read(vrx::Int& value, const char* field);
    vrx::Bool read(vrx::Bool& value, const char* field);
    // A finite value.
    vrx::Bool read(vrx::Float& value, const char* field);
    // A value from low to high.
    vrx::Bool readInRange(vrx::Int& value, vrx::Int low, vrx::Int high, const char* field);
    // A finite value at least low (or above it when strictly).
    vrx::Bool readAtLeast(vrx::Float& value, vrx::Float low, vrx::Bool strictly, const char* field);
    // A unit number: an index of units, or NO_UNIT_ID when none is allowed (the number read goes
    // to number when given). While only checking, the units are not built yet and their places
    // are empty.
    void setCheckOnly(vrx::Bool check_only) { m_check_only = check_only; }
    vrx::Bool checkOnly() const { return m_check_only; }
    vrx::Bool readUnit(cUnitPtr& unit, const tUnitsPtrVector& units, vrx::Bool none_allowed, const char* field,
                       vrx::Int* number = nullptr);
    // The unit an action holds (locks): no other action read by this reader may hold it too, or
    // one would find it unlocked by the other's end.
    vrx::Bool readHeldUnit(cUnitPtr& unit, const tUnitsPtrVector& units, const char* field);
    // Bytes that mean nothing (padding), passed over.
    vrx::Bool skipBytes(size_t count, const char* field);
    // A string of at most max_length bytes.
    vrx::Bool readString(vrx::String& text, vrx::UInt max_length, const char* field);

    // Logs the field, the problem and the offset of the field in the save, and returns false.
    vrx::Bool fail(const char* field, const vrx::String& problem);

private:
    vrx::Bool readBytes(unsigned char* bytes, size_t count, const char* field);

    Ogre::DataStream& m_loader;
    vrx::String m_record;
    vrx::Bool m_check_only = false;
    std::set<vrx::Int> m_held;
    // Where the value being read starts.
    size_t m_field_offset = 0;
};

// A stream the save is written into before it goes to disk whole.
class cSaveWriter : public Ogre::DataStream
{
public:
    explicit cSaveWriter(const vrx::String& name);

    const std::string& bytes() const { return m_bytes; }

    size_t read(void* buf, size_t count) override;
    size_t write(const void* buf, size_t count) override;
    void skip(long count) override;
    void seek(size_t pos) override;
    size_t tell() const override { return m_bytes.size(); }
    bool eof() const override { return true; }
    void close() override {}

private:
    std::string m_bytes;
};
