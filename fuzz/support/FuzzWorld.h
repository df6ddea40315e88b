// What the fuzz targets load their files with, made once per program: a rendering root without a
// window and with a silent log, the engine's file, XML and mask managers and the RAW codec, and a
// temporary folder in the group "GameData" whose files a target rewrites for each input.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vrx
{
    class cButtonPrototype;
}

namespace vrx::fuzz
{
    class cFuzzWorld
    {
    public:
        // Made on first use; lives until the program ends.
        static cFuzzWorld& get();

        // The temporary folder's files: "data/" is the shipped data, "user/" the per-user folder.
        const std::string& root() const { return m_root; }
        std::string dataPath(const std::string& relative) const { return m_root + "/data/" + relative; }
        std::string userPath(const std::string& relative) const { return m_root + "/user/" + relative; }

        // Writes a file of the temporary folder, making its folders. Files a target reads through
        // "GameData" must exist before the first input: the group lists its files when it is made.
        void write(const std::string& path, const std::string& bytes) const;

        // Writes a file of the data back as the world first made it (empty when it made none): a
        // target that rewrites a file other targets read puts it back after its input.
        void restoreData(const std::string& relative) const;

        // The same bytes written as each of these files of the data, then forgetResources: one
        // input laid out as every screen of a group.
        void writeAll(const std::vector<std::string>& relatives, const std::string& bytes) const;
        // restoreData for each, then forgetResources.
        void restoreAll(const std::vector<std::string>& relatives) const;

        // Drops every loaded XML document and mask, so that the next input reads its files afresh.
        void forgetResources() const;

    private:
        cFuzzWorld();
        // Writes a file of the data and keeps its bytes for restoreData.
        void makeData(const std::string& relative, const std::string& bytes);

        std::string m_root;
        std::map<std::string, std::string> m_made;
    };

    // What the targets that make views and game objects need besides the world: the overlay
    // system (fonts), textures that keep only their size, the resource lookups, the game clock, the
    // interface's frame, the player profile "Fuzzer" and the particle root over a device that draws
    // nothing; made once, on first use.
    void makeViewWorld();
    // One frame of dt seconds: the clock, then the interface's passes and the deferred deletions.
    void frame(float dt);
    // The pointer over a button for a frame and off it again, as the player passes it.
    void pass(cButtonPrototype* button);
    // A click on a button that takes one: what its release over the button calls.
    void press(cButtonPrototype* button);

    // The game's configuration for the targets that read unit types and levels: made once for the
    // whole program, with the divisors that the prices of feature levels need, whichever target
    // asks first.
    void makeGameConfig();
}
