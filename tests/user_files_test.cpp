// Every file of the per-user folder against whatever may stand at its name. The player list, its
// backup, a player's properties, their backup, his level save and the settings are each absent,
// damaged (empty, cut in half, garbage), something other than a file of the player's (a folder, a
// pipe, a link to a good file, to nothing or round in a loop, another user's file) or a file he
// may not read or write; the files of a pair beside the other one good or absent, the settings
// with the shipped ones or without. The real profile, settings and save code starts, plays a
// little and ends; then what could not be read stands exactly as it stood, what was damaged lies
// where the log says, no earlier kept copy is written over, the player is known whenever a file of
// his reads, and the log names what stands at a name that can't be read and never calls it damaged
// or missing. The rows of permissions and of another user's file run the game unprivileged, in a
// child that drops to another user when the tests run as root.
#include "AnotherUser.h"
#include "FolderSnapshot.h"
#include "LevelFixture.h"
#include "LevelSave.h"
#include "vrxCaselessArchive.h"
#include "vrxSettings.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        enum eFile
        {
            LIST,
            LIST_BACKUP,
            PROPERTIES,
            PROPERTIES_BACKUP,
            SAVE,
            SETTINGS
        };

        enum eState
        {
            ABSENT,
            EMPTY,
            CUT,
            GARBAGE,
            FOLDER,
            PIPE,
            LINK_TO_A_GOOD_FILE,
            DANGLING_LINK,
            LINK_LOOP,
            NO_READ_PERMISSION,
            NO_WRITE_PERMISSION,
            ANOTHER_USERS,
            ANOTHER_USERS_PRIVATE,
            ROOTS_TO_AN_UNPRIVILEGED_GAME,
            READ_ONLY_TO_ROOT
        };

        // What becomes of the file, and of the player.
        enum eOutcome
        {
            USED,        // read as it stands and used; never written over nor removed
            READ_NOT_KEPT, // read and used, but it is what the next start reads first and can't be written:
                           // nothing at all is written, and the session is not kept
            LEFT,        // never read (the other file of the pair reads), and left as it stands
            FROM_BACKUP, // missing or unreadable: the other file of the pair stands in, this one stays
            IN_MEMORY,   // nothing reads and something can't be read: nothing is written, the session is not kept
            KEPT_APART,  // damaged: kept beside under a name of its own that the log names
            SET_ASIDE,   // nothing reads, nothing is unreadable: the player's files go into a set-aside folder
            WRITTEN,     // nothing, or a damaged copy the game never reads, stood there: the game writes it anew
            FRESH,       // the player is in the list, but nothing of his properties reads: he starts from the beginning
            UNREAD       // no copy at all, not even the game's own: the load fails, and nothing is saved
        };

        enum eKind
        {
            NOTHING,
            DAMAGED,
            UNREADABLE,
            READ_ONLY
        };

        struct sState
        {
            const char* name;
            eKind kind;
            bool plantedByRoot;      // another user's file: only root can plant it
            bool unprivilegedGame;   // permissions, or root's file: the game runs as another user
            const char* what;        // the log's words for what stands there; TARGET and NAME stand in
        };

        const sState kStates[] = {
            {"Absent", NOTHING, false, false, ""},
            {"Empty", DAMAGED, false, false, ""},
            {"Cut", DAMAGED, false, false, ""},
            {"Garbage", DAMAGED, false, false, ""},
            {"Folder", UNREADABLE, false, false, "a folder"},
            {"Pipe", UNREADABLE, false, false, "a pipe"},
            {"LinkToAGoodFile", UNREADABLE, false, false, "a link to 'TARGET'"},
            {"DanglingLink", UNREADABLE, false, false, "a link to 'TARGET', where nothing stands"},
            {"LinkLoop", UNREADABLE, false, false, "a link to 'NAME' that goes round in a loop"},
            {"NoReadPermission", UNREADABLE, false, true, "a file that can't be read (Permission denied)"},
            {"NoWritePermission", READ_ONLY, false, true, "a read-only file"},
            {"AnotherUsers", UNREADABLE, true, false, "a file of another user"},
            {"AnotherUsersPrivate", UNREADABLE, true, false, "a file of another user"},
            {"RootsToAnUnprivilegedGame", UNREADABLE, true, true, "a file of another user"},
            // Run as it is: root may write any file, but one its owner made read-only stays so.
            {"ReadOnlyToWhoeverRuns", READ_ONLY, false, false, "a read-only file"},
        };

        // One line of a file's table: the outcome beside the other file of its pair (or the shipped
        // settings) and without it.
        struct sOutcomes
        {
            eState state;
            eOutcome beside;
            eOutcome alone;
        };

        const sOutcomes kList[] = {
            {ABSENT, FROM_BACKUP, SET_ASIDE},     {EMPTY, KEPT_APART, SET_ASIDE},
            {CUT, KEPT_APART, SET_ASIDE},         {GARBAGE, KEPT_APART, SET_ASIDE},
            {FOLDER, FROM_BACKUP, IN_MEMORY},     {PIPE, FROM_BACKUP, IN_MEMORY},
            {LINK_TO_A_GOOD_FILE, FROM_BACKUP, IN_MEMORY}, {DANGLING_LINK, FROM_BACKUP, IN_MEMORY},
            {LINK_LOOP, FROM_BACKUP, IN_MEMORY},  {NO_READ_PERMISSION, FROM_BACKUP, IN_MEMORY},
            {NO_WRITE_PERMISSION, READ_NOT_KEPT, READ_NOT_KEPT}, {ANOTHER_USERS, FROM_BACKUP, IN_MEMORY},
            {ANOTHER_USERS_PRIVATE, FROM_BACKUP, IN_MEMORY}, {ROOTS_TO_AN_UNPRIVILEGED_GAME, FROM_BACKUP, IN_MEMORY},
            {READ_ONLY_TO_ROOT, READ_NOT_KEPT, READ_NOT_KEPT},
        };

        // Beside a good list the backup is never read: a damaged one is written over with the list.
        const sOutcomes kListBackup[] = {
            {ABSENT, WRITTEN, SET_ASIDE},         {EMPTY, WRITTEN, SET_ASIDE},
            {CUT, WRITTEN, SET_ASIDE},            {GARBAGE, WRITTEN, SET_ASIDE},
            {FOLDER, LEFT, IN_MEMORY},            {PIPE, LEFT, IN_MEMORY},
            {LINK_TO_A_GOOD_FILE, LEFT, IN_MEMORY}, {DANGLING_LINK, LEFT, IN_MEMORY},
            {LINK_LOOP, LEFT, IN_MEMORY},         {NO_READ_PERMISSION, LEFT, IN_MEMORY},
            {NO_WRITE_PERMISSION, LEFT, USED},    {ANOTHER_USERS, LEFT, IN_MEMORY},
            {ANOTHER_USERS_PRIVATE, LEFT, IN_MEMORY}, {ROOTS_TO_AN_UNPRIVILEGED_GAME, LEFT, IN_MEMORY},
            {READ_ONLY_TO_ROOT, LEFT, USED},
        };

        const sOutcomes kProperties[] = {
            {ABSENT, FROM_BACKUP, FRESH},         {EMPTY, KEPT_APART, SET_ASIDE},
            {CUT, KEPT_APART, SET_ASIDE},         {GARBAGE, KEPT_APART, SET_ASIDE},
            {FOLDER, FROM_BACKUP, IN_MEMORY},     {PIPE, FROM_BACKUP, IN_MEMORY},
            {LINK_TO_A_GOOD_FILE, FROM_BACKUP, IN_MEMORY}, {DANGLING_LINK, FROM_BACKUP, IN_MEMORY},
            {LINK_LOOP, FROM_BACKUP, IN_MEMORY},  {NO_READ_PERMISSION, FROM_BACKUP, IN_MEMORY},
            {NO_WRITE_PERMISSION, READ_NOT_KEPT, READ_NOT_KEPT}, {ANOTHER_USERS, FROM_BACKUP, IN_MEMORY},
            {ANOTHER_USERS_PRIVATE, FROM_BACKUP, IN_MEMORY}, {ROOTS_TO_AN_UNPRIVILEGED_GAME, FROM_BACKUP, IN_MEMORY},
            {READ_ONLY_TO_ROOT, READ_NOT_KEPT, READ_NOT_KEPT},
        };

        const sOutcomes kPropertiesBackup[] = {
            {ABSENT, WRITTEN, FRESH},             {EMPTY, WRITTEN, SET_ASIDE},
            {CUT, WRITTEN, SET_ASIDE},            {GARBAGE, WRITTEN, SET_ASIDE},
            {FOLDER, LEFT, IN_MEMORY},            {PIPE, LEFT, IN_MEMORY},
            {LINK_TO_A_GOOD_FILE, LEFT, IN_MEMORY}, {DANGLING_LINK, LEFT, IN_MEMORY},
            {LINK_LOOP, LEFT, IN_MEMORY},         {NO_READ_PERMISSION, LEFT, IN_MEMORY},
            {NO_WRITE_PERMISSION, LEFT, USED},    {ANOTHER_USERS, LEFT, IN_MEMORY},
            {ANOTHER_USERS_PRIVATE, LEFT, IN_MEMORY}, {ROOTS_TO_AN_UNPRIVILEGED_GAME, LEFT, IN_MEMORY},
            {READ_ONLY_TO_ROOT, LEFT, USED},
        };

        // One column: the save has no backup of its own.
        const sOutcomes kSave[] = {
            {ABSENT, WRITTEN, WRITTEN},           {EMPTY, KEPT_APART, KEPT_APART},
            {CUT, KEPT_APART, KEPT_APART},        {GARBAGE, KEPT_APART, KEPT_APART},
            {FOLDER, LEFT, LEFT},                 {PIPE, LEFT, LEFT},
            {LINK_TO_A_GOOD_FILE, LEFT, LEFT},    {DANGLING_LINK, LEFT, LEFT},
            {LINK_LOOP, LEFT, LEFT},              {NO_READ_PERMISSION, LEFT, LEFT},
            {NO_WRITE_PERMISSION, USED, USED},    {ANOTHER_USERS, LEFT, LEFT},
            {ANOTHER_USERS_PRIVATE, LEFT, LEFT},  {ROOTS_TO_AN_UNPRIVILEGED_GAME, LEFT, LEFT},
            {READ_ONLY_TO_ROOT, USED, USED},
        };

        // The shipped settings stand in for the player's; without them the settings start empty.
        const sOutcomes kSettings[] = {
            {ABSENT, WRITTEN, UNREAD},            {EMPTY, KEPT_APART, KEPT_APART},
            {CUT, KEPT_APART, KEPT_APART},        {GARBAGE, KEPT_APART, KEPT_APART},
            {FOLDER, IN_MEMORY, IN_MEMORY},       {PIPE, IN_MEMORY, IN_MEMORY},
            {LINK_TO_A_GOOD_FILE, IN_MEMORY, IN_MEMORY}, {DANGLING_LINK, IN_MEMORY, IN_MEMORY},
            {LINK_LOOP, IN_MEMORY, IN_MEMORY},    {NO_READ_PERMISSION, IN_MEMORY, IN_MEMORY},
            {NO_WRITE_PERMISSION, USED, USED},    {ANOTHER_USERS, IN_MEMORY, IN_MEMORY},
            {ANOTHER_USERS_PRIVATE, IN_MEMORY, IN_MEMORY}, {ROOTS_TO_AN_UNPRIVILEGED_GAME, IN_MEMORY, IN_MEMORY},
            {READ_ONLY_TO_ROOT, USED, USED},
        };

        struct sFile
        {
            eFile file;
            const char* name;
            const char* path;    // below the per-user folder
            const char* partner; // the other file of the pair, below the per-user folder; null: none
            const char* beside;  // the columns' names; alone null: one column
            const char* alone;
            const sOutcomes* outcomes;
        };

        const sFile kFiles[] = {
            {LIST, "List", "Profiles/profiles.xml", "Profiles/b_profiles.xml", "BackupGood", "BackupAbsent", kList},
            {LIST_BACKUP, "ListBackup", "Profiles/b_profiles.xml", "Profiles/profiles.xml", "ListGood", "ListAbsent",
             kListBackup},
            {PROPERTIES, "Properties", "Profiles/00000001.xml", "Profiles/00000001_b.xml", "BackupGood", "BackupAbsent",
             kProperties},
            {PROPERTIES_BACKUP, "PropertiesBackup", "Profiles/00000001_b.xml", "Profiles/00000001.xml", "PropertiesGood",
             "PropertiesAbsent", kPropertiesBackup},
            {SAVE, "Save", "Profiles/00000001.save", nullptr, "", nullptr, kSave},
            {SETTINGS, "Settings", "common/settings.xml", "shipped", "ShippedGood", "ShippedAbsent", kSettings},
        };

        // Earlier kept copies, each with bytes of its own: none may be written over.
        const char* const kKeptBefore[] = {"Profiles/profiles.xml.damaged-1", "Profiles/b_profiles.xml.damaged-1",
                                           "Profiles/00000001.xml.damaged-1", "Profiles/00000001_b.xml.damaged-1",
                                           "Profiles/00000001.save.bad", "common/settings.xml.bad"};

        struct sRow
        {
            const sFile* file;
            eState state;
            bool partner; // the other file of the pair is good, the shipped settings are there
            eOutcome outcome;

            const sState& planted() const { return kStates[state]; }
        };

        std::vector<sRow> matrix()
        {
            std::vector<sRow> rows;
            for (const sFile& file : kFiles)
            {
                for (size_t k = 0; k < sizeof(kStates) / sizeof(kStates[0]); ++k)
                {
                    const sOutcomes& line = file.outcomes[k];
                    rows.push_back({&file, line.state, true, line.beside});
                    if (file.alone)
                        rows.push_back({&file, line.state, false, line.alone});
                }
            }
            return rows;
        }

        std::string rowName(const ::testing::TestParamInfo<sRow>& info)
        {
            const sRow& row = info.param;
            std::string name = std::string(row.file->name) + "_" + row.planted().name;
            if (row.file->alone)
                name += std::string("_") + (row.partner ? row.file->beside : row.file->alone);
            return name;
        }

        void PrintTo(const sRow& row, std::ostream* out)
        {
            *out << row.file->name << " " << row.planted().name << (row.partner ? " beside " : " alone ");
        }

        // What one start, a little play and an end gave.
        struct sRun
        {
            std::string thrown;   // empty when the start went through
            int level = -1;       // Anna's Level once started, 0 when she has none
            bool keeps = false;   // the profile keeps the progress
            bool offered = false; // a save is there to continue
            bool saved = false;   // the level was saved
            int music = -1;       // the settings' music volume, -1 when they have none
            std::vector<std::string> lines;
        };

        // The run as text, for a child's answer, and back.
        std::string encode(const sRun& run)
        {
            std::string text;
            auto put = [&text](const std::string& field) { text += std::to_string(field.size()) + ":" + field; };
            put(run.thrown);
            for (int number : {run.level, int(run.keeps), int(run.offered), int(run.saved), run.music})
                put(std::to_string(number));
            for (const std::string& line : run.lines)
                put(line);
            return text;
        }

        bool decode(const std::string& text, sRun& run)
        {
            std::vector<std::string> fields;
            for (size_t at = 0; at < text.size();)
            {
                const size_t colon = text.find(':', at);
                if (colon == std::string::npos)
                    return false;
                const size_t length = std::stoul(text.substr(at, colon - at));
                fields.push_back(text.substr(colon + 1, length));
                at = colon + 1 + length;
            }
            if (fields.size() < 6)
                return false;
            run.thrown = fields[0];
            run.level = std::stoi(fields[1]);
            run.keeps = fields[2] == "1";
            run.offered = fields[3] == "1";
            run.saved = fields[4] == "1";
            run.music = std::stoi(fields[5]);
            run.lines.assign(fields.begin() + 6, fields.end());
            return true;
        }

        // What a log line says of the file at path, each time it names it: the words after the name
        // up to the end of their clause. A longer name that begins with path ("….damaged-1") is
        // another file.
        std::vector<std::string> clausesOf(const std::string& line, const std::string& path)
        {
            std::vector<std::string> clauses;
            for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at + 1))
            {
                size_t from = at + path.size();
                if (from < line.size() && (std::isalnum(static_cast<unsigned char>(line[from])) ||
                                           std::string("._-/").find(line[from]) != std::string::npos))
                    continue;
                if (from < line.size() && line[from] == '\'')
                    ++from;
                size_t to = line.size();
                for (const char* end : {"; ", ". ", ", and "})
                    to = std::min(to, line.find(end, from));
                clauses.push_back(line.substr(from, to - from));
            }
            return clauses;
        }

        // The name after "kept as " in the clause, quoted or not; empty when there is none.
        std::string keptAs(const std::string& clause)
        {
            const size_t at = clause.find("kept as ");
            if (at == std::string::npos)
                return std::string();
            size_t from = at + 8;
            const bool quoted = from < clause.size() && clause[from] == '\'';
            if (quoted)
                ++from;
            const size_t to = clause.find_first_of(quoted ? "'" : " ):", from);
            return clause.substr(from, to == std::string::npos ? std::string::npos : to - from);
        }

        bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

        // A small level with one goal, whose save passes the level's check.
        const char* kConfig =
            R"(<GameConfig auto_rent_time="0" max_money_value="999999" max_workers_value="99">
                <UI feature_show_time="0.5" UsePyro="false"/></GameConfig>)";
        const char* kTypes =
            R"(<Units><U Name="Money"/><U Name="Men"/><U Name="LotCell" Category="cell" Size="1 1"/></Units>)";
        const char* kLevel = R"(<Level><InitialResources><R Name="Money" Count="500"/><R Name="Men" Count="5"/>
                </InitialResources><Goals><G type="0" number="90000"/></Goals><Results GoldTime="120" SilverTime="300"/>
                <Cells><C Type='LotCell' Pos='0 0'/><C Type='LotCell' Pos='1 0'/></Cells><Units/></Level>)";

        const char* kPlayersSettings = "<main><sound music_volume=\"70\"/></main>";
        const char* kShippedSettings = "<main><graph vsync=\"1\"/><sound music_volume=\"50\"/></main>";

        class UserFilesMatrix : public LevelFixture, public ::testing::WithParamInterface<sRow>
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                delete cProfile::getSingletonPtr();
                m_profile = nullptr;
                std::filesystem::remove_all(shared() + "Profiles");
                installCaselessArchives();
            }

            // The per-user folder, ending in "/".
            std::string shared() const { return m_user->path() + "/vrxApplication/"; }
            std::string path() const { return shared() + GetParam().file->path; }
            std::string target() const { return shared() + "elsewhere/" + GetParam().file->name; }
            std::string nowhere() const { return shared() + "elsewhere/nothing"; }

            static void put(const std::string& path, const std::string& bytes)
            {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            }

            // Anna (ID 1, Level 7) with her list, properties, backups and level save, the player's
            // settings, the shipped ones when the row has them, and the earlier kept copies; answers
            // the good bytes of the row's file.
            std::string plantAnna()
            {
                const sRow& row = GetParam();
                new cProfile(UTFString("Anna"));
                cProfile::setIntProperty("Level", 7);
                if (row.file->file == SAVE)
                {
                    loadLevel(kConfig, kTypes, kLevel);
                    EXPECT_TRUE(m_game->save()) << "a good save to start from";
                }
                else
                {
                    put(shared() + "Profiles/00000001.save", "Anna's street");
                }
                delete cProfile::getSingletonPtr();
                put(shared() + "common/settings.xml", kPlayersSettings);
                if (row.partner || row.file->file != SETTINGS)
                    writeGameFile("common/settings.xml", kShippedSettings);
                for (const char* kept : kKeptBefore)
                    put(shared() + kept, std::string("an earlier kept copy of ") + kept);
                std::ifstream in(path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                if (!row.partner && row.file->partner && row.file->file != SETTINGS)
                    std::filesystem::remove(shared() + row.file->partner);
                return bytes.str();
            }

            // Puts the row's state at the file's name; false when it can't be made here.
            bool plantState(const std::string& good)
            {
                const std::string at = path();
                std::filesystem::remove(at);
                std::string garbage(300, '\0');
                for (size_t k = 0; k < garbage.size(); ++k)
                    garbage[k] = static_cast<char>(k * 7919 + 13);
                switch (GetParam().state)
                {
                case ABSENT:
                    return true;
                case EMPTY:
                    put(at, "");
                    return true;
                case CUT:
                    put(at, good.substr(0, good.size() / 2));
                    return true;
                case GARBAGE:
                    put(at, garbage);
                    return true;
                case FOLDER:
                    put(at + "/inside.txt", "a file of the player's in the folder");
                    return true;
                case PIPE:
                    return mkfifo(at.c_str(), 0600) == 0;
                case LINK_TO_A_GOOD_FILE:
                    put(target(), good);
                    return symlink(target().c_str(), at.c_str()) == 0;
                case DANGLING_LINK:
                    return symlink(nowhere().c_str(), at.c_str()) == 0;
                case LINK_LOOP:
                    return symlink(std::filesystem::path(at).filename().c_str(), at.c_str()) == 0;
                case NO_READ_PERMISSION:
                    put(at, good);
                    return (geteuid() != 0 || chown(at.c_str(), kAnotherUser, kAnotherGroup) == 0) &&
                           chmod(at.c_str(), 0200) == 0;
                case NO_WRITE_PERMISSION:
                    put(at, good);
                    return (geteuid() != 0 || chown(at.c_str(), kAnotherUser, kAnotherGroup) == 0) &&
                           chmod(at.c_str(), 0400) == 0;
                case ANOTHER_USERS:
                case ANOTHER_USERS_PRIVATE:
                    put(at, good);
                    return chown(at.c_str(), kAnotherUser, kAnotherGroup) == 0 &&
                           chmod(at.c_str(), GetParam().state == ANOTHER_USERS ? 0644 : 0600) == 0;
                case ROOTS_TO_AN_UNPRIVILEGED_GAME:
                    put(at, good);
                    return chmod(at.c_str(), 0644) == 0;
                case READ_ONLY_TO_ROOT:
                    put(at, good);
                    return chmod(at.c_str(), GetParam().file->file == SETTINGS ? 0444 : 0400) == 0;
                }
                return false;
            }

            // The start, a little play and the end, as the game goes through them.
            sRun play()
            {
                const sRow& row = GetParam();
                m_lines.clear();
                sRun run;
                try
                {
                    if (row.file->file == SETTINGS)
                    {
                        // The per-user folder is looked in first, as the engine arranges it.
                        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
                        groups.removeResourceLocation(m_dir + "/data", "GameData");
                        groups.addResourceLocation(m_user->path() + "/vrxApplication", "CaselessUserFolder", "GameData",
                                                   true);
                        addLocations({"data"});
                        // Saved at the end whether the load went through or not, as the engine's shutdown does.
                        cSettings settings("common/settings.xml", shared());
                        try
                        {
                            settings.load();
                        }
                        catch (const String& stack)
                        {
                            run.thrown = stack;
                        }
                        UInt music = 0;
                        if (settings.getProperty("sound", "music_volume", music))
                            run.music = static_cast<int>(music);
                        settings.setProperty("sound", "sound_volume", UInt(33));
                        settings.save();
                    }
                    else
                    {
                        cProfile* anna = new cProfile(UTFString("Anna"));
                        run.level = cProfile::hasIntProperty("Level") ? cProfile::getIntProperty("Level") : 0;
                        run.keeps = anna->keepsProgress();
                        if (row.file->file == SAVE)
                            run.offered = hasBinarySave();
                        cProfile::setIntProperty("Coins", 3);
                        if (row.file->file == SAVE)
                        {
                            run.saved = m_game->save();
                            deleteBinarySave();
                        }
                        delete anna;
                    }
                }
                catch (const String& stack)
                {
                    run.thrown = stack;
                }
                catch (const std::exception& e)
                {
                    run.thrown = e.what();
                }
                run.lines = m_lines;
                return run;
            }

            // The log's words for what stands at the row's name.
            std::string what() const
            {
                std::string text = GetParam().planted().what;
                const std::string to = GetParam().state == DANGLING_LINK ? nowhere() : target();
                const std::string name = std::filesystem::path(path()).filename().string();
                for (const auto& stand : {std::make_pair(std::string("TARGET"), to), std::make_pair(std::string("NAME"), name)})
                {
                    const size_t at = text.find(stand.first);
                    if (at != std::string::npos)
                        text.replace(at, stand.first.size(), stand.second);
                }
                return text;
            }

            // What was planted and not damaged stands as it stood, below a folder too; no earlier kept
            // copy is written over, nor is a link's target, nor is anything made where a link leads.
            void expectStanding(const tSnapshot& before, const tSnapshot& after) const
            {
                const std::string name = GetParam().file->path;
                const eKind kind = GetParam().planted().kind;
                for (const auto& entry : before)
                {
                    const bool planted = entry.first == name || entry.first.rfind(name + "/", 0) == 0;
                    const bool kept = std::find_if(std::begin(kKeptBefore), std::end(kKeptBefore), [&](const char* k) {
                                          return entry.first == k;
                                      }) != std::end(kKeptBefore);
                    if (!(planted && kind != DAMAGED && kind != NOTHING) && !kept && entry.first.rfind("elsewhere/", 0) != 0)
                        continue;
                    const auto now = after.find(entry.first);
                    if (now == after.end())
                        ADD_FAILURE() << entry.first << " was " << entry.second << ", and is gone";
                    else
                        EXPECT_EQ(entry.second, now->second) << entry.first;
                }
                EXPECT_EQ(0u, after.count("elsewhere/nothing")) << "nothing is written through a dangling link";
            }

            // What the start gave the player, and what the end wrote.
            void expectOutcome(const sRun& run, const tSnapshot& before, const tSnapshot& after) const
            {
                const sRow& row = GetParam();
                const std::string name = row.file->path;
                EXPECT_EQ(row.outcome == UNREAD, !run.thrown.empty()) << "whether the start fails: " << run.thrown;
                const bool profileFile = row.file->file != SAVE && row.file->file != SETTINGS;
                if (row.file->file != SETTINGS)
                {
                    const bool known = !profileFile || row.outcome == USED || row.outcome == READ_NOT_KEPT ||
                                       row.outcome == LEFT ||
                                       row.outcome == FROM_BACKUP || row.outcome == KEPT_APART || row.outcome == WRITTEN;
                    EXPECT_EQ(known, run.level == 7) << "Anna's level is " << run.level;
                    EXPECT_EQ(!(profileFile && (row.outcome == IN_MEMORY || row.outcome == READ_NOT_KEPT)), run.keeps)
                        << "whether the progress is kept";
                }
                if (row.file->file == SAVE)
                {
                    EXPECT_EQ(row.outcome == USED, run.offered) << "whether the save is offered";
                    EXPECT_EQ(row.outcome == WRITTEN || row.outcome == KEPT_APART, run.saved) << "whether the level is saved";
                }
                const auto now = after.find(name);
                if (row.file->file == SETTINGS)
                {
                    EXPECT_EQ(row.outcome == USED ? 70 : row.partner ? 50 : -1, run.music) << "the music volume read";
                    const bool written = row.outcome == WRITTEN || row.outcome == KEPT_APART;
                    EXPECT_EQ(written, now != after.end() && has(now->second.bytes, "sound_volume=\"33\""))
                        << "whether the settings played are saved";
                }
                if (row.outcome == WRITTEN && profileFile)
                {
                    const auto partner = after.find(row.file->partner);
                    ASSERT_TRUE(now != after.end() && S_ISREG(now->second.mode)) << name << " is written";
                    ASSERT_TRUE(partner != after.end());
                    EXPECT_EQ(partner->second.bytes, now->second.bytes) << "the backup is written as its file";
                }
                if (row.outcome == IN_MEMORY || row.outcome == UNREAD || row.outcome == READ_NOT_KEPT)
                {
                    EXPECT_TRUE(before == after) << "nothing at all is written while a file can't be read";
                }
                EXPECT_EQ(row.outcome == SET_ASIDE, has(log(run), "set aside in '"))
                    << "whether the player's files are set aside";
            }

            // A damaged file's bytes lie where the log says: beside it, or in the set-aside folder.
            void expectDamagedKept(const sRun& run, const tSnapshot& before) const
            {
                const sRow& row = GetParam();
                if (row.planted().kind != DAMAGED || (row.outcome != KEPT_APART && row.outcome != SET_ASIDE))
                    return;
                std::string place;
                for (const std::string& line : run.lines)
                {
                    for (const std::string& clause : clausesOf(line, path()))
                    {
                        if (!keptAs(clause).empty())
                            place = keptAs(clause);
                    }
                    const size_t aside = line.find("set aside in '");
                    if (aside != std::string::npos && row.outcome == SET_ASIDE)
                        place = line.substr(aside + 14, line.find('\'', aside + 14) - aside - 14) +
                                std::filesystem::path(path()).filename().string();
                }
                ASSERT_FALSE(place.empty()) << "the log says where the damaged file is kept";
                std::ifstream in(place, std::ios::binary);
                std::stringstream kept;
                kept << in.rdbuf();
                EXPECT_TRUE(in && kept.str() == before.at(row.file->path).bytes) << "the damaged bytes are at " << place;
            }

            // The log names what stands at a name that can't be read (or written), and never calls it
            // damaged or missing; nor does it call a damaged file unreadable.
            void expectTrueLog(const sRun& run) const
            {
                const eKind kind = GetParam().planted().kind;
                bool named = false;
                for (const std::string& line : run.lines)
                {
                    for (const std::string& clause : clausesOf(line, path()))
                    {
                        if (kind == UNREADABLE || kind == READ_ONLY)
                        {
                            const bool says = clause.rfind(" is", 0) == 0 || clause.rfind(" are", 0) == 0 ||
                                              clause.rfind(" can", 0) == 0;
                            EXPECT_TRUE(!says || has(clause, what())) << "not named as " << what() << ": " << line;
                            EXPECT_FALSE(has(clause, "damaged") || has(clause, "missing")) << line;
                            named = named || has(clause, what());
                        }
                        if (kind == DAMAGED)
                        {
                            EXPECT_FALSE(has(clause, "can't be read")) << line;
                        }
                    }
                }
                if (kind == UNREADABLE || kind == READ_ONLY)
                {
                    EXPECT_TRUE(named) << "no line says that " << path() << " is " << what();
                }
            }

            static std::string log(const sRun& run)
            {
                std::string text;
                for (const std::string& line : run.lines)
                    text += line + "\n";
                return text;
            }
        };

        TEST_P(UserFilesMatrix, StartPlayAndEnd)
        {
            const sState& state = GetParam().planted();
            const std::string noOtherUser = whyNoOtherUser();
            if (state.plantedByRoot && !noOtherUser.empty())
                GTEST_SKIP() << "another user's file can't be planted here: " << noOtherUser;
            // Unprivileged already, the game's own process is as good as the child.
            const bool inChild = state.unprivilegedGame && noOtherUser.empty();

            const std::string good = plantAnna();
            ASSERT_FALSE(good.empty()) << "the good " << GetParam().file->path;
            if (inChild)
            {
                ASSERT_TRUE(giveToAnotherUser(m_user->path()));
                ASSERT_TRUE(giveToAnotherUser(m_dir));
            }
            ASSERT_TRUE(plantState(good)) << state.name << ": " << std::strerror(errno);
            const tSnapshot before = snapshot(shared());
            sRun run;
            if (inChild)
            {
                const std::string answer = asAnotherUser([this]() { return encode(play()); });
                ASSERT_TRUE(decode(answer, run)) << answer;
            }
            else
            {
                run = play();
            }
            const tSnapshot after = snapshot(shared());

            SCOPED_TRACE("the log:\n" + log(run));
            expectStanding(before, after);
            expectOutcome(run, before, after);
            expectDamagedKept(run, before);
            expectTrueLog(run);
        }

        INSTANTIATE_TEST_SUITE_P(EveryFile, UserFilesMatrix, ::testing::ValuesIn(matrix()), rowName);
    }
}

