// The effect compiler: turns a readable effect source into a ".pyro" file with its images inside.
//   pyroc SOURCE OUTPUT
#include "PyroImagePainter.h"
#include "pyro/PyroException.h"
#include "pyro/PyroFormat.h"
#include "pyro/PyroSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace
{
    // Splits only on '/'; a bare name gives ".", so images for "fx.txt" are looked for in the
    // current folder.
    std::string folderOf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }

    // Checks only the eight-byte PNG signature; the whole file is then embedded unchanged.
    std::vector<std::uint8_t> readPng(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw PyroParticles::CPyroException("can't open image file '" + path + "'");
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin()))
            throw PyroParticles::CPyroException("image file '" + path + "' is not a PNG");
        return bytes;
    }
}

// Exit status is 2 for wrong usage, 1 for any error and 0 after the output is in place.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: pyroc SOURCE OUTPUT\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    try
    {
        std::ifstream in(source);
        if (!in)
            throw PyroParticles::CPyroException("can't open '" + source + "'");
        std::stringstream text;
        text << in.rdbuf();

        // Image maker for the parser. Kind "file" reads a PNG relative to the source's folder; any
        // other kind takes a size and is painted, and PaintParticleImage rejects kinds it does not
        // know. Errors are CPyroException, so the parser adds the line to them.
        auto images = [&](const std::string& kind, const std::string& argument) {
            if (kind == "file")
                return readPng(folderOf(source) + "/" + argument);
            int size = 0;
            try
            {
                // stoi reads a leading number, so "64px" is taken as 64; only a word with no
                // leading digits fails.
                size = std::stoi(argument);
            }
            catch (const std::exception&)
            {
                throw PyroParticles::CPyroException("image size '" + argument + "' is not a number");
            }
            return PyroParticles::PaintParticleImage(kind, size);
        };
        const PyroParticles::sEffectDesc effect = PyroParticles::ParseEffectSource(text.str(), source, images);
        const std::vector<std::uint8_t> bytes = PyroParticles::WriteEffect(effect);

        // Written beside and renamed over, so a failed build leaves no half file behind.
        const std::string temporary = output + ".tmp";
        {
            // The stream closes at the end of this block, so the data is flushed before the
            // rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out)
                throw PyroParticles::CPyroException("can't write '" + temporary + "'");
        }
        if (std::rename(temporary.c_str(), output.c_str()) != 0)
            throw PyroParticles::CPyroException("can't write '" + output + "'");
    }
    catch (const std::exception& e)
    {
        std::cerr << "pyroc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
