/*
 * Writes and reads the save's values in little-endian order whatever the host: ints and float bits
 * as four bytes, flags as one byte, strings with a length in front. cRecordReader reads every
 * value through readBytes, which notes where the field starts so that fail can log the offset.
 * cSaveWriter gathers the written bytes in a string so the whole save can go to disk at once.
 */
#include "SaveRecord.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    void writeBits(Ogre::DataStream& saver, std::uint32_t bits)
    {
        // Least significant byte first: 0x01020304 is written as 04 03 02 01.
        const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        saver.write(bytes, sizeof(bytes));
    }

    std::uint32_t bitsOf(const unsigned char* bytes)
    {
        // The inverse of writeBits: bytes 04 03 02 01 give 0x01020304.
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }
}

template <>
void writeValue<vrx::Int>(Ogre::DataStream& saver, const vrx::Int& value)
{
    // A negative int goes as its bit pattern: NO_UNIT_ID (-1) is FF FF FF FF.
    writeBits(saver, static_cast<std::uint32_t>(value));
}

template <>
void writeValue<vrx::Float>(Ogre::DataStream& saver, const vrx::Float& value)
{
    static_assert(sizeof(vrx::Float) == sizeof(std::uint32_t), "a Float is written as 4 bytes");
    std::uint32_t bits = 0;
    // The float's bits are copied as they are; a NaN or an infinity can be written, but the reader
    // refuses it.
    std::memcpy(&bits, &value, sizeof(bits));
    writeBits(saver, bits);
}

template <>
void writeValue<vrx::Bool>(Ogre::DataStream& saver, const vrx::Bool& value)
{
    // Only 0 or 1 is ever written; the reader refuses any other byte.
    const unsigned char byte = value ? 1 : 0;
    saver.write(&byte, 1);
}

void saveString(Ogre::DataStream& saver, const vrx::String& text)
{
    // The length comes first as an int32, so an empty string is four zero bytes and a 3-byte
    // string takes 7.
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(text.size()));
    if (!text.empty())
        saver.write(text.data(), text.size());
}

vrx::Int findUnitID(const tUnitsIDs& unitsIDs, const cUnitPtr& unit)
{
    // An empty unit and a unit missing from the map both give NO_UNIT_ID.
    if (!unit)
        return NO_UNIT_ID;
    const auto found = unitsIDs.find(unit);
    return found == unitsIDs.end() ? NO_UNIT_ID : found->second;
}

cRecordReader::cRecordReader(Ogre::DataStream& loader, const vrx::String& record) : m_loader(loader), m_record(record)
{
}

vrx::Bool cRecordReader::fail(const char* field, const vrx::String& problem)
{
    vrx::logError("Save " + m_loader.getName() + ": " + m_record + " " + field + ": " + problem + " (at byte " +
                  std::to_string(m_field_offset) + ")");
    return false;
}

vrx::Bool cRecordReader::readBytes(unsigned char* bytes, size_t count, const char* field)
{
    // The offset is taken before reading, so a failure points at the start of the field.
    m_field_offset = m_loader.tell();
    if (m_loader.read(bytes, count) != count)
        return fail(field, "the save ends inside it");
    return true;
}

vrx::Bool cRecordReader::skipBytes(size_t count, const char* field)
{
    // Reads pass through a 16-byte buffer: 40 bytes go as 16, 16 and 8, and a short read logs the
    // offset of the chunk it ended in.
    unsigned char bytes[16];
    for (size_t done = 0; done < count;)
    {
        const size_t now = std::min(count - done, sizeof(bytes));
        if (!readBytes(bytes, now, field))
            return false;
        done += now;
    }
    return true;
}

vrx::Bool cRecordReader::read(vrx::Int& value, const char* field)
{
    unsigned char bytes[4];
    if (!readBytes(bytes, sizeof(bytes), field))
        return false;
    value = static_cast<vrx::Int>(bitsOf(bytes));
    return true;
}

vrx::Bool cRecordReader::read(vrx::Bool& value, const char* field)
{
    unsigned char byte = 0;
    if (!readBytes(&byte, 1, field))
        return false;
    // A byte above 1 is refused instead of being read as true.
    if (byte > 1)
        return fail(field, "a flag of " + std::to_string(byte));
    value = byte != 0;
    return true;
}

