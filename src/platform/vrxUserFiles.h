// What a file of the per-user folder is, decided in one place for every reader and writer there
// (the player list, a player's properties, his level save, the settings, the files that override
// the game's own). A file is absent, read whole, or unreadable; whether bytes read whole are
// damaged is the reader's call. Whatever could not be read is the player's business: it is never
// moved, renamed, deleted, nor written at its name or through it.
#pragma once

#include "vrxTypes.h"

#include <functional>
#include <string>

struct stat;

namespace vrx
{
    enum eUserFile
    {
        UF_ABSENT = 0,    // nothing stands at the name: it is made when first written
        UF_READ = 1,      // a regular file of the player's, read whole
        UF_UNREADABLE = 2 // anything else: a link, a pipe, a folder, another user's file, no permission, an I/O error
    };

    struct sUserFile
    {
        eUserFile state = UF_ABSENT;
        // The file's bytes once read; at most the most asked for plus one.
        std::string bytes;
        // The file's size on disk when it was read.
        size_t size = 0;
        // When the file read was last written, in nanoseconds since 1970; 0 for a file not read.
        long long modified = 0;
        // What stands at the name when it is unreadable, for the log: "a pipe", "a link to '/dev/zero'",
        // "a file of another user", "a file that can't be read (Permission denied)".
        String what;
    };

    // What a file's mode says stands there: "a pipe", "a socket", "a folder", "a link", "a file" or
    // "a device".
    String fileKindName(unsigned int mode);

    // The most bytes of a per-user file that are read unless its reader asks for fewer.
    const size_t kMostUserFileBytes = 64u << 20;

    // Reads the file at path whole, never through a link and never waiting on a pipe. A file longer
    // than mostBytes gives its first mostBytes + 1 bytes only, and its size says how long it is. The
    // session remembers a file it found unreadable until a later read finds it otherwise, so that
    // nothing is written over it meanwhile; another file put at its name is looked at afresh.
    sUserFile readUserFile(const String& path, size_t mostBytes = kMostUserFileBytes);

    // True when nothing at all stands at path (not even a link).
    Bool nothingAt(const String& path);

    // What stands at path when it is not a regular file of the player's that he can read (see
    // sUserFile::what); empty when it is one, or when nothing stands there. Such a file must not be
    // moved, renamed or deleted. The file is looked at, never opened.
    String unreadableFileAt(const String& path);
    // The same, and the size the same look found of a file it answers empty for (0 where nothing
    // stands), so that a file too large to read is told before it is opened.
    String unreadableFileAt(const String& path, size_t& size);

    // The same, and also a file of the player's whose mode gives him no right to write it, whoever
    // runs the game (root too): nothing may be written at path, nor may it be deleted, while this
    // is not empty.
    String unwritableFileAt(const String& path);

    // The same rule for a file a look (lstat, or fstat of what was opened) has found: "a pipe", "a
    // file of another user", "a read-only file"; empty for a regular file of this user's that he
    // may write.
    String unwritableFile(const struct stat& info);

    // The folder that holds path: "." for a bare name, "/" for a name at the top.
    String folderOf(const String& path);

    // What stops a save from putting a new file at path, judged by a look only: the same look the
    // save itself makes first. What stands at the name (as unwritableFileAt tells it), what stands
    // at the name of its temporary (path + ".tmp", where only nothing or the game's own file left by
    // a crash may stand), and the folder (one its owner may not write is read-only, for root too).
    // The log's words: "it is a read-only file, which is left as it is", "its temporary '…' is a
    // pipe, which is left as it is", "its folder '…' is read-only"; empty when the save may go ahead.
    // A full disk shows only when the file is written.
    String whatStopsSaving(const String& path);

    // The session's one word on the per-user folder as a whole. Once a start finds that nothing may
    // be kept there (a folder the game can't write, one that others may write and whose mode can't
    // be changed), every save's look (whatStopsSaving) answers why from then on: the game plays, and
    // nothing of the player's is written, moved (keepApart) or removed (removeUserFile). An empty
    // why gives the folder back, to be read and kept in again.
    void keepNothingInUserFolder(const String& why);
    // The same for a per-user folder that is not the player's to read (another user's, a file in
    // its place, none at all): besides, every look and read there finds nothing from then on
    // (readUserFile answers absent, nothingAt true, folderNames an empty folder), so that nothing
    // in it is trusted.
    void readNothingInUserFolder(const String& why);
    // Why the per-user folder keeps nothing this session; empty while it keeps what is saved.
    String whyUserFolderKeepsNothing();
    // False once readNothingInUserFolder has been said.
    Bool userFolderIsRead();

    // Removes the file at path when it is the player's own writable file in a folder that is not
    // read-only, and when nothing stands there; otherwise false, with the log's words for why: "is
    // not removed: it is a pipe, which is left as it is", "is not removed: its folder '…' is
    // read-only", "is not removed: " and why the per-user folder keeps nothing, or "can't be
    // removed: " and the system's reason.
    Bool removeUserFile(const String& path, String& why);

    // Marks the file at path as one the session must leave alone from now on (a damaged file that
    // could not be kept apart): unreadableFileAt and unwritableFileAt answer what for it, for as
    // long as that very file stands there.
    void leaveAlone(const String& path, const String& what);

    // Renames from to to, never over anything that stands at to, a link included. False with the
    // reason ("'…' is taken", or the system's) when nothing was moved.
    Bool renameNoReplace(const String& from, const String& to, String& reason);

    // Keeps a damaged file beside itself under the first name nameOf(1), nameOf(2), ... that nothing
    // stands at (never over an earlier kept copy), and answers that name; empty, with the reason,
    // when it could not be moved (or the per-user folder keeps nothing, and the reason is why). At
    // most a thousand names are tried.
    String keepApart(const String& path, const std::function<String(UInt)>& nameOf, String& reason);

    // The kept copies' names that begin with a plain one: "NAME.bad", then "NAME.bad-2", ...
    String keptCopyName(const String& first, UInt number);

    // Every name in the folder, whatever stands there (a link is not followed), without "." and
    // "..". A folder not made yet lists as empty. False, with the system's reason, when the folder
    // can't be listed for any other cause: a folder that can't be listed is not an empty one, and
    // names is then no answer.
    Bool folderNames(const String& folder, StringVector& names, String& why);
}
