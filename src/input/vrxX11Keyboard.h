// The keyboard of the game's window under X11, read on a connection of its own. It stands in for
// the input library's own X11 keyboard, which takes every release followed by a press of the same
// key within a millisecond for the key held down and drops both: keys typed faster than the clock
// ticks, or sent without a time stamp, were lost when a frame gathered several of them. Here the X
// server tells a held key apart itself, so every press and release that reaches the window is handed
// on, in order. A key held down is pressed once, as everywhere else in the game.
#pragma once

#include <OIS/OISKeyboard.h>

#include <string>

namespace vrx
{
    class cX11Keyboard : public OIS::Keyboard
    {
    public:
        // Reads the keys of the window `handle` on the display the environment names.
        explicit cX11Keyboard(unsigned long handle);
        ~cX11Keyboard() override;

        cX11Keyboard(const cX11Keyboard&) = delete;
        cX11Keyboard& operator=(const cX11Keyboard&) = delete;

        // False when the display could not be opened: such a keyboard hears nothing.
        bool isOpen() const { return m_display != nullptr; }

        void setBuffered(bool buffered) override { mBuffered = buffered; }
        // Hands every key event queued since the last call to the callback, in order.
        void capture() override;
        OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
        void _initialize() override;

        bool isKeyDown(OIS::KeyCode key) const override { return m_down[key & 0xFF] != 0; }
        const std::string& getAsString(OIS::KeyCode key) override;
        void copyKeyStates(char keys[256]) const override;

    private:
        void pressed(OIS::KeyCode key, unsigned int text);
        void released(OIS::KeyCode key);
        unsigned int modifierOf(OIS::KeyCode key) const;

        void* m_display = nullptr;
        unsigned long m_handle = 0;
        // Down per key of the game, and per key of the X server (a key the game has no name for
        // still types, and is still held).
        char m_down[256] = {};
        char m_held[256] = {};
        std::string m_name;
    };
}
