/*
 * Lays out one line of text as glyph quads for cControl to draw. setFont resolves a font and the
 * texture behind its material, setText stores the translated text, and the setters mark the line
 * changed. getWidth and getHeight call makeTransform first when the line is changed. The width and
 * height they return are the ones makeSprites measures while it places the glyphs and before it
 * shifts the row for its alignment.
 */
#include "uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxStringManager.h"
#include "vrxXml.h"

#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <cmath>

namespace vrx
{
    namespace
    {
        // Drawn in place of any character the font lacks.
        const Ogre::Font::CodePoint kStandIn = '?';

        // Characters that only move the pen forward by the space width and get no quad.
        Bool isBlank(Ogre::Font::CodePoint c) { return c == 32 || c == 0xA0 || c == 9; }
    }

    cTextLine::cTextLine(cView* parent) : cControl(parent)
    {
        setMultiSprites(true);
    }

    // The copy shares the prototype's font pointer.
    cTextLine::cTextLine(const cTextLine& prototype)
        : cControl(prototype),
          m_font_name(prototype.m_font_name),
          m_space_width(prototype.m_space_width),
          m_multiplier(prototype.m_multiplier),
          m_width(prototype.m_width),
          m_height(prototype.m_height),
          m_intersymbol(prototype.m_intersymbol),
          m_align(prototype.m_align),
          m_localized(prototype.m_localized),
          m_font(prototype.m_font)
    {
        setText(prototype.m_text);
    }

    cTextLine::~cTextLine()
    {
        m_font.reset();
    }

    void cTextLine::process()
    {
        VRX_TRY
        cControl::process();
        VRX_CATCH("void cTextLine::process()")
    }

    void cTextLine::showed() { cControl::showed(); }

    void cTextLine::disabled()
    {
        // Pending changes are built before the base class handles the disabling.
        if (m_changed)
            cControl::makeTransform();
        cControl::disabled();
    }

    void cTextLine::setDeep(Float deep)
    {
        VRX_TRY
        cControl::setDeep(deep);
        VRX_CATCH("void cControl::setDeep(const Float& v)")
    }

    void cTextLine::setAlpha(Float alpha)
    {
        VRX_TRY
        cControl::setAlpha(alpha);
        VRX_CATCH("void cTextLine::setAlpha(const Float& v)")
    }

    void cTextLine::makeTransform() { cControl::makeTransform(); }

    void cTextLine::makeSprite(sSpriteElement& sprite, UInt frame, Float alpha)
    {
        cControl::makeSprite(sprite, frame, alpha);
    }

    // Without localisation, or without a string manager, the text comes back as given.
    UTFString cTextLine::translated(const UTFString& text) const
    {
        iStringManager* strings = iStringManager::getSingletonPtr();
        if (!m_localized || !strings)
            return text;
        return strings->getString(text);
    }

    UTFString cTextLine::withLineBreaks(const UTFString& text)
    {
        std::wstring wide = text.asWStr();
        // The search resumes one past the replaced position, which is just after the new
        // single-character feed. For example, "A/nB/nC" becomes three lines joined by two feeds,
        // and makeSprites later skips those feeds without giving them any width.
        for (size_t at = wide.find(L"/n"); at != std::wstring::npos; at = wide.find(L"/n", at + 1))
            wide.replace(at, 2, L"\n");
        return UTFString(wide);
    }

    void cTextLine::setText(const UTFString& text)
    {
        // Comparing the translated value makes setting the same key again a no-op.
        const UTFString value = translated(text);
        if (value == m_text)
            return;
        m_text = value;
        m_changed = true;
    }

    void cTextLine::setFont(const String& name)
    {
        if (name == m_font_name)
            return;
        // The name is stored before loading, so after a failure a call with the same name returns
        // at the first check and does not try again.
        m_font_name = name;
        m_changed = true;
        Ogre::FontPtr font;
        Ogre::ResourcePtr texture;
        try
        {
            font = Ogre::static_pointer_cast<Ogre::Font>(iResourceManager::getSingleton().getFont(name));
            const Ogre::MaterialPtr& material = font->getMaterial();
            // The font's texture is the one on the first unit of the first pass of its material's
            // first technique. It is looked up in the font's resource group first and through the
            // resource manager second.
            const String textureName = material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName();
            texture = Ogre::TextureManager::getSingleton().getByName(textureName, font->getGroup());
            if (!texture)
                texture = iResourceManager::getSingleton().getTexture(textureName);
        }
        catch (const Ogre::Exception& e)
        {
            // On failure the line keeps no font or texture, and makeSprites then produces no
            // sprites.
            logError("Can't load font '" + name + "': " + e.getDescription());
            m_font.reset();
            m_picture.reset();
            return;
        }
        if (font != m_font)
            m_font = font;
        m_picture = texture;
    }

    Float cTextLine::getSpaceWidth() const
    {
        VRX_TRY
        return m_space_width;
        VRX_CATCH("cTextLine::getSpaceWidth")
    }

    void cTextLine::setMultiplier(const Float& multiplier)
    {
        if (multiplier == m_multiplier)
            return;
        m_multiplier = multiplier;
        m_changed = true;
    }

    void cTextLine::setAlign(const Int& align)
    {
        if (align == m_align)
            return;
        m_align = align;
        m_changed = true;
    }

    Float cTextLine::getWidth()
    {
        VRX_TRY
        if (m_changed)
            cControl::makeTransform();
        return m_width;
        VRX_CATCH("Float cTextLine::getWidth()")
    }

    Float cTextLine::getHeight()
    {
        VRX_TRY
        if (m_changed)
            cControl::makeTransform();
        return m_height;
        VRX_CATCH("Float cTextLine::getHeight()")
    }

