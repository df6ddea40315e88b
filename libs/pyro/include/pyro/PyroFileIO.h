// The file interface through which the kit reads effect files and their images, so the engine can
// feed it from its own resource streams. Sizes and positions are 32-bit, like the files themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace PyroParticles
{
    class IPyroFileIO
    {
    public:
        enum eSeekOrigin
        {
            SEEK_FROM_START = 0,
            SEEK_FROM_CURRENT = 1,
            SEEK_FROM_END = 2 // position = size - offset
        };

        virtual ~IPyroFileIO() = default;

        // Returns the number of bytes read, fewer at the end of the file.
        virtual int Read(void* buffer, int size) = 0;
        virtual int Write(const void* buffer, int size) = 0;
        // Returns the new position.
        virtual int Seek(int offset, int origin) = 0;
        virtual int Tell() = 0;

        // The size in bytes, found by seeking to the end; the position is kept.
        int GetSize();
    };

    // A read-only file over bytes in memory: the images inside an effect file, and tests.
    class CPyroMemoryFile : public IPyroFileIO
    {
    public:
        CPyroMemoryFile(const std::uint8_t* data, int size);
        explicit CPyroMemoryFile(const std::vector<std::uint8_t>& data);

        int Read(void* buffer, int size) override;
        int Write(const void* buffer, int size) override;
        int Seek(int offset, int origin) override;
        int Tell() override;

    private:
        const std::uint8_t* m_data;
        int m_size;
        int m_position = 0;
    };
}
