// The values the player changes and that must survive a restart: window mode, resolution, vertical
// sync, anti-aliasing and the sound volumes. Read at start-up (the per-user copy when there is one,
// the shipped one otherwise) and written back into the per-user folder at shutdown.
#pragma once

#include "vrxPropertyTable.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"

namespace vrx
{
    // Typed reads return false and leave value untouched when the section or key is missing. Long
    // and ULong are the same types as Int and UInt here, so their slots are those of Int and UInt.
    class iSettings : public cSingleton<iSettings>
    {
    public:
        ~iSettings() override = default;

        virtual Bool getProperty(const String& section, const String& name, Color& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, UTFString& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, String& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Vector3& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Vector2& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Float& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, UInt& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Int& value) = 0;
        virtual Bool getProperty(const String& section, const String& name, Bool& value) = 0;

        virtual void setProperty(const String& section, const String& name, const Color& value) = 0;
        virtual void setProperty(const String& section, const String& name, const UTFString& value) = 0;
        virtual void setProperty(const String& section, const String& name, const String& value) = 0;
        virtual void setProperty(const String& section, const String& name, const Vector3& value) = 0;
        virtual void setProperty(const String& section, const String& name, const Vector2& value) = 0;
        virtual void setProperty(const String& section, const String& name, const Float& value) = 0;
        virtual void setProperty(const String& section, const String& name, const UInt& value) = 0;
        virtual void setProperty(const String& section, const String& name, const Int& value) = 0;
        virtual void setProperty(const String& section, const String& name, const Bool& value) = 0;

        virtual void save() = 0;
    };

    class cSettings : public iSettings
    {
    public:
        // fileName is relative ("common/settings.xml"); userFolder is where save writes it and where
        // the per-user copy lies; empty means the engine's per-user folder.
        explicit cSettings(const String& fileName, const String& userFolder = "");
        ~cSettings() override;

        // Reads the file as the resource locations give it. A per-user copy that does not parse is
        // reported and the shipped copy is read in its place.
        void load();

        Bool getProperty(const String& section, const String& name, Color& value) override;
        Bool getProperty(const String& section, const String& name, UTFString& value) override;
        Bool getProperty(const String& section, const String& name, String& value) override;
        Bool getProperty(const String& section, const String& name, Vector3& value) override;
        Bool getProperty(const String& section, const String& name, Vector2& value) override;
        Bool getProperty(const String& section, const String& name, Float& value) override;
        Bool getProperty(const String& section, const String& name, UInt& value) override;
        Bool getProperty(const String& section, const String& name, Int& value) override;
        Bool getProperty(const String& section, const String& name, Bool& value) override;

        void setProperty(const String& section, const String& name, const Color& value) override;
        void setProperty(const String& section, const String& name, const UTFString& value) override;
        void setProperty(const String& section, const String& name, const String& value) override;
        void setProperty(const String& section, const String& name, const Vector3& value) override;
        void setProperty(const String& section, const String& name, const Vector2& value) override;
        void setProperty(const String& section, const String& name, const Float& value) override;
        void setProperty(const String& section, const String& name, const UInt& value) override;
        void setProperty(const String& section, const String& name, const Int& value) override;
        void setProperty(const String& section, const String& name, const Bool& value) override;

        // Writes the whole table into the per-user folder, replacing the old file whole.
        void save() override;

    private:
        template <class T>
        Bool getPropertyT(const String& section, const String& name, T& value, const char* signature);
        template <class T>
        void setPropertyT(const String& section, const String& name, const T& value, const char* signature);
        String userPath() const;
        Bool readShippedCopy();

        cPropertyTable m_table;
        String m_file_name;
        String m_user_folder;
    };
}
