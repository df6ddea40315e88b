#include "uiTextWrap.h"

namespace vrx
{
    namespace
    {
        const wchar_t kBlank = L' ';

        std::wstring trimmed(const std::wstring& text)
        {
            const size_t first = text.find_first_not_of(L" \t");
            if (first == std::wstring::npos)
                return text;
            const size_t last = text.find_last_not_of(L" \t");
            return text.substr(first, last - first + 1);
        }

        // Blanks only. Each pass either ends the wrapping or leaves a strictly shorter rest, so
        // it ends on any text.
        void wrapAtBlanks(std::vector<std::wstring>& lines, Float width, const fMeasureText& measure)
        {
            std::wstring c = lines.back();
            while (width < measure(lines.back()))
            {
                std::wstring rest;
                size_t n = c.rfind(kBlank);
                while (n != std::wstring::npos)
                {
                    if (n == 0)
                    {
                        lines.push_back(rest);
                        return;
                    }
                    rest = c.substr(n + 1);
                    lines.back() = c.substr(0, n);
                    if (measure(lines.back()) <= width)
                        break;
                    n = c.rfind(kBlank, n - 1);
                }
                if (rest.empty())
                    return;
                c = rest;
                lines.push_back(c);
            }
        }

        // Blanks first, then inside words by halving the split point.
        void wrapInsideWords(std::vector<std::wstring>& lines, Float width, const fMeasureText& measure)
        {
            std::wstring c = lines.back();
            while (width < measure(lines.back()))
            {
                // Nothing left to split: one character (or none, in a box of negative width).
                if (c.size() <= 1)
                    return;
                const long length = static_cast<long>(c.size());
                std::wstring rest;
                Bool fits = false;
                for (size_t n = c.rfind(kBlank); n != std::wstring::npos; n = n == 0 ? std::wstring::npos : c.rfind(kBlank, n - 1))
                {
                    rest = c.substr(n);
                    lines.back() = c.substr(0, n);
                    if (measure(lines.back()) <= width)
                    {
                        fits = true;
                        break;
                    }
                }
                if (!fits)
                {
                    long step = length / 2, p = 0;
                    for (;;)
                    {
                        rest = c.substr(static_cast<size_t>(p));
                        lines.back() = c.substr(0, static_cast<size_t>(p));
                        if (measure(lines.back()) <= width)
                        {
                            if (step < 1)
                                break;
                            p += step;
                            step /= 2;
                        }
                        else
                        {
                            // Not even an empty start fits (a negative width): the rule below
                            // gives the first character a line of its own.
                            if (p == 0 && step < 1)
                                break;
                            if (step < 1)
                                step = 1;
                            p = p > step ? p - step : 0;
                            step /= 2;
                        }
                    }
                }
                // The next line would not be shorter than this one (not even one character fits,
                // or only blanks move on): the first character keeps the line to itself instead.
                if (trimmed(rest).size() >= c.size())
                {
                    lines.back() = c.substr(0, 1);
                    rest = c.substr(1);
                }
                if (rest.empty())
                    return;
                c = trimmed(rest);
                lines.push_back(c);
            }
        }
    }

    std::vector<std::wstring> wrapParagraph(const std::wstring& paragraph, Float width, Int style,
                                            const fMeasureText& measure)
    {
        std::vector<std::wstring> lines(1, paragraph);
        if (style == 0)
            wrapAtBlanks(lines, width, measure);
        else
            wrapInsideWords(lines, width, measure);
        return lines;
    }
}
