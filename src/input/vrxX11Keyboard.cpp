/*
 * Reads key presses and releases of one X11 window over its own display connection and turns them
 * into the input library's key events. Each X key event is mapped to a library key code through a
 * table of unshifted key symbols, while the typed character is worked out separately with the
 * event's modifiers left in. The result updates the down flags and modifier flags before the
 * listener hears it. _initialize must run before capture; until then, or when the display cannot
 * be opened, capture does nothing and no key is ever down.
 */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef Bool
#undef Status

#include "vrxX11Keyboard.h"

#include <OIS/OISEvents.h>

#include <cstring>

namespace vrx
{
    namespace
    {
        // One row of the symbol-to-key table; a key may appear in several rows, one for each
        // symbol it can produce.
        struct sKeyName
        {
            KeySym symbol;
            OIS::KeyCode key;
        };

        // The key a symbol of the unshifted keyboard stands for. The keypad is listed with Num Lock
        // on and off.
        const sKeyName kKeys[] = {
            {XK_Escape, OIS::KC_ESCAPE},        {XK_1, OIS::KC_1},
            {XK_2, OIS::KC_2},                  {XK_3, OIS::KC_3},
            {XK_4, OIS::KC_4},                  {XK_5, OIS::KC_5},
            {XK_6, OIS::KC_6},                  {XK_7, OIS::KC_7},
            {XK_8, OIS::KC_8},                  {XK_9, OIS::KC_9},
            {XK_0, OIS::KC_0},                  {XK_minus, OIS::KC_MINUS},
            {XK_equal, OIS::KC_EQUALS},         {XK_BackSpace, OIS::KC_BACK},
            {XK_Tab, OIS::KC_TAB},              {XK_ISO_Left_Tab, OIS::KC_TAB},
            {XK_q, OIS::KC_Q},                  {XK_w, OIS::KC_W},
            {XK_e, OIS::KC_E},                  {XK_r, OIS::KC_R},
            {XK_t, OIS::KC_T},                  {XK_y, OIS::KC_Y},
            {XK_u, OIS::KC_U},                  {XK_i, OIS::KC_I},
            {XK_o, OIS::KC_O},                  {XK_p, OIS::KC_P},
            {XK_bracketleft, OIS::KC_LBRACKET}, {XK_bracketright, OIS::KC_RBRACKET},
            {XK_Return, OIS::KC_RETURN},        {XK_Control_L, OIS::KC_LCONTROL},
            {XK_a, OIS::KC_A},                  {XK_s, OIS::KC_S},
            {XK_d, OIS::KC_D},                  {XK_f, OIS::KC_F},
            {XK_g, OIS::KC_G},                  {XK_h, OIS::KC_H},
            {XK_j, OIS::KC_J},                  {XK_k, OIS::KC_K},
            {XK_l, OIS::KC_L},                  {XK_semicolon, OIS::KC_SEMICOLON},
            {XK_apostrophe, OIS::KC_APOSTROPHE}, {XK_grave, OIS::KC_GRAVE},
            {XK_Shift_L, OIS::KC_LSHIFT},       {XK_backslash, OIS::KC_BACKSLASH},
            {XK_z, OIS::KC_Z},                  {XK_x, OIS::KC_X},
            {XK_c, OIS::KC_C},                  {XK_v, OIS::KC_V},
            {XK_b, OIS::KC_B},                  {XK_n, OIS::KC_N},
            {XK_m, OIS::KC_M},                  {XK_comma, OIS::KC_COMMA},
            {XK_period, OIS::KC_PERIOD},        {XK_slash, OIS::KC_SLASH},
            {XK_Shift_R, OIS::KC_RSHIFT},       {XK_KP_Multiply, OIS::KC_MULTIPLY},
            {XK_Alt_L, OIS::KC_LMENU},          {XK_Meta_L, OIS::KC_LMENU},
            {XK_space, OIS::KC_SPACE},          {XK_Caps_Lock, OIS::KC_CAPITAL},
            {XK_F1, OIS::KC_F1},                {XK_F2, OIS::KC_F2},
            {XK_F3, OIS::KC_F3},                {XK_F4, OIS::KC_F4},
            {XK_F5, OIS::KC_F5},                {XK_F6, OIS::KC_F6},
            {XK_F7, OIS::KC_F7},                {XK_F8, OIS::KC_F8},
            {XK_F9, OIS::KC_F9},                {XK_F10, OIS::KC_F10},
            {XK_Num_Lock, OIS::KC_NUMLOCK},     {XK_Scroll_Lock, OIS::KC_SCROLL},
            {XK_KP_7, OIS::KC_NUMPAD7},         {XK_KP_Home, OIS::KC_NUMPAD7},
            {XK_KP_8, OIS::KC_NUMPAD8},         {XK_KP_Up, OIS::KC_NUMPAD8},
            {XK_KP_9, OIS::KC_NUMPAD9},         {XK_KP_Prior, OIS::KC_NUMPAD9},
            {XK_KP_Subtract, OIS::KC_SUBTRACT}, {XK_KP_4, OIS::KC_NUMPAD4},
            {XK_KP_Left, OIS::KC_NUMPAD4},      {XK_KP_5, OIS::KC_NUMPAD5},
            {XK_KP_Begin, OIS::KC_NUMPAD5},     {XK_KP_6, OIS::KC_NUMPAD6},
            {XK_KP_Right, OIS::KC_NUMPAD6},     {XK_KP_Add, OIS::KC_ADD},
            {XK_KP_1, OIS::KC_NUMPAD1},         {XK_KP_End, OIS::KC_NUMPAD1},
            {XK_KP_2, OIS::KC_NUMPAD2},         {XK_KP_Down, OIS::KC_NUMPAD2},
            {XK_KP_3, OIS::KC_NUMPAD3},         {XK_KP_Next, OIS::KC_NUMPAD3},
            {XK_KP_0, OIS::KC_NUMPAD0},         {XK_KP_Insert, OIS::KC_NUMPAD0},
            {XK_KP_Decimal, OIS::KC_DECIMAL},   {XK_KP_Delete, OIS::KC_DECIMAL},
            {XK_less, OIS::KC_OEM_102},         {XK_F11, OIS::KC_F11},
            {XK_F12, OIS::KC_F12},              {XK_F13, OIS::KC_F13},
            {XK_F14, OIS::KC_F14},              {XK_F15, OIS::KC_F15},
            {XK_KP_Equal, OIS::KC_NUMPADEQUALS}, {XK_KP_Enter, OIS::KC_NUMPADENTER},
            {XK_Control_R, OIS::KC_RCONTROL},   {XK_KP_Separator, OIS::KC_NUMPADCOMMA},
            {XK_KP_Divide, OIS::KC_DIVIDE},     {XK_Print, OIS::KC_SYSRQ},
            {XK_Alt_R, OIS::KC_RMENU},          {XK_Meta_R, OIS::KC_RMENU},
            {XK_ISO_Level3_Shift, OIS::KC_RMENU}, {XK_Pause, OIS::KC_PAUSE},
            {XK_Home, OIS::KC_HOME},            {XK_Up, OIS::KC_UP},
            {XK_Prior, OIS::KC_PGUP},           {XK_Left, OIS::KC_LEFT},
            {XK_Right, OIS::KC_RIGHT},          {XK_End, OIS::KC_END},
            {XK_Down, OIS::KC_DOWN},            {XK_Next, OIS::KC_PGDOWN},
            {XK_Insert, OIS::KC_INSERT},        {XK_Delete, OIS::KC_DELETE},
            {XK_Super_L, OIS::KC_LWIN},         {XK_Super_R, OIS::KC_RWIN},
            {XK_Menu, OIS::KC_APPS},
        };

