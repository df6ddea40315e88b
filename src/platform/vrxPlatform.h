// The engine's desktop-specific helpers: desktop and window sizes, the per-user data folder, the
// single-instance check, the window's caption and icon, sleeping. Game code reaches X11 and POSIX
// only through this folder.
#pragma once

#include "vrxTypes.h"

namespace Ogre
{
    class RenderWindow;
}

namespace vrx
{
    // The primary screen's width and height in pixels.
    Vector2 getDesktopSize();

    // The outer size of a window whose client area is clientSize: the frame the window manager put
    // around the engine's window, when it has told us; otherwise the client size itself.
    Vector2 getFramedWindowSize(const Vector2& clientSize);

    // The folder under which per-user folders are made: $XDG_DATA_HOME, or ~/.local/share, where
    // ~ is $HOME or, when HOME is unset, the account's home from the password database. Created
    // (mode 0700) when missing; slashes only. Empty when the account has no home at all.
    UTFString getCommonAppDataFolder();

    String getWorkingFolder();

    void sleep(UInt milliseconds);
    void sleepSeconds(Float seconds);

    // The primary screen's refresh rate in Hz, or 0 when the display does not say.
    Float getDisplayRefreshRate();

    Int getScreenOrientation();

    // True when another copy of the game holds the instance lock of the per-user folder named
    // sharedFolder (the folder's own lock or its "instance.lock" file's); its window is then brought
    // to the front. The first copy keeps the locks until it exits. Whatever stands at the lock
    // file's name is never opened nor followed: a link is removed, anything else is left alone.
    // Without a home, or with a folder that is not this user's, this copy runs without a lock.
    Bool isAnotherInstanceRunning(const String& sharedFolder);

    // What the instance lock's start did beside locking, for the log once there is one (a link
    // removed, or what stands at the lock file's name and which lock holds instead); empty when
    // there is nothing to tell.
    String instanceLockNote();

    // The window class by which one copy of the game finds another: "Sorvane_" + sharedFolder.
    String windowClassName(const String& sharedFolder);

    void setWindowTitle(Ogre::RenderWindow* window, const UTFString& title);
    void setWindowIcon(Ogre::RenderWindow* window, Int iconId);

    // Opens a file or address with the desktop's default program. The path travels as one
    // argument, never through a shell.
    void openWithShell(const String& path);

    // Makes a folder and every missing parent with mode 0700; true when it exists afterwards.
    Bool createPrivateDirectories(const String& path);

    // What the per-user folder turned out to be once made.
    enum ePrivateFolder
    {
        PF_READY = 0,         // ours, closed to others
        PF_TIGHTENED = 1,     // ours, but open to others until now: its mode is now 0700
        PF_OPEN_TO_READ = 2,  // ours, others may read it but not write it, and its mode can't be changed
        PF_KEEPS_NOTHING = 3, // ours, but read-only, not writable, or others may write it and its mode
                              // can't be changed: what it holds is read, and nothing is kept there
        PF_REFUSED = 4        // none (no home), not a folder, another user's, or one that can't be made
                              // or examined: nothing there is read, and nothing is kept
    };

    // Makes the per-user folder (and its parents) when missing and checks that it is a folder of
    // this user that nobody else may enter, closing it to others where it is open. Anything but
    // PF_READY and PF_TIGHTENED says why in reason ("is read-only", "is not writable (Read-only
    // file system)", "is open to other users to write, and its mode can't be changed (…)",
    // "belongs to another user", ...).
    ePrivateFolder preparePrivateFolder(const String& path, String& reason);

    // Only the checks of preparePrivateFolder that need no change on disk: false (with the reason)
    // when an existing path is not a folder of this user. A missing path passes.
    Bool isUsablePrivateFolder(const String& path, String& reason);

    // Replaces the file at path with bytes so that a crash leaves either the old file or the new
    // one: a temporary beside it is created exclusively (never through a link planted in its
    // place), written, synced and moved to path, and the folder is synced. Nothing is written where
    // the look of whatStopsSaving finds something in the way, and a temporary left by a crash is
    // removed only when that look finds it the game's own. Only nothing or a writable regular file
    // of this user's is replaced, as it stands when the move is made: whatever takes the name
    // after the look is put back, and is never removed. On failure the temporary is removed, the
    // old file is left as it was, and the reason (path and the system's error text) is returned;
    // an empty text means success. The file is written even when its folder can't be synced:
    // unsynced, when given, then gets the log's line that says so.
    String replaceFile(const String& path, const String& bytes, String* unsynced = nullptr);

    // What lies at path when something is there that is not a regular file (links followed):
    // "a pipe", "a socket", "a folder", "a device"; empty for a regular file or for nothing at all.
    // The game reads only regular files: opening a pipe waits for a writer for ever.
    String notRegularFile(const String& path);

    // Readies the log file at path for a new session: the last session's log is kept beside it
    // (previousLogPath, one generation) unless what stands there may not be written over
    // (unwritableFileAt: a read-only file, a link, a pipe, another user's file), which is left as it
    // is and the last log then not kept; the file at path is made fresh, and no planted link can
    // redirect it. Answers what the log should tell once it is open (a link removed, a log that
    // could not be kept), or an empty text. When the log may not be written at path (a pipe, socket
    // or folder lies there, or a file unwritableFileAt names, each left as it is, or the folder
    // refuses the file), refused says why ("is a pipe, not a file", "is a read-only file") and the
    // log must not be opened there; else it is empty.
    String startLogFile(const String& path, String& refused);
    // "vrx.log" -> "vrx.old.log".
    String previousLogPath(const String& path);

    // A write past the file size limit (ulimit -f) then fails as one on a full disk does (EFBIG),
    // and the writer says so, in place of the signal that would end the game at once.
    void ignoreFileSizeSignal();

    // After this, SIGTERM, SIGINT and SIGHUP no longer end the process at once: they are noted,
    // for the main loop to end the game through its normal shutdown. The application catches them
    // before its start begins, so one that comes during the start ends the game at the main loop's
    // first frame. Further signals while the shutdown runs are noted too and end nothing.
    void catchStopSignals();
    // Gives the three signals their previous handling back.
    void releaseStopSignals();
    // The stop signal noted since catchStopSignals, or 0.
    Int stopSignal();
}
