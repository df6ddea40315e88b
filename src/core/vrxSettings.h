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

        // Reads the per-user copy, or without one the file as the resource locations give it. A
        // per-user copy that does not parse is reported, kept beside as "NAME.bad" (then
        // "NAME.bad-2", ...), and the shipped copy is read
        // in its place with what still reads of the player's. One that can't be read (a link, a
        // pipe, no permission, another user's) is left as it is: the shipped copy serves the
        // session, and save writes nothing.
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

        // Writes the whole table into the per-user folder, replacing the old file whole; whatever
        // else than a writable file of the player's stands there is left as it is, and logged. A
        // session that keeps nothing of the player's (his progress is not kept, or the per-user
        // folder keeps nothing) writes nothing either, and says so.
        void save() override;
        // What stops save from writing, by the look it makes first: settings that were not read, a
        // per-user copy left as it is, a session whose player's progress is not kept, or what
        // stands at the file's name or in its folder. Empty when save writes (a full disk shows
        // only then).
        String whatStopsSaving() const;

        // What the table holds now is how the session started: load takes what it read, and the
        // start-up takes it again once it has put right what it refuses (a size no window can
        // have), which is no change of the player's.
        void markStart();
        // Whether a value outside the sections passed over was changed, added or dropped since the
        // start, as text.
        Bool changedSinceStart(const StringVector& passedOver) const;

    private:
        template <class T>
        Bool getPropertyT(const String& section, const String& name, T& value, const char* signature);
        template <class T>
        void setPropertyT(const String& section, const String& name, const T& value, const char* signature);
        String userPath() const;
        // The per-user copy, else the shipped one; load's work.
        void readCopies();
        Bool readShippedCopy();

        cPropertyTable m_table;
        // The table as the session started (markStart).
        cPropertyTable m_start;
        String m_file_name;
        String m_user_folder;
        // The per-user copy could not be read, or was damaged and could not be kept apart: this
        // session writes nothing in its place.
        Bool m_keeps_nothing = false;
        // Set once load has read the settings whole; until then save writes nothing.
        Bool m_loaded = false;
    };
}