        // Linear search in table order, so the first row with the symbol wins; a symbol with no
        // row gives KC_UNASSIGNED, which capture still passes on as a press or release.
        OIS::KeyCode keyOf(KeySym symbol)
        {
            for (const sKeyName& name : kKeys)
                if (name.symbol == symbol)
                    return name.key;
            return OIS::KC_UNASSIGNED;
        }

        // The key of an event whatever Shift and Caps Lock do to its symbol.
        OIS::KeyCode keyOf(XKeyEvent event)
        {
            // The event arrives by value, so clearing Shift and Caps Lock here leaves the caller's
            // copy intact for textOf. Without this, Shift with the A key would look up XK_A, which
            // has no row; masked, it gives XK_a and so KC_A.
            event.state &= ~(ShiftMask | LockMask);
            KeySym symbol = 0;
            // Only the key symbol is wanted, so no text buffer is passed.
            XLookupString(&event, nullptr, 0, &symbol, nullptr);
            return keyOf(symbol);
        }

        // The character a press types: a control character (Backspace, Enter, Ctrl with a letter)
        // as X spells it, otherwise the symbol's own character; 0 for a key that types none.
        unsigned int textOf(XKeyEvent event, OIS::Keyboard::TextTranslationMode mode)
        {
            // Off mode types nothing, so the lookup is skipped.
            if (mode == OIS::Keyboard::Off)
                return 0;
            char buffer[8] = {};
            KeySym symbol = 0;
            // Unlike keyOf, the event keeps its modifiers here, so Shift and Ctrl shape the typed
            // character.
            const int length = XLookupString(&event, buffer, sizeof buffer, &symbol, nullptr);
            const unsigned int first = static_cast<unsigned char>(buffer[0]);
            // A single byte below 0x80 is plain ASCII and is returned in both Ascii and Unicode
            // mode; for example Ctrl with A gives the one byte 0x01.
            if (length == 1 && first < 0x80)
                return first;
            // Anything longer, or a byte above ASCII, types nothing in Ascii mode.
            if (mode == OIS::Keyboard::Ascii)
                return 0;
            // Latin-1 key symbols equal their code points, so the symbol is the character: the
            // symbol for é, 0xE9, yields 0xE9.
            if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
                return static_cast<unsigned int>(symbol);
            // Symbols beyond Latin-1 carry their code point.
            if ((symbol & 0xFF000000ul) == 0x01000000ul)
                return static_cast<unsigned int>(symbol & 0x00FFFFFFul);
            // Symbols with neither form, such as F1 or the arrows, type nothing.
            return 0;
        }
    }

