/*
 * Turns m_text into one text line per paragraph or wrapped piece, each a copy of the hidden
 * prototype line. The lines are placed one interlinear apart and then shifted by the vertical
 * alignment. makeLines rebuilds everything from scratch and hands the old lines to the scavenger.
 * setText either calls it at once or sets m_changed, so that the next process call does.
 */
#include "uiMultilineText.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiTextWrap.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxStringManager.h"
#include "vrxXml.h"

namespace vrx
{
    cMultilineText::cMultilineText(cView* parent) : cControl(parent)
    {
        m_prototype = new cTextLine(this);
        m_text_color = m_prototype->getColor();
    }

    cMultilineText::cMultilineText(const cMultilineText& prototype)
        : cControl(prototype),
          m_interlinear(prototype.m_interlinear),
          m_localized(prototype.m_localized),
          m_vertical_align(prototype.m_vertical_align),
          m_wrap_text(prototype.m_wrap_text),
          m_wrap_style(prototype.m_wrap_style)
    {
        // Reparented so the clone belongs to this box.
        m_prototype = new cTextLine(*prototype.m_prototype);
        m_prototype->setParent(this);
        m_text_color = m_prototype->getColor();
    }

    cMultilineText::~cMultilineText()
    {
        m_lines.clear();
    }

    void cMultilineText::process()
    {
        VRX_TRY
        cControl::process();
        if (m_changed)
            makeLines();
        VRX_CATCH("void cMultilineText::process()")
    }

    void cMultilineText::setAlpha(Float alpha)
    {
        VRX_TRY
        cControl::setAlpha(alpha);
        // Existing lines follow the box's alpha; newLine gives later lines the current alpha.
        for (cTextLine* line : m_lines)
            line->setAlpha(alpha);
        VRX_CATCH("void cMultilineText::setAlpha(const Float& v)")
    }

    void cMultilineText::setLinesRenderType(Int renderType)
    {
        m_render_type = static_cast<UInt>(renderType);
        for (cTextLine* line : m_lines)
            line->setRenderType(m_render_type);
    }

    void cMultilineText::setText(const UTFString& text, Bool immediately)
    {
        // makeLines overwrites m_text with the localized, line-broken result, so this compares
        // against that and not against the text passed earlier.
        if (text == m_text)
            return;
        m_text = text;
        if (immediately)
            makeLines();
        else
            changed();
    }

    void cMultilineText::changed()
    {
        VRX_TRY
        m_changed = true;
        VRX_CATCH("void cMultilineText::changed()")
    }

    Float cMultilineText::getTextMultiplier() const
    {
        VRX_TRY
        return m_prototype->getMultiplier();
        VRX_CATCH("cMultilineText::getTextMultiplier")
    }

    void cMultilineText::setTextMultiplier(Float multiplier)
    {
        VRX_TRY
        m_prototype->setMultiplier(multiplier);
        VRX_CATCH("cMultilineText::setTextMultiplier")
    }

    Float cMultilineText::getTextInterlinear() const
    {
        VRX_TRY
        return m_interlinear;
        VRX_CATCH("cMultilineText::getTextInterlinear")
    }

    void cMultilineText::setTextInterlinear(Float interlinear)
    {
        VRX_TRY
        m_interlinear = interlinear;
        m_changed = true;
        VRX_CATCH("cMultilineText::setTextInterlinear")
    }

    void cMultilineText::loadXML(iXml* xml)
    {
        VRX_TRY
        cView::loadXML(xml);
        // The box's own element configures the prototype, and the box takes its position from it.
        m_prototype->loadXML(xml);
        m_position = m_prototype->getPosition();
        m_prototype->setText(UTFString());
        m_prototype->hide();
        // The prototype is emptied and hidden so it never draws, and it has localization off
        // because makeLines localizes the whole text once.
        m_prototype->setLocalized(false);
        iXml* child = nullptr;
        if (xml->getChild("Text", child) && child)
            m_text = child->getValue();
        else
            m_text = UTFString(xml->getAttribute("String"));
        parseValue(m_size, xml->getAttribute("Size"));
        parseValue(m_localized, xml->getAttribute("Localized"));
        parseValue(m_interlinear, xml->getAttribute("Interlinear"));
        parseValue(m_wrap_text, xml->getAttribute("WrapText"));
        // Vertical alignment 3 matches none of the cases in makeLines, so by default the lines
        // stay where newLine puts them, the first at the box's position.
        UInt vertical = 3, style = 0;
        parseValue(vertical, xml->getAttribute("VerticalAlign"));
        parseValue(style, xml->getAttribute("WrapStyle"));
        m_vertical_align = static_cast<Int>(vertical);
        m_wrap_style = static_cast<Int>(style);
        m_text_color = m_prototype->getColor();
        makeLines();
        VRX_CATCH("void cMultilineText::loadXML(iXml* xml_doc)")
    }

