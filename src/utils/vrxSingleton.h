// The one-instance base of every engine service and most game managers. An interface can be the
// singleton's type, so that the singleton of iTime gives whichever class implements it.
#pragma once

#include <OgreException.h>

#include <cassert>

namespace vrx
{
    template <class T>
    class cSingleton
    {
    public:
        cSingleton()
        {
            if (ms_instance)
                OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Object already exist.", "cSingleton::cSingleton()");
            // Kept as the base: the derived object is not built yet, so it is not cast here.
            ms_instance = this;
        }

        virtual ~cSingleton() { ms_instance = nullptr; }

        cSingleton(const cSingleton&) = delete;
        cSingleton& operator=(const cSingleton&) = delete;

        // Null when no instance exists.
        static T* getSingletonPtr() { return static_cast<T*>(ms_instance); }

        static T& getSingleton()
        {
            assert(ms_instance && "the singleton must exist before it is used");
            return *static_cast<T*>(ms_instance);
        }

    private:
        static inline cSingleton* ms_instance = nullptr;
    };
}
