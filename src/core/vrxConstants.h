// Values the data fixes and the player never changes: the window's colour depth and title, the
// background colour, the profiles folder, the sound and effect switches and the game's own
// switches. Read once from "common/constants.xml" at start-up; never written.
#pragma once

#include "vrxPropertyTable.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"

namespace vrx
{
    // Typed reads return false and leave value untouched when the section or key is missing. Long
    // and ULong are the same types as Int and UInt here, so their slots are those of Int and UInt.
    class iConstants : public cSingleton<iConstants>
    {
    public:
        ~iConstants() override = default;

        virtual Bool getProperty(const String& section, const String& name, Color& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, UTFString& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, String& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Vector3& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Vector2& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Float& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, UInt& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Int& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Bool& value) = 0;
    };

    class cConstants : public iConstants
    {
    public:
        cConstants();
        ~cConstants() override;

        void load(const String& fileName);

        Bool getProperty(const String& section, const String& name, Color& value) override;
        Bool getProperty(const String& section, const String& name, UTFString& value) override;
        Bool getProperty(const String& section, const String& name, String& value) override;
        Bool getProperty(const String& section, const String& name, Vector3& value) override;
        Bool getProperty(const String& section, const String& name, Vector2& value) override;
        Bool getProperty(const String& section, const String& name, Float& value) override;
        Bool getProperty(const String& section, const String& name, UInt& value) override;
        Bool getProperty(const String& section, const String& name, Int& value) override;
        Bool getProperty(const String& section, const String& name, Bool& value) override;

    private:
        template <class T>
        Bool getPropertyT(const UTFString& section, const UTFString& name, T& value, const char* signature);

        cPropertyTable m_table;
        String m_file_name;
    };
}