namespace vrx::test
{
    namespace
    {
        // A list entry beside Anna's (ID 1): Zed with an ID that is no player's, a valid one of ten
        // digits, or Anna's own.
        struct sListEntry
        {
            const char* name;
            const char* attribute; // Zed's ID attribute as written; null: none
            unsigned long long id; // the ID the game takes from it; 0: none, the entry is dropped
        };

        const sListEntry kEntries[] = {
            {"NoID", nullptr, 0},
            {"Zero", "ID=\"0\"", 0},
            {"Letters", "ID=\"abc\"", 0},
            {"PastTheLastID", "ID=\"4294967296\"", 0},
            {"Empty", "ID=\"\"", 0},
            {"Negative", "ID=\"-1\"", 0},
            {"TheLastID", "ID=\"4294967295\"", 4294967295ull},
            {"AnnasID", "ID=\"1\"", 1},
        };

        enum eDeed
        {
            DELETE_ZED,    // Anna deletes Zed
            ANNA_ASIDE,    // Anna's properties are damaged without a backup: her files are set aside
            NEW_PLAYER     // Bea comes new to the list
        };

        struct sEntryRow
        {
            const sListEntry* entry;
            eDeed deed;
        };

        std::vector<sEntryRow> entryRows()
        {
            std::vector<sEntryRow> rows;
            for (const sListEntry& entry : kEntries)
            {
                for (eDeed deed : {DELETE_ZED, ANNA_ASIDE, NEW_PLAYER})
                    rows.push_back({&entry, deed});
            }
            return rows;
        }