    const Ogre::Font::GlyphInfo* cTextLine::findGlyph(const Ogre::FontPtr& font, Ogre::Font::CodePoint code)
    {
        if (!font)
            return nullptr;
        // The font throws for a code point it lacks; a line must never fail on one.
        try
        {
            return &font->getGlyphInfo(code);
        }
        catch (const Ogre::Exception&)
        {
            return nullptr;
        }
    }

    void cTextLine::loadXML(iXml* xml)
    {
        VRX_TRY
        cControl::loadXML(xml);
        const UTFString text = UTFString(xml->getAttribute("String"));
        const String font = xml->getAttribute("Font");
        parseValue(m_space_width, xml->getAttribute("SpaceWidth"));
        parseValue(m_multiplier, xml->getAttribute("Multiplier"));
        parseValue(m_localized, xml->getAttribute("Localized"));
        parseValue(m_intersymbol, xml->getAttribute("Intersymbol"));
        const UTFString lines = withLineBreaks(text);
        // The font is replaced only when the attribute is present and not empty.
        if (!font.empty())
            setFont(font);
        UInt align = 0;
        parseValue(align, xml->getAttribute("Align"));
        // Align is parsed as unsigned and stored as signed. makeSprites centres the row on 0,
        // right-aligns it on 2, and starts it at the position for every other value.
        m_align = static_cast<Int>(align);
        setMultiSprites(true);
        setText(lines);
        // show() also resets the transparency to full and reruns showed().
        if (m_visible)
            show();
        VRX_CATCH("void cTextLine::loadXML(iXML* xml_doc)")
    }

    void cTextLine::makeSprites(tSpriteElementVector& sprites, UInt, Float alpha)
    {
        VRX_TRY
        sprites.clear();
        sprites.reserve(m_text.size());
        if (!m_font)
            return;
        m_width = 0.0f;
        // Each rebuild measures the current text alone, so a shorter text reports a lower line.
        m_height = 0.0f;
        Float pen = 0.0f;
        const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(m_picture.get());
        // Glyph UVs are scaled by the texture's source size, so a UV span of 0.02 on a source 1000
        // wide means a glyph 20 pixels wide.
        const Vector2 T = texture ? Vector2(static_cast<Float>(texture->getSrcWidth()), static_cast<Float>(texture->getSrcHeight()))
                                  : Vector2::ZERO;
        const std::uint64_t handle = m_picture ? m_picture->getHandle() : 0;
        // Root transparency, colour alpha and the caller's alpha multiply into one vertex alpha.
        const Float vertexAlpha = getRootTransparency() * m_color.a * alpha;
        const std::wstring drawn = translated(m_text).asWStr();
        for (wchar_t wc : drawn)
        {
            const Ogre::Font::CodePoint c = static_cast<Ogre::Font::CodePoint>(wc);
            if (c == 10 || c == 13)
                continue;
            const Ogre::Font::GlyphInfo* glyph = isBlank(c) ? nullptr : findGlyph(m_font, c);
            if (!glyph && !isBlank(c))
                glyph = findGlyph(m_font, kStandIn);
            if (!glyph)
            {
                // The width follows the pen, so that the alignment centres what is drawn.
                pen += m_space_width;
                m_width += m_multiplier * m_space_width;
                continue;
            }
            const Ogre::FloatRect& uv = glyph->uvRect;
            // The advance applies m_intersymbol but not the multiplier. The multiplier is applied
            // when the pen becomes a position, so spacing and glyph size scale together.
            const Float adv = (uv.right - uv.left) * T.x * m_intersymbol;
            const Vector2 S((uv.right - uv.left) * T.x * m_multiplier, (uv.bottom - uv.top) * T.y * m_multiplier);
            // Half the advance before the glyph and half after centres each glyph in its own
            // advance. Example: two glyphs 20 pixels wide at multiplier 2 are centred at x+20 and
            // x+60, with width 80; centred alignment then moves them to x-20 and x+20.
            pen += adv / 2;
            const Vector2 M(m_position.x + m_multiplier * pen, m_position.y);
            sSpriteElement sprite;
            // Corners 0 and 2 are diagonally opposite, and cBtnText relies on this to find a
            // glyph's vertical centre.
            const Vector2 corners[4] = {M + Vector2(-S.x / 2, -S.y / 2), M + Vector2(S.x / 2, -S.y / 2),
                                        M + Vector2(S.x / 2, S.y / 2), M + Vector2(-S.x / 2, S.y / 2)};
            const Float us[4] = {uv.left, uv.right, uv.right, uv.left};
            const Float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
            for (int k = 0; k < 4; ++k)
            {
                sSpriteVertex& v = sprite.vertices[k];
                v.x = corners[k].x;
                v.y = corners[k].y;
                v.u = us[k];
                v.v = vs[k];
                v.r = m_color.r;
                v.g = m_color.g;
                v.b = m_color.b;
                v.a = vertexAlpha;
            }
            sprite.texture = handle;
            sprite.renderType = m_render_type;
            sprites.push_back(sprite);
            pen += adv / 2;
            m_width += m_multiplier * adv;
            // The line's height is its tallest glyph after scaling; blanks add nothing to it.
            m_height = std::max(m_height, std::fabs(S.y));
        }
        // The alignment shift is applied once to the whole row, after the full width is known.
        Float shift = 0.0f;
        if (m_align == 0)
            shift = -m_width / 2;
        else if (m_align == 2)
            shift = -m_width;
        for (sSpriteElement& sprite : sprites)
            for (sSpriteVertex& v : sprite.vertices)
                v.x += shift;
        VRX_CATCH("cTextLine::makeSprites")
    }
}
