// The player profiles: a list of named profiles in the profiles folder and the current one, whose
// typed properties (progress, awards, tutorial state, sound volumes) live in static tables that
// the game reads and writes from anywhere on the main thread.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <list>
#include <map>

namespace vrx
{
    class iXml;
    class cXml;

    class cProfile : public cSingleton<cProfile>
    {
    public:
        typedef std::list<UTFString> NAME_LIST;
        // Names are ordered by their 16-bit code units: "Zoe" comes before "adam".
        typedef std::map<UTFString, ULong> tProfiles;
        // Why each file that stays was not set aside, by its name in the profiles folder.
        typedef std::map<String, String> tStays;

        // Loads the profile of that name, or creates it when the list does not hold it, and applies
        // its sound volumes (or stores the current ones in it). The name must not be empty.
        explicit cProfile(const UTFString& name);
        // Saves the profile with the current volumes, unless it was deleted through this object.
        ~cProfile() override;

        // Takes the list from a parsed list file's root.
        void loadHeaders(iXml* xml_doc);
        // Writes "profiles.xml" and its backup when the list changed; deletes both when it is empty.
        // A load takes the newer of a file and its backup (each save writes one stamp into both, past
        // every stamp before it). Of the two, the file is written first, or the backup while the
        // file can't be read, and where that one can't be written neither is: the session then
        // keeps nothing from that moment on (keepsProgress), as the change would not be found. The
        // saves never throw for a file they cannot write: it is logged, and the game goes on with
        // the profile it holds.
        void saveHeaders();
        void save();
        // Writes the current profile's property file and its backup, in the same way.
        void saveAllProps();
        // Adds the current name to the list under a new ID with empty properties; writes nothing.
        // The new ID lies above every ID of the list and of the files in the folder while one is left
        // there, and is otherwise the lowest that neither holds; only when every 32-bit ID is held
        // is the profile held in memory only (keepsProgress), and the log says so.
        void createProfile();
        // Removes the profile and its files: the list is written first, and his files (the names his
        // ID gives in the game's own forms, and only those that are the player's own writable files)
        // go only once no list file a later start may read names him (one that can't be read may)
        // and no name left in the list holds his ID. The first remaining name becomes the current
        // one, and the caller is expected to replace this object by one for it. False, with the
        // player still listed and his files as they were, when the name is not in the list, the
        // list is not kept (keepsProgress), or the list can't be written (which makes the session
        // keep nothing from then on): a delete that is never written would be undone by the next
        // start.
        Bool deleteProfile(const UTFString& name);
        // Appends every profile name in list order.
        void getNames(NAME_LIST& names) const;
        String getProfileID() const;
        void storeSoundVolumes();

        // The folder holding the list and the property files, ending in "/".
        static String getProfilesDir();
        // The current user recorded in the list file (or its backup); empty when there is none.
        static UTFString readCurrentUser();
        static Bool hasCurrentUser();
        // Decimal, left-padded with "0" to eight digits.
        static String formatProfileID(ULong id);
        // Control characters cannot stand in an XML file, not even escaped: the name dialogs refuse
        // them, and a name read from a file drops them, so that no list is written that cannot be
        // read again.
        static Bool isControlCode(UInt code);
        static UTFString withoutControls(const UTFString& name);
        // Moves every profile file of the profiles folder (the list files and the files an ID names in
        // the game's own forms) into a new sub-folder of its own, "set-aside-" and the first number
        // whose folder does not exist yet, and logs where. Anything else there, and every sub-folder,
        // stays. A file that can't be read (a link, a pipe, another user's) or cannot be moved stays
        // where it is, logged with the reason; a list file that stays is
        // given to listsLeft instead, when given, for the caller to say what becomes of it. Never
        // throws. False, with nothing moved, when the folder can't be listed: the reason goes to
        // notListed when given, else to the log.
        static Bool setProfileFilesAside(tStays* listsLeft = nullptr, String* notListed = nullptr);
        // False when this profile is held in memory only, and nothing of it reaches the disk: no ID
        // was left for it, a damaged list could not be kept from being written over, or the list or
        // the player's properties could not be read. The game plays on; a level save is neither
        // written, continued nor removed.
        Bool keepsProgress() const { return !m_keeps_nothing; }
        // keepsProgress of the current player's object, or of the last one once it is gone: the
        // settings are saved at the very end, after the profile, and keep nothing either where the
        // player's progress was not kept. True before any player was named.
        static Bool lastPlayerKeepsProgress();
        // What stops this session's changes from reaching the next start, judged now by the look
        // the saves make: nothing kept (keepsProgress), or the list or the player's property file
        // (the one of each that the next start reads first) that can't be saved, with why. Empty
        // when the next save of the profile can be found by the next start (a full disk shows only
        // when a save is made).
        String whatStopsKeeping() const;