    cTextLine* cMultilineText::newLine(UInt k)
    {
        VRX_TRY
        cTextLine* line = new cTextLine(*m_prototype);
        line->setParent(this);
        line->setPosition(Vector2(m_position.x, m_position.y + static_cast<Float>(k) * m_interlinear));
        line->show();
        line->enable();
        // Copies come from a hidden prototype, so each one is shown and given the box's colour and
        // alpha.
        line->setColor(m_text_color);
        line->setAlpha(getAlpha());
        m_lines.push_back(line);
        return line;
        VRX_CATCH("cTextLine* cMultilineText::newLine(UInt k)")
    }

    void cMultilineText::wrapLine(const UTFString& paragraph, UInt& k, cTextLine* line)
    {
        VRX_TRY
        // The first line of the paragraph measures every candidate, as it will show one of them.
        const fMeasureText measure = [line](const std::wstring& text) {
            line->setText(UTFString(text));
            return line->getWidth();
        };
        const std::vector<std::wstring> parts = wrapParagraph(paragraph.asWStr(), m_size.x, m_wrap_style, measure);
        // The measuring left the last candidate in the line, so the first part is set again.
        line->setText(UTFString(parts.front()));
        // Each further part gets a new line one interlinear lower, and k moves with it so that the
        // next paragraph starts below.
        for (size_t i = 1; i < parts.size(); ++i)
        {
            ++k;
            newLine(k)->setText(UTFString(parts[i]));
        }
        VRX_CATCH("void cMultilineText::wrapLine(const UTFString& c)")
    }

    void cMultilineText::makeLines()
    {
        VRX_TRY
        for (cTextLine* line : m_lines)
            cScavenger::discard(line);
        m_lines.clear();
        // The prototype takes the box's size before any line is copied from it.
        m_prototype->setSize(m_size);
        if (m_localized)
            if (iStringManager* strings = iStringManager::getSingletonPtr())
                m_text = strings->getString(m_text);
        m_text = cTextLine::withLineBreaks(m_text);

        const std::wstring text = m_text.asWStr();
        UInt k = 0;
        size_t s = 0;
        // There is one line per '\n'-terminated paragraph, empty ones included, so blank lines
        // keep their space: "a\n\nb" gives "a" at k = 0, an empty line at k = 1 and "b" at k = 2,
        // while "a\n" gives just one line.
        for (size_t i = text.find(L'\n'); i != std::wstring::npos; i = text.find(L'\n', s))
        {
            const UTFString paragraph(text.substr(s, i - s));
            cTextLine* line = newLine(k);
            line->setText(paragraph);
            if (m_wrap_text)
                wrapLine(paragraph, k, line);
            ++k;
            s = i + 1;
        }
        const std::wstring rest = text.substr(s);
        if (!rest.empty())
        {
            cTextLine* line = newLine(k);
            line->setRenderType(m_render_type);
            line->setText(UTFString(rest));
            if (m_wrap_text)
                wrapLine(UTFString(rest), k, line);
        }

        // These are the offsets for alignment 0 (centred on the position), 1 (from the box's top)
        // and 2 (to the box's bottom). With 3 lines, interlinear 40 and height 200, alignment 0
        // gives -40, so the lines sit at -40, 0 and 40. Alignment 2 gives 0, which puts the last
        // line at 80, half a line above the bottom edge at 100.
        const Float n = static_cast<Float>(m_lines.size()), I = m_interlinear;
        Float d = 0.0f;
        if (m_vertical_align == 0)
            d = I / 2 - n * I / 2;
        else if (m_vertical_align == 1)
            d = -m_size.y / 2 + I / 2;
        else if (m_vertical_align == 2)
            d = m_size.y / 2 - n * I + I / 2;
        if (d != 0.0f)
            for (cTextLine* line : m_lines)
            {
                line->setPosition(line->getPosition() + Vector2(0, d));
                line->setRenderType(m_render_type);
            }
        m_changed = false;
        VRX_CATCH("void cMultilineText::makeLines()")
    }
}