        std::string entryRowName(const ::testing::TestParamInfo<sEntryRow>& info)
        {
            const char* deeds[] = {"DeleteZed", "AnnaAside", "NewPlayer"};
            return std::string(info.param.entry->name) + "_" + deeds[info.param.deed];
        }

        void PrintTo(const sEntryRow& row, std::ostream* out) { *out << entryRowName({row, 0}); }

        // Names of the profiles folder that are no entry's files, whatever the list says: each must
        // keep its bytes through every deed.
        const char* const kNobodys[] = {"notes.txt",     "profiles.xml.damaged-1", "00000001.save.bad",
                                        "00000000.xml",  "00000000.save",          "0.xml",
                                        "4294967296.xml", "00000001_notes.txt"};

        class ListEntries : public LevelFixture, public ::testing::WithParamInterface<sEntryRow>
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                delete cProfile::getSingletonPtr();
                std::filesystem::remove_all(profiles());
            }

            std::string profiles() const { return m_user->path() + "/vrxApplication/Profiles/"; }

            void put(const std::string& name, const std::string& bytes) const
            {
                std::filesystem::create_directories(profiles());
                std::ofstream(profiles() + name, std::ios::binary | std::ios::trunc) << bytes;
            }

            // Anna (ID 1, Level 7) with her files and Zed's entry in the list and its backup, Zed's
            // files when his ID is one, and the files that are nobody's.
            void plant()
            {
                const sListEntry& zed = *GetParam().entry;
                new cProfile(UTFString("Anna"));
                cProfile::setIntProperty("Level", 7);
                delete cProfile::getSingletonPtr();
                put("00000001.save", "Anna's street");
                const std::string list = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
                                         "<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >\n"
                                         "<Profile Name=\"Anna\" ID=\"1\" />\n<Profile Name=\"Zed\" " +
                                         (zed.attribute ? zed.attribute : "") + " />\n</Profiles>";
                put("profiles.xml", list);
                put("b_profiles.xml", list);
                if (zed.id > 1)
                {
                    put("4294967295.xml", "<Props><prop Name=\"Level\" Val=\"9\" Type=\"Int\"/></Props>");
                    put("4294967295.save", "Zed's street");
                }
                for (const char* name : kNobodys)
                    put(name, std::string("nobody's ") + name);
            }
        };

        TEST_P(ListEntries, TakeNoFileThatIsNotTheirs)
        {
            const sListEntry& zed = *GetParam().entry;
            const eDeed deed = GetParam().deed;
            plant();
            if (deed == ANNA_ASIDE)
            {
                put("00000001.xml", "<Props><prop Name=\"Level\" Val=\"7\" Ty");
                std::filesystem::remove(profiles() + "00000001_b.xml");
            }
            const tSnapshot before = snapshot(profiles());
            m_lines.clear();

            cProfile* profile = new cProfile(UTFString(deed == NEW_PLAYER ? "Bea" : "Anna"));
            const std::string id = profile->getProfileID();
            EXPECT_TRUE(profile->keepsProgress());
            cProfile::NAME_LIST names;
            profile->getNames(names);
            const bool listed = std::find(names.begin(), names.end(), UTFString("Zed")) != names.end();
            EXPECT_EQ(zed.id != 0, listed) << "whether Zed stays in the list";
            if (zed.id == 0)
            {
                EXPECT_EQ(1u, linesWith("\"Zed\"").size()) << "one line tells Zed's entry is dropped";
                EXPECT_EQ(1u, linesWith("the entry is dropped from the list, and no file is taken for it").size());
            }
            bool deleted = false;
            if (deed == DELETE_ZED)
                deleted = profile->deleteProfile(UTFString("Zed"));
            delete cProfile::getSingletonPtr();
            EXPECT_EQ(deed == DELETE_ZED && zed.id != 0, deleted) << "whether the delete is done";
            EXPECT_EQ(deed != ANNA_ASIDE, linesWith("set aside in").empty()) << "only Anna's damaged files go aside";
            EXPECT_TRUE(linesWith("The player list is lost").empty());
            if (deed == NEW_PLAYER || deed == ANNA_ASIDE)
            {
                // Anna's own ID is free again once her files are set aside, unless Zed holds it.
                for (const char* taken : {"00000000", "00000001", "4294967295"})
                {
                    if (deed == NEW_PLAYER || zed.id == 1 || std::string(taken) != "00000001")
                    {
                        EXPECT_NE(taken, id) << "a new ID is no ID the list or a file holds";
                    }
                }
            }
            else
            {
                EXPECT_EQ("00000001", id);
            }

            // Every file that is not Anna's or Zed's own keeps its bytes where it stood; Zed's go
            // only with his delete while no other entry names his ID, Anna's only aside whole.
            const tSnapshot after = snapshot(profiles());
            for (const auto& file : before)
            {
                const std::string& name = file.first;
                if (name == "profiles.xml" || name == "b_profiles.xml")
                    continue;
                const bool annas = name.rfind("00000001.", 0) == 0 || name.rfind("00000001_b.", 0) == 0;
                const bool zeds = name.rfind("4294967295.", 0) == 0;
                const auto now = after.find(name);
                if (annas && name != "00000001.save.bad" && deed == ANNA_ASIDE)
                {
                    if (id != "00000001")
                    {
                        EXPECT_TRUE(now == after.end()) << name << " is set aside";
                    }
                    const auto aside = after.find("set-aside-1/" + name);
                    ASSERT_TRUE(aside != after.end()) << name;
                    EXPECT_EQ(file.second.bytes, aside->second.bytes) << name;
                    continue;
                }
                if (zeds && deed == DELETE_ZED && zed.id > 1)
                {
                    EXPECT_TRUE(now == after.end()) << name << " goes with Zed";
                    continue;
                }
                ASSERT_TRUE(now != after.end()) << name << " is gone";
                // Anna's properties are saved again when she leaves.
                const bool rewritten = annas && (name == "00000001.xml" || name == "00000001_b.xml") && deed == DELETE_ZED;
                if (!rewritten)
                {
                    EXPECT_EQ(file.second.bytes, now->second.bytes) << name;
                }
            }

            // Anna comes back as she was, unless her files were set aside.
            m_lines.clear();
            new cProfile(UTFString("Anna"));
            EXPECT_EQ(deed == ANNA_ASIDE ? 0 : 7, cProfile::hasIntProperty("Level") ? cProfile::getIntProperty("Level") : 0);
            delete cProfile::getSingletonPtr();
            EXPECT_TRUE(linesWith("The player list is lost").empty());
        }

        INSTANTIATE_TEST_SUITE_P(BesideAnna, ListEntries, ::testing::ValuesIn(entryRows()), entryRowName);
    }
}