        // Typed properties of the current profile. A get of an absent name adds it with the type's
        // default, which is then saved like any other property; a has adds nothing.
        static Float getFloatProperty(const String& name);
        static void setFloatProperty(const String& name, const Float& value);
        static Bool hasFloatProperty(const String& name);
        static Int getIntProperty(const String& name);
        static void setIntProperty(const String& name, const Int& value);
        static Bool hasIntProperty(const String& name);
        static UInt getUIntProperty(const String& name);
        static void setUIntProperty(const String& name, const UInt& value);
        static Bool hasUIntProperty(const String& name);
        static Long getLongProperty(const String& name);
        static void setLongProperty(const String& name, const Long& value);
        static Bool hasLongProperty(const String& name);
        static ULong getULongProperty(const String& name);
        static void setULongProperty(const String& name, const ULong& value);
        static Bool hasULongProperty(const String& name);
        static Color getColorProperty(const String& name);
        static void setColorProperty(const String& name, const Color& value);
        static Bool hasColorProperty(const String& name);
        static Bool getBoolProperty(const String& name);
        static void setBoolProperty(const String& name, const Bool& value);
        static Bool hasBoolProperty(const String& name);
        static UInt16 getUInt16Property(const String& name);
        static void setUInt16Property(const String& name, const UInt16& value);
        static Bool hasUInt16Property(const String& name);
        static Vector2 getVector2Property(const String& name);
        static void setVector2Property(const String& name, const Vector2& value);
        static Bool hasVector2Property(const String& name);
        static String getStringProperty(const String& name);
        static void setStringProperty(const String& name, const String& value);
        static Bool hasStringProperty(const String& name);
        static UTFString getUTFStringProperty(const String& name);
        static void setUTFStringProperty(const String& name, const UTFString& value);
        static Bool hasUTFStringProperty(const String& name);

        // Sets one property from its type word ("Int", "Color", ...) and its value text; an unknown
        // type word is ignored, and a text that does not read as the type stores its default.
        static void setProperty(const String& type_name, const String& name, const WString& val);
        static void clearAllProps();
        // The property file's text for the current tables: every type in turn, each in name order.
        static UTFString getPropsText();

        // The current profile's name, as the player typed it.
        UTFString m_name;

    private:
        void load();
        // Reads the current player's properties from his file or its backup. A file that can't be
        // read leaves him playing in memory; damaged files with no backup that reads set his files
        // aside, and he starts anew under a new ID.
        void loadProperties();
        // This session's player lives in memory only, from the beginning, under the ID 0 that no
        // file carries: nothing of his is kept, and nothing on disk is written over.
        void playInMemory();
        // The list's text, as the save writes it before it adds its stamp.
        UTFString composeHeaders() const;
        // Writes the list as it is held, or removes its files when it is empty; whether the next
        // start reads it so. When not, the session keeps nothing from now on.
        Bool writeList();
        // A file the next start reads first could not be written: nothing more is, from now on.
        void keepNothingFromNow(const String& why);
        // Moves the files of the current player's ID (its properties, their backup, its level
        // save) into a new set-aside folder, and logs where.
        void setPlayerFilesAside(ULong id);
        // Renames a list file that the setting aside left in place to a name of its own beside it,
        // logging it with the reason it was not set aside; false when one stays under its name,
        // which no new list may then replace.
        static Bool keepDamagedListApart(const tStays& whyNotAside);

        Bool m_now_playing = false;
        // Past the last 32-bit ID once it is given, so that the list never counts back to 0.
        unsigned long long m_next_id = 1;
        tProfiles m_profiles;
        Bool m_headers_changed = false;
        Bool m_deleted = false;
        Bool m_keeps_nothing = false;
        // The highest stamp the list and the player's properties carry, as read or last written.
        unsigned long long m_list_stamp = 0;
        unsigned long long m_props_stamp = 0;
    };
}