    // Only stores the window; the display is opened later, in _initialize.
    cX11Keyboard::cX11Keyboard(unsigned long handle)
        : OIS::Keyboard("X11 keyboard", true, 0, nullptr), m_handle(handle)
    {
    }

    // Closes the connection only when _initialize opened one.
    cX11Keyboard::~cX11Keyboard()
    {
        if (m_display)
            XCloseDisplay(static_cast<Display*>(m_display));
    }

    void cX11Keyboard::_initialize()
    {
        // A connection of its own on the display named by the DISPLAY environment variable, so
        // this keyboard's event queue is kept apart from any other connection to the same window.
        Display* display = XOpenDisplay(nullptr);
        // On failure m_display stays null, which isOpen reports and capture treats as nothing to
        // read.
        if (!display)
            return;
        m_display = display;
        // A key held down then sends presses alone, no release before each: no guess from the time
        // stamps is needed to tell it from a key pressed again.
        XkbSetDetectableAutoRepeat(display, True, nullptr);
        // Selects only key press and release events of the window, and only on this connection.
        XSelectInput(display, m_handle, KeyPressMask | KeyReleaseMask);
        // Sends the requests at once instead of leaving them until the first capture.
        XFlush(display);
    }

    void cX11Keyboard::capture()
    {
        if (!m_display)
            return;
        Display* display = static_cast<Display*>(m_display);
        // m_held is indexed by the X key number masked to a byte, so that number must fit a byte.
        static_assert(sizeof(KeyCode) == 1, "X key numbers fit a byte");
        // Drains every queued event in arrival order, so several keys typed within one frame all
        // reach the listener.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            // Any other event is taken off the queue and dropped.
            if (event.type != KeyPress && event.type != KeyRelease)
                continue;
            XKeyEvent& key = event.xkey;
            const OIS::KeyCode code = keyOf(key);
            const unsigned int x = key.keycode & 0xFF;
            if (event.type == KeyPress)
            {
                // The key held down: the game hears its first press only.
                if (m_held[x])
                    continue;
                // Set before the press is handed on, so every further press of this key, as
                // auto-repeat sends them, is dropped until a release clears it.
                m_held[x] = 1;
                pressed(code, textOf(key, mTextMode));
            }
            else
            {
                // Cleared whatever its state; a release is passed on even when its press was never
                // seen.
                m_held[x] = 0;
                released(code);
            }
        }
    }

    void cX11Keyboard::pressed(OIS::KeyCode key, unsigned int text)
    {
        // The flags change before the listener runs, so a listener calling isKeyDown or reading
        // the modifiers already sees this key down.
        m_down[key & 0xFF] = 1;
        mModifiers |= modifierOf(key);
        // With buffering off or no listener, only the down flags and modifiers change, for callers
        // that poll them.
        if (mBuffered && mListener)
            mListener->keyPressed(OIS::KeyEvent(this, key, text));
    }

    void cX11Keyboard::released(OIS::KeyCode key)
    {
        // Release events carry no text.
        m_down[key & 0xFF] = 0;
        mModifiers &= ~modifierOf(key);
        if (mBuffered && mListener)
            mListener->keyReleased(OIS::KeyEvent(this, key, 0));
    }

    // Maps the left and right Shift, Control and Alt keys to the library's modifier flags; every
    // other key maps to no flag.
    unsigned int cX11Keyboard::modifierOf(OIS::KeyCode key) const
    {
        switch (key)
        {
        case OIS::KC_LSHIFT:
        case OIS::KC_RSHIFT:
            return Shift;
        case OIS::KC_LCONTROL:
        case OIS::KC_RCONTROL:
            return Ctrl;
        case OIS::KC_LMENU:
        case OIS::KC_RMENU:
            return Alt;
        default:
            return 0;
        }
    }

    // Uses the key's first row, so a key listed under several symbols is named after the earliest:
    // KC_NUMPAD7 is named from XK_KP_7, not XK_KP_Home. The returned reference points into m_name
    // and changes on the next call; a key with no row gives an empty string.
    const std::string& cX11Keyboard::getAsString(OIS::KeyCode key)
    {
        m_name.clear();
        for (const sKeyName& name : kKeys)
            if (name.key == key)
            {
                if (const char* text = XKeysymToString(name.symbol))
                    m_name = text;
                break;
            }
        return m_name;
    }

    // Copies the 256 down flags, indexed by the game's key code.
    void cX11Keyboard::copyKeyStates(char keys[256]) const { std::memcpy(keys, m_down, sizeof m_down); }
}
