// One line of text on screen: each character a quad cut from a font's texture, the glyphs centred
// on the line's height and the row placed by its alignment. Its text may pass through the string
// table first, so that screens show the translation of what their files say.
#pragma once

#include "uiControl.h"

#include <Overlay/OgreFont.h>

#include <string>

namespace vrx
{
    class cTextLine : public cControl
    {
    public:
        explicit cTextLine(cView* parent);
        // The copy passes the prototype's stored text through the string table once more.
        cTextLine(const cTextLine& prototype);
        ~cTextLine() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void showed() override;
        void disabled() override;
        void setDeep(Float deep) override;
        void setAlpha(Float alpha) override;
        void makeTransform() override;
        void makeSprite(sSpriteElement& sprite, UInt frame, Float alpha) override;
        void makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha) override;

        virtual void setText(const UTFString& text);
        // The row's width and the tallest glyph's height, rebuilding the glyphs first when needed.
        virtual Float getWidth();
        virtual Float getHeight();
        virtual const Float& getMultiplier() const { return m_multiplier; }
        virtual void setMultiplier(const Float& multiplier);
        virtual const Int& getAlign() const { return m_align; }
        virtual void setAlign(const Int& align);
        virtual const Bool& getLocalized() const { return m_localized; }
        virtual void setLocalized(const Bool& localized) { m_localized = localized; }

        const UTFString& getText() const { return m_text; }
        // A font the resources cannot give is named in the log; the line then draws nothing.
        void setFont(const String& name);
        const String& getFontName() const { return m_font_name; }
        const Ogre::FontPtr& getFont() const { return m_font; }
        Float getSpaceWidth() const;
        const Float& getIntersymbol() const { return m_intersymbol; }

        // The font's record for a character, or null when the font has none.
        static const Ogre::Font::GlyphInfo* findGlyph(const Ogre::FontPtr& font, Ogre::Font::CodePoint code);
        // Every "/n" of a text read from the data as a real line feed.
        static UTFString withLineBreaks(const UTFString& text);

    protected:
        UTFString translated(const UTFString& text) const;

        UTFString m_text;
        String m_font_name;
        Float m_space_width = 10.0f;
        Float m_multiplier = 1.0f;
        Float m_width = 0.0f;
        Float m_height = 0.0f;
        Float m_intersymbol = 1.0f;
        Int m_align = 0;
        Bool m_localized = true;
        Ogre::FontPtr m_font;
    };
}
