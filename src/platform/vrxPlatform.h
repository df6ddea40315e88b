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

    // The folder under which per-user folders are made: $XDG_DATA_HOME, or ~/.local/share.
    // Created (mode 0700) when missing; slashes only.
    UTFString getCommonAppDataFolder();

    String getWorkingFolder();

    void sleep(UInt milliseconds);

    Int getScreenOrientation();

    // True when another copy of the game holds the instance lock of the per-user folder named
    // sharedFolder; its window is then brought to the front. The first copy keeps the lock until
    // it exits.
    Bool isAnotherInstanceRunning(const String& sharedFolder);

    // The window class by which one copy of the game finds another: "Sorvane_" + sharedFolder.
    String windowClassName(const String& sharedFolder);

    void setWindowTitle(Ogre::RenderWindow* window, const UTFString& title);
    void setWindowIcon(Ogre::RenderWindow* window, Int iconId);

    // Opens a file or address with the desktop's default program. The path travels as one
    // argument, never through a shell.
    void openWithShell(const String& path);

    // Makes a folder and every missing parent with mode 0700; true when it exists afterwards.
    Bool createPrivateDirectories(const String& path);
}
