// Size look-up shared by every file interface, and the in-memory file.
#include "pyro/PyroFileIO.h"

#include <algorithm>
#include <cstring>

namespace PyroParticles
{
    // Finds the size by jumping to the end and back to where it was, so the read position is
    // unchanged after the call; it relies on Seek returning the new position.
    int IPyroFileIO::GetSize()
    {
        const int position = Tell();
        const int size = Seek(0, SEEK_FROM_END);
        Seek(position, SEEK_FROM_START);
        return size;
    }

    // Only the pointer is kept, so the bytes must outlive the file; a negative size gives an empty
    // file.
    CPyroMemoryFile::CPyroMemoryFile(const std::uint8_t* data, int size) : m_data(data), m_size(std::max(size, 0)) {}

    // Borrows the vector's storage, so the vector must outlive this file and must not be resized
    // while it is read.
    CPyroMemoryFile::CPyroMemoryFile(const std::vector<std::uint8_t>& data)
        : m_data(data.data()), m_size(static_cast<int>(data.size()))
    {
    }

    int CPyroMemoryFile::Read(void* buffer, int size)
    {
        // Copies no more than is left: asking for 10 bytes with 4 left copies and returns 4, and
        // at the end it returns 0.
        const int count = std::max(0, std::min(size, m_size - m_position));
        if (count > 0)
            std::memcpy(buffer, m_data + m_position, static_cast<size_t>(count));
        m_position += count;
        return count;
    }

    int CPyroMemoryFile::Write(const void*, int) { return 0; }

    int CPyroMemoryFile::Seek(int offset, int origin)
    {
        long position = 0;
        switch (origin)
        {
        case SEEK_FROM_START: position = offset; break;
        case SEEK_FROM_CURRENT: position = static_cast<long>(m_position) + offset; break;
        case SEEK_FROM_END: position = static_cast<long>(m_size) - offset; break;
        default: position = 0; break;
        }
        // Any target is clamped into 0..size, so seeking before the start or past the end lands on
        // that edge; an unknown origin goes to 0.
        m_position = static_cast<int>(std::clamp(position, 0L, static_cast<long>(m_size)));
        return m_position;
    }

    int CPyroMemoryFile::Tell() { return m_position; }
}
