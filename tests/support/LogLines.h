// The lines an OGRE log says while this listens to it. Its user adds it to the log (the default
// log once a root has made one) and takes it off before either ends.
#pragma once

#include <OgreLog.h>

#include <string>
#include <vector>

namespace vrx::test
{
    class LogLines : public Ogre::LogListener
    {
    public:
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
        {
            lines.push_back(message);
        }

        // How many lines hold text.
        int count(const std::string& text) const
        {
            int n = 0;
            for (const std::string& line : lines)
                n += line.find(text) != std::string::npos;
            return n;
        }

        std::vector<std::string> lines;
    };
}
