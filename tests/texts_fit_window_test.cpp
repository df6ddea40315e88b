// Every shipped text in the box that shows it, laid out with the game's fonts and wrapping: a text
// control is loaded from the shipped element that shows the text, given the text, and must keep its
// lines inside its box, no wider than the box and, when wrapped, no taller, its lines clear of each
// other. Texts that come from elsewhere (tips, hints, goals, briefings, awards, the names on the build
// cards and in the tips, the questions and the messages) go into the control that shows them; every
// text a screen file gives its own control goes into that control, whose box is its own size or that
// of the element it stands in (a button's caption in its button), or the panel of its screen. The
// tutorial's text box stays between the card's band and its OK button.
#include "DialogFixture.h"
#include "ShippedTexts.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextLine.h"
#include "vrxParsers.h"

#include <OgreImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        // Half a pixel of rounding either way.
        constexpr Float kSlack = 0.5f;
        // The gold band along the top of the tutorial's card: the top 26 of its 180 pixels (card.svg).
        constexpr Float kCardBand = 26.0f / 180.0f;

        Vector2 sizeOf(iXml* element)
        {
            Vector2 size(0, 0);
            if (element)
                parseValue(size, element->getAttribute("Size"));
            return size;
        }

        Vector2 positionOf(iXml* element)
        {
            Vector2 at(0, 0);
            if (element)
                parseValue(at, element->getAttribute("Position"));
            return at;
        }

        // Room a label's picture leaves on each side of a text: its outline and some air.
        constexpr Float kLabelMargin = 6.0f;

        // The width a text has in the element: with a picture, the picture's drawn span across its
        // middle row (what the player sees as the box) at the element's size, less the label's
        // margins; without one, the element's size.
        Float innerWidth(iXml* element)
        {
            const Vector2 size = sizeOf(element);
            const String picture = element ? element->getAttribute("Picture") : String();
            if (picture.empty())
                return size.x;
            Ogre::Image image;
            image.load(picture, "GameData");
            const size_t row = image.getHeight() / 2;
            size_t first = image.getWidth(), last = 0;
            for (size_t x = 0; x < image.getWidth(); ++x)
                if (image.getColourAt(x, row, 0).a > 0.5f)
                {
                    first = std::min(first, x);
                    last = x;
                }
            if (first > last)
                return 0.0f;
            return static_cast<Float>(last - first + 1) * size.x / static_cast<Float>(image.getWidth()) - 2.0f * kLabelMargin;
        }

        Bool wraps(iXml* element)
        {
            Bool wrap = false;
            parseValue(wrap, element->getAttribute("WrapText"));
            return wrap;
        }

        class TextsFitTest : public DialogFixture
        {
        protected:
            void SetUp() override
            {
                DialogFixture::SetUp();
                m_holder = own(new cView(nullptr));
            }

            // What is wrong with the text in the box the element gives it (a width of box_width when
            // the element has no size of its own); empty when it fits.
            std::string misfit(iXml* element, const UTFString& text, Float box_width)
            {
                if (wraps(element))
                {
                    std::unique_ptr<cMultilineText> control(new cMultilineText(m_holder));
                    control->loadXML(element);
                    control->setText(text, true);
                    const Vector2 box = control->getSize();
                    Float height = 0.0f;
                    for (cTextLine* line : control->getLines())
                    {
                        if (line->getWidth() > box.x + kSlack)
                            return "the line \"" + line->getText().asUTF8() + "\" is " + std::to_string(line->getWidth()) +
                                   " wide in a box " + std::to_string(box.x) + " wide";
                        height = std::max(height, line->getHeight());
                    }
                    const Float n = static_cast<Float>(control->getLines().size());
                    const Float interlinear = control->getTextInterlinear();
                    if (n > 1 && interlinear + kSlack < height * 0.8f)
                        return std::to_string(control->getLines().size()) + " lines " + std::to_string(height) +
                               " high overlap at a spacing of " + std::to_string(interlinear);
                    const Float tall = (n - 1) * interlinear + height;
                    if (tall > box.y + kSlack)
                        return std::to_string(control->getLines().size()) + " lines take " + std::to_string(tall) +
                               " of a box " + std::to_string(box.y) + " high";
                    return std::string();
                }
                std::unique_ptr<cTextLine> line(new cTextLine(m_holder));
                line->loadXML(element);
                line->setText(text);
                const Vector2 own = sizeOf(element);
                const Float width = own.x > 1 ? own.x : box_width;
                if (line->getWidth() > width + kSlack)
                    return "it is " + std::to_string(line->getWidth()) + " wide in a box " + std::to_string(width) + " wide";
                return std::string();
            }

            void expectFit(iXml* element, const sShippedText& text, Float box_width)
            {
                const std::string fault = misfit(element, text.text, box_width);
                EXPECT_TRUE(fault.empty()) << text.where << ": \"" << text.text.asUTF8() << "\": " << fault;
            }

            cView* m_holder = nullptr;
        };

        // A text from elsewhere, the file and element that show it, and the element whose width is
        // its box when the showing element has no size of its own (empty: the showing element).
        struct sShownText
        {
            const char* file;
            const char* element;
            const char* box;
            std::function<tShippedTexts()> texts;
        };

        // The panel that bounds a screen's texts that neither they nor the element they stand in
        // give a size.
        const std::map<std::string, std::string> kScreenPanels = {
            {"UI/Credits.xml", "Background/Panel"},       {"GameMenu.xml", "Background/Board"},
            {"UI/Achievements.xml", "Background/Panel"},  {"UI/MainMenu.xml", "Background/Board"},
            {"UI/Options.xml", "Back"},                   {"UI/NewUser.xml", "Background/Panel"},
            {"UI/SelectUser.xml", "Background"},          {"UI/SystemMessage.xml", "Background/Panel"},
            {"Awards/AwardScreen.xml", "Background/Picture"},
        };
    }

    TEST_F(TextsFitTest, EveryTextFromElsewhereFitsTheBoxThatShowsIt)
    {
        const sShownText shown[] = {
            {"Tutorial/BriefTip.xml", "Text", "", [] { return tipTexts(); }},
            {"UI/Preloader.xml", "HintTitle", "", [] { return hintTexts("title"); }},
            {"UI/Preloader.xml", "HintDescr", "", [] { return hintTexts("descr"); }},
            {"UI/GoalsPanel.xml", "GoalBrief/Title", "GoalBrief/Descr", [] { return goalTexts("title"); }},
            {"UI/GoalsPanel.xml", "GoalBrief/Descr", "", [] { return goalTexts("descr"); }},
            {"UI/Tooltip.xml", "InfoTip/Texts/Goal", "", [] { return goalTexts("text"); }},
            {"UI/Brief.xml", "Title", "", [] { return briefTexts("title"); }},
            {"UI/Brief.xml", "Text", "", [] { return briefTexts("text"); }},
            {"Awards/InfoPanel.xml", "AwardItem/IconTitle", "AwardItem/DescrTxt", [] { return awardTexts("Name"); }},
            {"Awards/InfoPanel.xml", "AwardItem/DescrTxt", "", [] { return awardTexts("Text"); }},
            {"UI/HousePanel.xml", "HouseBtnProto/Name", "", [] { return buildCardNames(); }},
            {"UI/Tooltip.xml", "NormalUnitTip/Texts/Name", "NormalUnitTip", [] { return planNames(); }},
            {"UI/Tooltip.xml", "ProblemUnitTip/Texts/Name", "ProblemUnitTip", [] { return planNames(); }},
            {"UI/Tooltip.xml", "ToolBtnTip/Texts/Name", "ToolBtnTip", [] { return toolButtonNames(); }},
            {"UI/YesNo.xml", "Text", "", [] { return questionTexts(); }},
            {"UI/SystemMessage.xml", "Msg", "", [] { return messageTexts(); }},
        };
        for (const sShownText& row : shown)
        {
            SCOPED_TRACE(std::string(row.file) + " " + row.element);
            iXml* root = shippedXml(row.file);
            iXml* element = childAt(root, row.element);
            ASSERT_TRUE(element);
            const tShippedTexts texts = row.texts();
            EXPECT_FALSE(texts.empty());
            const Float box = innerWidth(*row.box ? childAt(root, row.box) : element);
            for (const sShippedText& text : texts)
                expectFit(element, text, box);
        }
    }

    TEST_F(TextsFitTest, EveryTextOfTheScreenFilesFitsItsOwnBox)
    {
        std::function<void(const String&, iXml*, Float)> walk = [&](const String& file, iXml* parent, Float panel) {
            String tag;
            iXml* element = nullptr;
            for (UInt i = 0; parent->getChildAt(i, element, &tag); ++i)
            {
                // A button's hidden caption is not drawn: it names the button for its tip.
                const Bool hidden_caption = element->getAttribute("Visible") == "false" && !parent->getAttribute("Picture").empty();
                if (!element->getAttribute("Font").empty() && !hidden_caption)
                {
                    tShippedTexts texts;
                    iXml* text = nullptr;
                    if (element->getChild("Text", text) && text->getAttribute("Font").empty())
                        texts.push_back({file + " " + tag, text->getValue()});
                    else if (!element->getAttribute("String").empty())
                        texts.push_back({file + " " + tag, UTFString(element->getAttribute("String"))});
                    const Float around = sizeOf(parent).x > 1 ? sizeOf(parent).x : panel;
                    for (const sShippedText& shipped : texts)
                        if (wraps(element) || sizeOf(element).x > 1 || around > 1)
                            expectFit(element, shipped, around);
                }
                walk(file, element, panel);
            }
        };
        const std::vector<String> files = layoutFiles();
        ASSERT_GT(files.size(), 20u);
        for (const String& file : files)
            if (iXml* root = shippedXml(file))
            {
                const auto panel = kScreenPanels.find(file);
                walk(file, root, panel == kScreenPanels.end() ? 0.0f : sizeOf(childAt(root, panel->second)).x);
            }
    }

    TEST_F(TextsFitTest, TheTipsTextBoxStaysBetweenTheCardsBandAndItsOkButton)
    {
        iXml* tip = shippedXml("Tutorial/BriefTip.xml");
        ASSERT_TRUE(tip);
        const Vector2 card = sizeOf(childAt(tip, "Image"));
        const Float top = positionOf(childAt(tip, "Image")).y - card.y / 2 + card.y * kCardBand;
        const Float ok = positionOf(childAt(tip, "OkButton")).y - sizeOf(childAt(tip, "OkButton")).y / 2;
        iXml* text = childAt(tip, "Text");
        const Float text_top = positionOf(text).y - sizeOf(text).y / 2;
        const Float text_bottom = positionOf(text).y + sizeOf(text).y / 2;
        EXPECT_GE(text_top, top) << "the text box reaches into the band";
        EXPECT_LE(text_bottom, ok) << "the text box reaches into the OK button";
        EXPECT_LE(sizeOf(text).x, card.x) << "the text box is wider than the card";
    }

    // A caption on the dialogs' round-ended button keeps clear of the button's round ends, and the
    // buttons of one menu board all speak in one font at one size.
    TEST_F(TextsFitTest, ButtonCaptionsKeepClearOfTheRoundEndsAndABoardSpeaksInOneSize)
    {
        for (const String& file : layoutFiles())
        {
            iXml* root = shippedXml(file);
            if (!root)
                continue;
            std::map<String, String> fonts; // the font and size of each caption of the file's board
            String tag;
            iXml* button = nullptr;
            for (UInt i = 0; root->getChildAt(i, button, &tag); ++i)
            {
                iXml* caption = nullptr;
                if (button->getAttribute("Picture") != "UI/Dialogs/button.png" || !button->getChild("Text", caption) ||
                    caption->getAttribute("Visible") == "false")
                    continue;
                SCOPED_TRACE(file + " " + tag);
                std::unique_ptr<cTextLine> line(new cTextLine(m_holder));
                line->loadXML(caption);
                line->setText(UTFString(caption->getAttribute("String")));
                const Vector2 size = sizeOf(button);
                // Each end is a half circle as high as the button.
                EXPECT_LE(line->getWidth(), size.x - size.y + kSlack) << "\"" << caption->getAttribute("String")
                                                                     << "\" runs into the button's round ends";
                const String multiplier = caption->getAttribute("Multiplier");
                fonts[tag] = caption->getAttribute("Font") + " x" + (multiplier.empty() ? "1" : multiplier);
            }
            const bool board = file == "UI/MainMenu.xml" || file == "GameMenu.xml";
            for (const auto& font : fonts)
                EXPECT_TRUE(!board || font.second == fonts.begin()->second)
                    << file << " " << font.first << " in " << font.second << " beside " << fonts.begin()->first << " in "
                    << fonts.begin()->second;
        }
    }

    // The level interface's figures at the widest values the game shows them with (the caps of the
    // game's configuration) keep clear of what stands right of them: a figure's tip button, the rent
    // bar, or the rounded end of the plate they stand on.
    TEST_F(TextsFitTest, TheLevelFiguresAtTheirWidestKeepClearOfWhatStandsBesideThem)
    {
        iXml* config = shippedXml("GameConfig.xml");
        iXml* game = shippedXml("Game.xml");
        ASSERT_TRUE(config && game);
        const String money = config->getAttribute("max_money_value");
        const String income = config->getAttribute("max_income_value");
        const String workers = config->getAttribute("max_workers_value");
        const String figure = config->getAttribute("max_param_value");
        ASSERT_FALSE(money.empty() || income.empty() || workers.empty() || figure.empty());
        // Clear space between a figure and its neighbour, and the rounded end of a plate.
        constexpr Float kGap = 4.0f, kPlateEnd = 12.0f;
        const struct
        {
            const char* text;
            String widest;
            const char* beside; // right of the text: its left edge, or of a plate, its right end
            Bool plate;
        } figures[] = {
            {"LevelUI/Money", money, "LevelUI/MoneyTipBtn", false},
            {"LevelUI/CurRentText", "+" + income, "LevelUI/RentProgress/Substrate", false},
            {"LevelUI/ParamsPanel/MenText", workers + "/" + workers, "LevelUI/ParamsPanel/MenTipBtn", false},
            {"LevelUI/ParamsPanel/EcoText", "-" + figure, "LevelUI/ParamsPanel/EcoTipBtn", false},
            {"LevelUI/ParamsPanel/PplText", figure, "LevelUI/ParamsPanel/PplTipBtn", false},
            {"LevelUI/ParamsPanel/PowerText", "-" + figure, "LevelUI/ParamsPanel/PowerTipBtn", false},
            {"LevelUI/TimeText", "59:59", "LevelUI/Background/ClockPlate", true},
        };
        for (const auto& row : figures)
        {
            SCOPED_TRACE(std::string(row.text) + " \"" + row.widest + "\"");
            iXml* text = childAt(game, row.text);
            iXml* beside = childAt(game, row.beside);
            ASSERT_TRUE(text && beside);
            std::unique_ptr<cTextLine> line(new cTextLine(m_holder));
            line->loadXML(text);
            line->setText(UTFString(row.widest));
            Float align = 0.0f;
            parseValue(align, text->getAttribute("Align"));
            const Float x = positionOf(text).x;
            const Float right = align == 1.0f ? x + line->getWidth() : align == 2.0f ? x : x + line->getWidth() / 2;
            const Float limit = row.plate ? positionOf(beside).x + sizeOf(beside).x / 2 - kPlateEnd
                                          : positionOf(beside).x - sizeOf(beside).x / 2 - kGap;
            EXPECT_LE(right, limit) << "the figure, " << line->getWidth() << " wide, runs to " << right;
        }
    }
}
