// The engine's scalar and value aliases, used in every signature of the engine and the game.
#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>
#include <OgreStringVector.h>
#include <OgreVector.h>
#include <OgreColourValue.h>
#include <Overlay/OgreUTFString.h>

#include <cstdint>
#include <string>

namespace vrx
{
    typedef bool Bool;
    typedef int Int;
    typedef unsigned int UInt;
    typedef std::int32_t Long;
    typedef std::uint32_t ULong;
    typedef std::uint16_t UInt16;
    typedef float Float;
    typedef Ogre::String String;
    typedef std::wstring WString;
    typedef Ogre::UTFString UTFString;
    typedef Ogre::Vector2 Vector2;
    typedef Ogre::Vector3 Vector3;
    typedef Ogre::ColourValue Color;
    typedef Ogre::StringVector StringVector;
    typedef Ogre::StringVectorPtr StringVectorPtr;
}