vrx::Bool cRecordReader::read(vrx::Float& value, const char* field)
{
    unsigned char bytes[4];
    if (!readBytes(bytes, sizeof(bytes), field))
        return false;
    const std::uint32_t bits = bitsOf(bytes);
    vrx::Float read = 0.0f;
    std::memcpy(&read, &bits, sizeof(read));
    if (!std::isfinite(read))
        return fail(field, "not a finite number");
    value = read;
    return true;
}

vrx::Bool cRecordReader::readInRange(vrx::Int& value, vrx::Int low, vrx::Int high, const char* field)
{
    vrx::Int read = 0;
    if (!cRecordReader::read(read, field))
        return false;
    // Both bounds are inclusive.
    if (read < low || read > high)
        return fail(field, std::to_string(read) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    value = read;
    return true;
}

vrx::Bool cRecordReader::readAtLeast(vrx::Float& value, vrx::Float low, vrx::Bool strictly, const char* field)
{
    vrx::Float read = 0.0f;
    if (!cRecordReader::read(read, field))
        return false;
    // Example with low 0: strictly refuses 0 and takes 0.5; otherwise 0 is taken and −0.1 refused.
    // A NaN has already failed in read.
    if (read < low || (strictly && read == low))
        return fail(field, std::to_string(read) + (strictly ? " is not above " : " is below ") + std::to_string(low));
    value = read;
    return true;
}

vrx::Bool cRecordReader::readUnit(cUnitPtr& unit, const tUnitsPtrVector& units, vrx::Bool none_allowed, const char* field,
                                  vrx::Int* number)
{
    vrx::Int index = 0;
    if (!cRecordReader::read(index, field))
        return false;
    if (number)
        *number = index;
    // NO_UNIT_ID is taken as no unit only when none is allowed; otherwise, being negative, it
    // fails the index check below.
    if (index == NO_UNIT_ID && none_allowed)
    {
        unit.reset();
        return true;
    }
    // While checking only, an empty place passes and unit gets that empty pointer.
    if (index < 0 || static_cast<size_t>(index) >= units.size() || (!m_check_only && !units[static_cast<size_t>(index)]))
        return fail(field, "unit number " + std::to_string(index) + " of " + std::to_string(units.size()) + " units");
    unit = units[static_cast<size_t>(index)];
    return true;
}

vrx::Bool cRecordReader::readHeldUnit(cUnitPtr& unit, const tUnitsPtrVector& units, const char* field)
{
    vrx::Int index = NO_UNIT_ID;
    // A held unit may not be none. The numbers in m_held last as long as the reader, so the rule
    // spans every action read with it.
    if (!readUnit(unit, units, false, field, &index))
        return false;
    if (!m_held.insert(index).second)
        return fail(field, "unit number " + std::to_string(index) + " is held by another action too");
    return true;
}

vrx::Bool cRecordReader::readString(vrx::String& text, vrx::UInt max_length, const char* field)
{
    vrx::Int length = 0;
    if (!cRecordReader::read(length, field))
        return false;
    // The length is checked before anything is allocated; a failure here is logged at the length
    // field's offset, which was set by read.
    if (length < 0 || static_cast<vrx::UInt>(length) > max_length)
        return fail(field, "a length of " + std::to_string(length));
    // The length is checked against what the stream still holds before anything is allocated.
    const size_t left = m_loader.size() > m_loader.tell() ? m_loader.size() - m_loader.tell() : 0;
    // With a stream size of 0 this check is passed over, and the short read below catches the end
    // instead.
    if (m_loader.size() > 0 && static_cast<size_t>(length) > left)
        return fail(field, "the save ends inside it");
    vrx::String read(static_cast<size_t>(length), '\0');
    if (length > 0 && m_loader.read(&read[0], read.size()) != read.size())
        return fail(field, "the save ends inside it");
    // The string is read in full before the swap, so text is left unchanged when the read fails.
    text.swap(read);
    return true;
}

cSaveWriter::cSaveWriter(const vrx::String& name) : Ogre::DataStream(name, Ogre::DataStream::WRITE) {}

// Nothing can be read back; the writer only collects bytes.
size_t cSaveWriter::read(void*, size_t) { return 0; }

size_t cSaveWriter::write(const void* buf, size_t count)
{
    m_bytes.append(static_cast<const char*>(buf), count);
    // Each write is taken whole, so callers never see a short write.
    return count;
}

// The save is written front to back only.
void cSaveWriter::skip(long) {}
// Seeking does nothing either, and tell always reports the end of what has been written.
void cSaveWriter::seek(size_t) {}
