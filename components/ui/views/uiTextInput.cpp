/*
 * Runs a single-line text field on top of cTextLine. loadXML shapes a caret quad from one glyph of
 * the font. setEditing binds handleKey to the UI input manager's key presses, and each accepted
 * key rewrites the whole text through setText. makeSprites appends the caret after the glyph
 * quads, and updateCaret, called from both makeSprites and process, tints the last sprite with the
 * blink alpha. For that reason the caret must stay the final sprite, and m_caret_shown records
 * whether it is there.
 */
#include "uiTextInput.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreMath.h>
#include <OgreTexture.h>

#include <cmath>
#include <string>

namespace vrx
{
    namespace
    {
        // Code point whose glyph gives the caret its shape and its width.
        const UInt kUnderscore = 95;
    }

    cTextInput::cTextInput(cView* parent) : cTextLine(parent) {}

    // Removes the key binding if it is still in place, so the input manager keeps no handler for
    // this view once it is gone.
    cTextInput::~cTextInput()
    {
        cTextLine::disabled();
        cInputManagerUI* input = cInputManagerUI::getSingletonPtr();
        if (input && input->isKeyPressBound(this, &cTextInput::onKeyPress))
            input->unbindKeyPress(this, &cTextInput::onKeyPress);
    }

    void cTextInput::loadXML(iXml* xml)
    {
        VRX_TRY
        cTextLine::loadXML(xml);
        parseValue(m_max_length, xml->getAttribute("MaxLength"));
        parseValue(m_blinking_period, xml->getAttribute("BlinkingPeriod"));
        // The width is reset first, so a font lacking that glyph, or a missing texture, leaves a
        // caret of zero width.
        m_caret_width = 0.0f;
        const Ogre::Font::GlyphInfo* glyph = findGlyph(m_font, kUnderscore);
        const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(m_picture.get());
        if (glyph && texture)
        {
            const Ogre::FloatRect& uv = glyph->uvRect;
            // A glyph's size in pixels is its UV span times the texture size; for example, a UV
            // width of 0.05 on a 512-wide texture gives 25.6.
            const Float w = (uv.right - uv.left) * static_cast<Float>(texture->getWidth());
            const Float h = (uv.bottom - uv.top) * static_cast<Float>(texture->getHeight());
            m_caret_width = w;
            // The quad is centred on the origin, and makeSprites moves a copy of it to the end of
            // the text.
            const Vector2 corners[4] = {Vector2(-w / 2, -h / 2), Vector2(w / 2, -h / 2), Vector2(w / 2, h / 2), Vector2(-w / 2, h / 2)};
            const Float us[4] = {uv.left, uv.right, uv.right, uv.left};
            const Float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
            for (int k = 0; k < 4; ++k)
            {
                m_caret.vertices[k].x = corners[k].x;
                m_caret.vertices[k].y = corners[k].y;
                m_caret.vertices[k].u = us[k];
                m_caret.vertices[k].v = vs[k];
            }
        }
        m_changed = true;
        VRX_CATCH("void cTextInput::loadXML(iXml* xml_doc)")
    }

    void cTextInput::setEditing(Bool editing)
    {
        VRX_TRY
        m_editing = editing;
        if (cInputManagerUI* input = cInputManagerUI::getSingletonPtr())
        {
            // The binding is checked first, so repeated calls neither bind twice nor unbind what
            // is not bound.
            const Bool bound = input->isKeyPressBound(this, &cTextInput::onKeyPress);
            if (editing && !bound)
                input->bindKeyPress(this, &cTextInput::onKeyPress);
            else if (!editing && bound)
                input->unbindKeyPress(this, &cTextInput::onKeyPress);
        }
        m_changed = true;
        VRX_CATCH("void cTextInput::setEditing(Bool editing)")
    }

    Bool cTextInput::onKeyPress(cView* view, const OIS::KeyEvent& evt)
    {
        // Static trampoline for the input manager. It is bound only with a cTextInput as the view,
        // so the cast holds.
        return static_cast<cTextInput*>(view)->handleKey(evt);
    }

