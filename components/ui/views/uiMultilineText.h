// Text of several lines in a box: split at line breaks, optionally wrapped to the box's width, one
// text line per resulting line, placed at a fixed line distance and aligned vertically in the box.
// Every line is a copy of one hidden prototype line that the box's own element configures.
#pragma once

#include "uiTextLine.h"

#include <list>

namespace vrx
{
    class cMultilineText : public cControl
    {
    public:
        typedef std::list<cTextLine*> tLines;

        explicit cMultilineText(cView* parent);
        // The copy has the prototype's look but no text and no lines until it is given a text.
        cMultilineText(const cMultilineText& prototype);
        ~cMultilineText() override;

        void process() override;
        void loadXML(iXml* xml) override;
        // Only the lines enter the render set; the box draws nothing itself.
        void showed() override { cView::showed(); }
        void hid() override { cView::hid(); }
        void setAlpha(Float alpha) override;

        virtual void setLinesRenderType(Int renderType);
        virtual const UTFString& getText() const { return m_text; }
        virtual void setText(const UTFString& text, Bool immediately);
        virtual const Bool& getLocalized() const { return m_localized; }
        virtual void setLocalized(const Bool& localized) { m_localized = localized; }
        virtual const Bool& getWrapText() const { return m_wrap_text; }
        virtual void setWrapText(const Bool& wrap) { m_wrap_text = wrap; }
        virtual const Int& getWrapStyle() const { return m_wrap_style; }
        virtual void setWrapStyle(const Int& style) { m_wrap_style = style; }
        virtual const Int& getVerticalAlign() const { return m_vertical_align; }
        virtual void setVerticalAlign(const Int& align) { m_vertical_align = align; }
        virtual void makeLines();

        void changed();
        Float getTextMultiplier() const;
        void setTextMultiplier(Float multiplier);
        Float getTextInterlinear() const;
        void setTextInterlinear(Float interlinear);
        const tLines& getLines() const { return m_lines; }
        cTextLine* getPrototype() const { return m_prototype; }

    protected:
        cTextLine* newLine(UInt k);
        // Wraps the paragraph that line k starts; the lines it adds raise k.
        void wrapLine(const UTFString& paragraph, UInt& k, cTextLine* line);

        tLines m_lines;
        cTextLine* m_prototype = nullptr;
        UTFString m_text;
        Float m_interlinear = 40.0f;
        Bool m_localized = true;
        Int m_vertical_align = 3;
        Color m_text_color;
        Bool m_wrap_text = false;
        Int m_wrap_style = 0;
    };
}