    Bool cTextInput::handleKey(const OIS::KeyEvent& evt)
    {
        // A disabled field takes no key and reports the key as unhandled.
        VRX_TRY
        if (!isEnabled())
            return false;
        // Backspace on an empty text still notifies the listener.
        if (evt.key == OIS::KC_BACK)
        {
            std::wstring text = m_text.asWStr();
            if (!text.empty())
                text.pop_back();
            setText(UTFString(text));
            if (m_on_text_changed)
                m_on_text_changed(this);
            return true;
        }
        UInt c = evt.text;
        // The filter sees the character first and may replace it; a false answer rejects the key.
        if (m_on_confirm_char && !m_on_confirm_char(c))
            return false;
        const UTFString before = m_text;
        // Line feed and carriage return are consumed without changing the text.
        if (c != 10 && c != 13)
        {
            Bool known = true;
            Float w = 0.0f;
            if (c == 32 || c == 160)
                w = getSpaceWidth() * m_multiplier;
            else if (const Ogre::Font::GlyphInfo* glyph = findGlyph(m_font, c))
            {
                const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(m_picture.get());
                w = (glyph->uvRect.right - glyph->uvRect.left) * (texture ? static_cast<Float>(texture->getWidth()) : 0.0f);
            }
            else
                known = false;
            // m_max_length is a width, not a count. With a limit of 200, a caret 20 wide and 150
            // of text, a glyph 25 wide fits because 195 < 200, but the next one would make 220 and
            // is refused.
            if (known && m_max_length > m_caret_width + getWidth() + w)
            {
                std::wstring text = m_text.asWStr();
                text.push_back(static_cast<wchar_t>(c));
                setText(UTFString(text));
            }
        }
        // The listener fires only when the text really changed, so a refused character stays
        // silent.
        if (m_on_text_changed && m_text != before)
            m_on_text_changed(this);
        return true;
        VRX_CATCH("Bool cTextInput::onKeyPress(cView* view, const OIS::KeyEvent& evt)")
    }

    void cTextInput::process()
    {
        VRX_TRY
        m_blink_time += iTime::getSingleton().getFrameTime();
        // A period of no length would never bring the time back below it.
        if (m_blinking_period > 0)
            m_blink_time = std::fmod(m_blink_time, m_blinking_period);
        updateCaret();
        cTextLine::process();
        VRX_CATCH("void cTextInput::process()")
    }

    void cTextInput::updateCaret()
    {
        if (!m_caret_shown || m_sprites.empty() || !m_editing)
            return;
        const Float phase = m_blinking_period > 0 ? m_blink_time / m_blinking_period : 0.0f;
        // The sine over half a turn gives one fade-in and fade-out per period: phase 0 is
        // invisible, 0.5 is full alpha, and 0.25 is about 0.71 of it. With no period, the phase
        // stays 0 and the caret stays invisible.
        const Float alpha = getAlpha() * std::sin(Ogre::Math::PI * phase);
        cChangeFlag::noteQuadsEdited();
        // The caret is the last sprite only when makeSprites appended it, which is what
        // m_caret_shown records.
        for (sSpriteVertex& v : m_sprites.back().vertices)
        {
            v.r = m_color.r;
            v.g = m_color.g;
            v.b = m_color.b;
            v.a = alpha;
        }
    }

    void cTextInput::makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha)
    {
        VRX_TRY
        cTextLine::makeSprites(sprites, frame, alpha);
        m_caret_shown = false;
        if (!m_font)
            return;
        sSpriteElement caret = m_caret;
        caret.renderType = m_render_type;
        caret.texture = m_picture ? m_picture->getHandle() : 0;
        // Centres the caret just past the right end of the row. With align 0, x 100, width 80 and
        // a caret 10 wide, the row spans 60 to 140 and the caret 140 to 150. Align 1 rows start at
        // x, and align 2 rows end at x.
        Float x = m_position.x + m_caret_width / 2;
        if (m_align == 0)
            x += m_width / 2;
        else if (m_align == 1)
            x += m_width;
        for (sSpriteVertex& v : caret.vertices)
        {
            v.x += x;
            v.y += m_position.y;
        }
        // The quad is built on every rebuild, but it is added only while an enabled field is being
        // edited.
        if (m_editing && isEnabled())
        {
            sprites.push_back(caret);
            m_caret_shown = true;
        }
        updateCaret();
        VRX_CATCH("void cTextInput::makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha)")
    }
}
