// The whole game as a player meets it: the game program from a fresh per-user folder on a private
// display, driven by xdotool alone and watched through its window, its log and its files. A new
// player skips the logos, types a name, starts, wins level 1 by its shipped solution turned into
// clicks, meets the results and the map's three tips, and in level 2 pauses into the menu to restart
// and then to leave for the map, the main menu and the desktop; a level left with the exit
// question's Yes is offered on the map at the next start and continued. Every place the test clicks
// is read from the layout files and the level lattice in the data; every screen it meets is taken
// from the X server, checked not blank, unlike the one before, and for what marks it (the name
// line, the tips' cards and arrows, the dimming under a question, the map page's ten level buttons).
// Tips are answered as they come. The screens and the log of the last run stay in the build folder
// under "EndToEnd".
#include "GameProcess.h"
#include "LevelCommands.h"
#include "LevelGeometry.h"
#include "TestApplication.h"
#include "XmlText.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef Status

namespace vrx::test
{
    namespace
    {
        const std::string kData = std::string(VRX_TEST_SOURCE_DIR) + "/data/game/";

        // The game's layout files as the game reads them, each parsed once.
        class cLayouts
        {
        public:
            // The element at path ("Root/Child/Child") of the file, or null after a failure that
            // names both.
            iXml* element(const std::string& file, const std::string& path = std::string())
            {
                auto found = m_files.find(file);
                if (found == m_files.end())
                    found = m_files.emplace(file, parseElement(m_documents, readFile(kData + file))).first;
                iXml* at = found->second;
                size_t from = 0;
                while (at && from < path.size())
                {
                    const size_t end = path.find('/', from);
                    const std::string tag = path.substr(from, end == std::string::npos ? std::string::npos : end - from);
                    iXml* child = nullptr;
                    at = at->getChild(tag, child) ? child : nullptr;
                    from = end == std::string::npos ? path.size() : end + 1;
                }
                EXPECT_NE(nullptr, at) << file << ": " << path;
                return at;
            }

            Vector2 vector(const std::string& file, const std::string& path, const std::string& key)
            {
                Vector2 value = Vector2::ZERO;
                if (iXml* at = element(file, path))
                    parseValue(value, at->getAttribute(key));
                return value;
            }

            Vector2 position(const std::string& file, const std::string& path)
            {
                return vector(file, path, "Position");
            }

            // The child at index of the element at path.
            iXml* childAt(const std::string& file, const std::string& path, UInt index)
            {
                iXml* child = nullptr;
                iXml* at = element(file, path);
                if (!at || !at->getChildAt(index, child, nullptr))
                    ADD_FAILURE() << file << ": " << path << " has no child " << index;
                return child;
            }

        private:
            std::vector<std::unique_ptr<cXml>> m_documents;
            std::map<std::string, iXml*> m_files;
        };

        struct sRgb
        {
            int r = 0, g = 0, b = 0;
        };

        // The colour of the n-th fill of a picture's drawing in the data ("#rrggbb").
        sRgb svgFill(const std::string& file, int n)
        {
            const std::string text = readFile(kData + file);
            std::smatch match;
            auto from = text.cbegin();
            for (int i = 0; std::regex_search(from, text.cend(), match, std::regex("fill=\"#([0-9a-fA-F]{6})\"")); ++i)
            {
                if (i == n)
                {
                    const unsigned long v = std::stoul(match[1].str(), nullptr, 16);
                    return {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
                }
                from = match.suffix().first;
            }
            ADD_FAILURE() << file << " has no fill " << n;
            return {};
        }

        bool near(const sRgb& a, const sRgb& b, int tolerance)
        {
            return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
        }

        // What the window showed, as the X server holds it.
        struct sShot
        {
            int width = 0;
            int height = 0;
            std::vector<sRgb> pixels;

            sRgb at(int x, int y) const
            {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    return {};
                return pixels[static_cast<size_t>(y) * width + x];
            }

            // The share of the pixels of the rectangle around centre that pass.
            double share(const Vector2& centre, const Vector2& half, const std::function<bool(const sRgb&)>& pass) const
            {
                int all = 0, passed = 0;
                for (int y = static_cast<int>(centre.y - half.y); y <= static_cast<int>(centre.y + half.y); ++y)
                    for (int x = static_cast<int>(centre.x - half.x); x <= static_cast<int>(centre.x + half.x); ++x)
                    {
                        ++all;
                        passed += pass(at(x, y)) ? 1 : 0;
                    }
                return all ? static_cast<double>(passed) / all : 0.0;
            }

            void save(const std::string& path) const
            {
                std::ofstream out(path, std::ios::binary);
                out << "P6\n" << width << " " << height << "\n255\n";
                for (const sRgb& p : pixels)
                    out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
            }
        };

        // Blank: a handful of colours over the whole window.
        bool isBlank(const sShot& shot)
        {
            std::set<int> colours;
            for (size_t i = 0; i < shot.pixels.size(); i += 97)
            {
                const sRgb& p = shot.pixels[i];
                colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            }
            return colours.size() < 8;
        }

        // The share of the window that differs clearly between two shots.
        double difference(const sShot& a, const sShot& b)
        {
            if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
                return 1.0;
            size_t differ = 0, all = 0;
            for (size_t i = 0; i < a.pixels.size(); i += 7, ++all)
                differ += near(a.pixels[i], b.pixels[i], 32) ? 0 : 1;
            return static_cast<double>(differ) / all;
        }

        // The orange of the dialog buttons as they look when they take a click (normal or under
        // the pointer); a disabled button is grey.
        bool isButtonOrange(const sRgb& p) { return p.r > 170 && p.r > p.g && p.g > p.b && p.r - p.b > 90; }

        bool isDark(const sRgb& p) { return p.r + p.g + p.b < 3 * 90; }

        // A window that has gone between two looks at it is no reason to end the test.
        int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

        class GameEndToEnd : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                setenv("ALSOFT_DRIVERS", "null", 1);
                ASSERT_TRUE(m_display.isRunning());
                m_x = XOpenDisplay(nullptr);
                ASSERT_NE(nullptr, m_x);
                XSetErrorHandler(&ignoreXErrors);
                m_shots = std::string(VRX_TEST_BINARY_DIR) + "/EndToEnd/" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
                run("rm -rf '" + m_shots + "' && mkdir -p '" + m_shots + "'");
                m_card = svgFill("Tutorial/card.svg", 1);
                m_fade = svgFill("UI/Dialogs/fade.svg", 0);
                iXml* fade = m_layouts.element("UI/FadeScreen.xml");
                if (fade)
                    parseValue(m_fade_alpha, fade->getAttribute("Alpha"));
                const Vector2 card = m_layouts.vector("Tutorial/BriefTip.xml", "Image", "Size");
                m_card_half = card / 2;
                m_tip_ok = m_layouts.position("Tutorial/BriefTip.xml", "OkButton");
                m_lattice[0] = m_layouts.vector("Game.xml", "", "field_offset");
                m_lattice[1] = m_layouts.vector("Game.xml", "", "cell_offset_right");
                m_lattice[2] = m_layouts.vector("Game.xml", "", "cell_offset_down");
                m_drag_offset = m_layouts.vector("GameConfig.xml", "UI", "units_drag_offset");
            }

            void TearDown() override
            {
                if (m_game > 0 && waitForExit(m_game, std::chrono::seconds(0)) == -1)
                    stopGame(m_game, SIGKILL);
                // The log stays beside the screens, for whoever looks at a run.
                std::ofstream(m_shots + "vrx.log") << log();
                if (m_x)
                    XCloseDisplay(m_x);
            }

            // The game's exit code once it has ended by itself; an ended game is not waited for
            // again when the test ends.
            int gameExit()
            {
                const int code = waitForExit(m_game, std::chrono::seconds(30));
                if (code != -1)
                    m_game = -1;
                return code;
            }

            std::string shared() const { return m_folder.path() + "/Sorvane/TessalyBloom/"; }
            std::string log() const { return readFile(shared() + "vrx.log"); }
            std::string profile() const { return readFile(shared() + "Profiles/00000001.xml"); }
            bool hasProp(const std::string& name, const std::string& value) const
            {
                return profile().find("Name=\"" + name + "\" Val=\"" + value + "\"") != std::string::npos;
            }

            // A start past the logos, a key each, up to the first screen after them.
            void start()
            {
                m_game = startGame();
                ASSERT_TRUE(waitForLogLine(shared() + "vrx.log", "-*- Initialize main loop -*-", std::chrono::seconds(60)))
                    << log();
                m_window = gameWindow();
                ASSERT_FALSE(m_window.empty());
                skipLogos(shared() + "vrx.log", m_window);
            }

            sShot grab() const
            {
                sShot shot;
                XWindowAttributes attributes{};
                const Window window = std::stoul(m_window);
                if (!XGetWindowAttributes(m_x, window, &attributes))
                    return shot;
                XImage* image = XGetImage(m_x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
                if (!image)
                    return shot;
                shot.width = attributes.width;
                shot.height = attributes.height;
                shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
                for (int y = 0; y < shot.height; ++y)
                    for (int x = 0; x < shot.width; ++x)
                    {
                        const unsigned long p = XGetPixel(image, x, y);
                        shot.pixels[static_cast<size_t>(y) * shot.width + x] = {
                            static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
                            static_cast<int>(p & image->blue_mask)};
                    }
                XDestroyImage(image);
                return shot;
            }

            // Waits for what the window shows to pass; on a failure the last shot is kept under
            // the name of what was waited for.
            ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool(const sShot&)>& pass,
                                               int seconds = 30)
            {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                sShot shot;
                do
                {
                    shot = grab();
                    if (pass(shot))
                        return ::testing::AssertionSuccess();
                    pause(150);
                } while (std::chrono::steady_clock::now() < until);
                if (!what.empty())
                    shot.save(m_shots + "failed-" + what + ".ppm");
                return ::testing::AssertionFailure() << "waited " << seconds << " s for " << what << " (the window as it was: "
                                                     << m_shots << "failed-" << what << ".ppm)";
            }

            // Two shots alike: nothing fades, flies or slides between them. A slow machine may draw
            // no new frame between two shots, so a window is taken as still once three shots in a
            // row are alike.
            static bool still(const sShot& shot, const sShot& before) { return difference(shot, before) < 0.01; }

            // Waits for the window to hold still; a screen that never does (a moving sky) is taken
            // as it is after the limit.
            void waitForStill(int seconds = 10)
            {
                sShot before = grab();
                int alike = 0;
                waitFor("", [&](const sShot& shot) {
                    alike = still(shot, before) ? alike + 1 : 0;
                    before = shot;
                    return alike >= 2;
                }, seconds);
            }

            // Waits for the window to show something else than before, and then to hold still.
            ::testing::AssertionResult waitForChangeFrom(const sShot& before, const std::string& what)
            {
                const auto changed = waitFor(what, [&](const sShot& shot) { return difference(shot, before) >= 0.002; }, 10);
                if (changed)
                    waitForStill();
                return changed;
            }

            // A screen the player meets: taken, kept, not blank, unlike the one before, and showing
            // what marks it. A screen may still be moving in when it is first seen (a panel flying
            // out, a tip fading in), so it is judged once it holds still, or as it is
            // after a few seconds.
            void screen(const std::string& name, const std::function<bool(const sShot&)>& marked)
            {
                sShot shot;
                sShot before;
                int alike = 0;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                do
                {
                    before = std::move(shot);
                    shot = grab();
                    alike = still(shot, before) ? alike + 1 : 0;
                    if (alike >= 2 && !isBlank(shot) && difference(shot, m_last) > 0.01 && marked(shot))
                        break;
                    pause(100);
                } while (std::chrono::steady_clock::now() < until);
                char number[16];
                std::snprintf(number, sizeof(number), "%02d-", ++m_screen_count);
                shot.save(m_shots + number + name + ".ppm");
                EXPECT_FALSE(isBlank(shot)) << name;
                EXPECT_LT(0.01, difference(shot, m_last)) << name << " looks like the screen before it";
                EXPECT_TRUE(marked(shot)) << name << " does not show what marks it (" << m_shots << number << name << ".ppm)";
                m_last = shot;
            }

            void click(const Vector2& at)
            {
                const std::string xy = std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
                // The pointer is where it was sent before the button goes down; the game reads the
                // motion and the press in that order. What the click does is waited for by its caller.
                run("xdotool mousemove --sync --window " + m_window + " " + xy + " click --window " + m_window +
                    " 1 2>/dev/null");
            }

            // Puts the carried building on the cell: the pointer goes to the lot, and the button
            // goes down once the building is drawn over the lot, as the game places a building
            // where it last drew it.
            void placeOn(const Vector2& cell)
            {
                const Vector2 at = lot(cell);
                const Vector2 site = at - m_drag_offset;
                const sShot before = grab();
                const std::string xy = std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
                run("xdotool mousemove --sync --window " + m_window + " " + xy + " 2>/dev/null");
                EXPECT_TRUE(waitFor("the building over its lot", [&](const sShot& shot) {
                    return differsAround(shot, before, site, Vector2(40, 40));
                }, 10));
                run("xdotool click --window " + m_window + " 1 2>/dev/null");
            }

            // A clear share of the rectangle around centre differs between the two shots.
            static bool differsAround(const sShot& a, const sShot& b, const Vector2& centre, const Vector2& half)
            {
                int all = 0, differ = 0;
                for (int y = static_cast<int>(centre.y - half.y); y <= static_cast<int>(centre.y + half.y); ++y)
                    for (int x = static_cast<int>(centre.x - half.x); x <= static_cast<int>(centre.x + half.x); ++x, ++all)
                        differ += near(a.at(x, y), b.at(x, y), 32) ? 0 : 1;
                return all && differ > all / 20;
            }

            void key(const std::string& name)
            {
                run("xdotool key --window " + m_window + " " + name + " 2>/dev/null");
            }

            // A dialog button of the layout takes clicks: its lower half is orange.
            std::function<bool(const sShot&)> buttonAt(const Vector2& at, const Vector2& size)
            {
                return [=](const sShot& shot) {
                    return shot.share(at + Vector2(0, size.y / 4), Vector2(size.x * 0.3f, 2), isButtonOrange) > 0.6;
                };
            }

            std::function<bool(const sShot&)> button(const std::string& file, const std::string& path)
            {
                return buttonAt(m_layouts.position(file, path), m_layouts.vector(file, path, "Size"));
            }

            // Waits for the button of the layout to take clicks, seen twice in a row so that a
            // screen still fading in is not clicked yet.
            ::testing::AssertionResult waitForButton(const std::string& file, const std::string& path,
                                                     const std::string& what, int seconds = 30)
            {
                const auto up = button(file, path);
                int seen = 0;
                return waitFor(what, [&](const sShot& shot) {
                    seen = up(shot) ? seen + 1 : 0;
                    return seen >= 2;
                }, seconds);
            }

            // Clicks the button of the layout until it goes, as a player clicks again when a click
            // was not taken.
            void press(const std::string& file, const std::string& path)
            {
                const auto up = button(file, path);
                for (int tries = 0; tries < 3; ++tries)
                {
                    click(m_layouts.position(file, path));
                    if (waitFor("", [&](const sShot& shot) { return !up(shot); }, 3))
                        return;
                }
                ADD_FAILURE() << file << ": " << path << " takes no click";
            }

            // A screen met on the way: once its button takes clicks the screen is taken and
            // checked, and the button clicked.
            void meet(const std::string& name, const std::string& file, const std::string& path,
                      const std::function<bool(const sShot&)>& marked, int seconds = 30)
            {
                ASSERT_TRUE(waitForButton(file, path, name, seconds));
                screen(name, marked);
                press(file, path);
            }

            // The window under a question is dimmed: left of the question's box no pixel is
            // brighter than the fade screen lets through.
            std::function<bool(const sShot&)> dimmed()
            {
                return [this](const sShot& shot) {
                    const auto under = [this](const sRgb& p) {
                        const double keep = 1.0 - m_fade_alpha;
                        return p.r <= 255 * keep + m_fade_alpha * m_fade.r + 8 && p.g <= 255 * keep + m_fade_alpha * m_fade.g + 8 &&
                               p.b <= 255 * keep + m_fade_alpha * m_fade.b + 8;
                    };
                    return shot.share(Vector2(110, 380), Vector2(90, 80), under) > 0.99;
                };
            }

            // The tip's card is up at its place: the gold band along its top.
            Vector2 tipVector(Int tip, const std::string& key)
            {
                Vector2 value = Vector2::ZERO;
                if (iXml* entry = m_layouts.childAt("Tutorial/Tutorial.xml", "Tips", static_cast<UInt>(tip)))
                    parseValue(value, entry->getAttribute(key));
                return value;
            }
            std::function<bool(const sShot&)> tipCard(Int tip)
            {
                const Vector2 centre = tipVector(tip, "Center");
                return [this, centre](const sShot& shot) {
                    const auto band = [this](const sRgb& p) { return near(p, m_card, 40); };
                    for (int dy = 8; dy <= 18; dy += 2)
                        if (shot.share(Vector2(centre.x, centre.y - m_card_half.y + dy), Vector2(m_card_half.x - 30, 0),
                                       band) > 0.6)
                            return true;
                    return false;
                };
            }
            // A tip's arrow stands whole in the window beside the control it is about: its brick
            // red near the control spans most of the arrow's length.
            std::function<bool(const sShot&)> arrowBeside(const Vector2& control)
            {
                const sRgb brick = svgFill("Tutorial/arrow.svg", 0);
                const Float length = m_layouts.vector("Tutorial/BriefTip.xml", "Arrow", "Size").x;
                return [=](const sShot& shot) {
                    int left = shot.width, right = -1, top = shot.height, bottom = -1;
                    for (int y = static_cast<int>(control.y) - 150; y <= static_cast<int>(control.y) + 150; ++y)
                        for (int x = static_cast<int>(control.x) - 150; x <= static_cast<int>(control.x) + 150; ++x)
                            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && near(shot.at(x, y), brick, 30))
                            {
                                left = std::min(left, x);
                                right = std::max(right, x);
                                top = std::min(top, y);
                                bottom = std::max(bottom, y);
                            }
                    return std::max(right - left, bottom - top) >= 0.7f * length;
                };
            }

            bool tipDone(Int tip) const { return hasProp("tut_" + std::to_string(tip), "1"); }
            // Waits for the tip's card, twice in a row so that a card fading out is not taken.
            ::testing::AssertionResult waitForTip(Int tip, int seconds = 30)
            {
                const auto card = tipCard(tip);
                int seen = 0;
                return waitFor("tip " + std::to_string(tip), [&](const sShot& shot) {
                    seen = card(shot) ? seen + 1 : 0;
                    return seen >= 2;
                }, seconds);
            }

            // Where the pointer goes to put a carried building on the cell.
            Vector2 lot(const Vector2& cell) { return latticePoint(m_lattice[0], m_lattice[1], m_lattice[2], cell) + m_drag_offset; }

            // The build menu's button of the building type, in the tab that lists it.
            Vector2 buildingButton(const std::string& type)
            {
                const Vector2 first = m_layouts.vector("UI/HousePanel.xml", "", "first_plan_pos");
                const Vector2 next = m_layouts.vector("UI/HousePanel.xml", "", "next_plan_offset");
                tXmlList tabs;
                if (iXml* all = m_layouts.element("UI/HousePanel.xml", "Tabs"))
                    all->getChildren("Tab", tabs);
                for (iXml* tab : tabs)
                {
                    tXmlList houses;
                    tab->getChildren("House", houses);
                    Float index = 0;
                    for (iXml* house : houses)
                    {
                        if (house->getAttribute("Name") == type)
                            return first + index * next;
                        ++index;
                    }
                }
                ADD_FAILURE() << "the build menu lists no " << type;
                return Vector2::ZERO;
            }

            Vector2 tabButton(UInt tab)
            {
                Vector2 at = Vector2::ZERO;
                if (iXml* entry = m_layouts.childAt("UI/HousePanel.xml", "CategoryBtns", tab))
                    parseValue(at, entry->getAttribute("Position"));
                return at;
            }

            // The level button of the n-th level of the map's page (from 1).
            Vector2 levelButton(Int n)
            {
                Int columns = 0;
                if (iXml* map = m_layouts.element("UI/Map.xml"))
                    parseValue(columns, map->getAttribute("lvl_columns"));
                const Vector2 first = m_layouts.vector("UI/Map.xml", "", "first_lvl_pos");
                const Vector2 offset = m_layouts.vector("UI/Map.xml", "", "next_lvl_offset");
                const Int i = n - 1;
                return first + Vector2(offset.x * static_cast<Float>(i % std::max(columns, 1)),
                                       offset.y * static_cast<Float>(i / std::max(columns, 1)));
            }

            // The map's page shows its ten level buttons: the dark outline at both sides of each.
            std::function<bool(const sShot&)> tenLevelButtons()
            {
                std::vector<Vector2> buttons;
                for (Int n = 1; n <= 10; ++n)
                    buttons.push_back(levelButton(n));
                const Vector2 half = m_layouts.vector("UI/Map.xml", "LvlBtnNew", "Size") / 2;
                return [=](const sShot& shot) {
                    for (const Vector2& at : buttons)
                        for (Float side : {-1.0f, 1.0f})
                            if (shot.share(at + Vector2(side * (half.x - 6), 0), Vector2(6, 0), isDark) == 0.0)
                                return false;
                    return true;
                };
            }

            // The main menu names the player on its name line.
            std::function<bool(const sShot&)> nameLine()
            {
                const Vector2 at = m_layouts.position("UI/MainMenu.xml", "UserName");
                Color colour = Color::White;
                if (iXml* line = m_layouts.element("UI/MainMenu.xml", "UserName"))
                    parseValue(colour, line->getAttribute("Color"));
                const sRgb ink{static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255), static_cast<int>(colour.b * 255)};
                return [=](const sShot& shot) {
                    return shot.share(at, Vector2(100, 14), [&](const sRgb& p) { return near(p, ink, 40); }) > 0.01;
                };
            }

            // A tip the player answers with a click or two.
            struct sTipAnswer
            {
                Int tip;
                std::function<void()> answer;
            };

            // Answers the tips of the table as they come, until every one is answered and the window
            // holds still after the last; a tip that has not come after `seconds` fails the round.
            // Tips that share a place come in the table's order.
            void answerTipsAsTheyCome(const std::string& where, const std::vector<sTipAnswer>& tips, int seconds = 60)
            {
                std::set<Int> answered;
                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                while (answered.size() < tips.size())
                {
                    const sShot shot = grab();
                    std::set<std::pair<Float, Float>> places;
                    for (const sTipAnswer& t : tips)
                    {
                        const Vector2 centre = tipVector(t.tip, "Center");
                        if (answered.count(t.tip) || !places.insert({centre.x, centre.y}).second || !tipCard(t.tip)(shot))
                            continue;
                        ASSERT_TRUE(waitForTip(t.tip, 2));
                        screen(where + "-tip" + std::to_string(t.tip), tipCard(t.tip));
                        t.answer();
                        answered.insert(t.tip);
                        ASSERT_TRUE(waitFor("tip " + std::to_string(t.tip) + " done", [&](const sShot&) { return tipDone(t.tip); }));
                        until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                        break;
                    }
                    if (std::chrono::steady_clock::now() > until)
                    {
                        std::string missing;
                        for (const sTipAnswer& t : tips)
                            if (!answered.count(t.tip))
                                missing += " " + std::to_string(t.tip);
                        shot.save(m_shots + "failed-" + where + "-tips.ppm");
                        FAIL() << where << ": no tip came for " << seconds << " s; not come:" << missing;
                    }
                    pause(150);
                }
                // The last card gone and the level given back.
                waitForStill();
            }

            // Level 2's tips: the ecology's OK, the tab of green places, the garden, its lot.
            void answerLevelTwoTips()
            {
                answerTipsAsTheyCome("level2", {{6, [&] { click(tipVector(6, "Center") + m_tip_ok); }},
                                                {7, [&] { click(tabButton(2)); }},
                                                {8, [&] { click(buildingButton("Garden")); }},
                                                {9, [&] { placeOn(tipVector(9, "Arrow")); }}});
            }

            // Level 1's shipped solution turned into clicks, each tip answered as it comes: the
            // first `count` steps, or all of them, which win the level.
            void playLevelOneSolution(size_t count = std::string::npos)
            {
                const sSolution solution = parseSolution(readShippedSolution(1));
                ASSERT_TRUE(solution.error.empty()) << solution.error;
                ASSERT_FALSE(solution.steps.empty());
                bool first_build = true;
                for (size_t n = 0; n < solution.steps.size() && n < count; ++n)
                {
                    const sSolutionStep& step = solution.steps[n];
                    SCOPED_TRACE("solution line " + std::to_string(step.line));
                    if (step.verb == "goal")
                    {
                        // The goals tip points at the goal's line; its description's OK gives
                        // the level back.
                        ASSERT_TRUE(waitForTip(0));
                        screen("level1-goals-tip", tipCard(0));
                        const Vector2 panel = m_layouts.position("UI/GoalsPanel.xml", "");
                        click(panel + m_layouts.vector("UI/GoalsPanel.xml", "", "first_goal_pos") +
                              static_cast<Float>(step.number) * m_layouts.vector("UI/GoalsPanel.xml", "", "next_goal_offset"));
                        const Vector2 ok = m_layouts.position("UI/GoalsPanel.xml", "GoalBrief/OkBtn");
                        const sRgb green = svgFill("UI/Images/ok_button.svg", 0);
                        ASSERT_TRUE(waitFor("goal description", [&](const sShot& shot) {
                            return shot.share(ok + Vector2(0, 10), Vector2(40, 2), [&](const sRgb& p) { return near(p, green, 30); }) > 0.6;
                        }));
                        screen("level1-goal-description", [](const sShot&) { return true; });
                        click(ok);
                    }
                    else if (step.verb == "menu")
                    {
                        ASSERT_TRUE(waitForTip(1));
                        screen("level1-build-menu-tip", tipCard(1));
                        click(m_layouts.position("UI/HousePanel.xml", "MainBtn"));
                    }
                    else if (step.verb == "build")
                    {
                        // The first house: its button's tip, then the lot's; the others: the tip
                        // that asks for another house, then any free lot.
                        const Int pick = first_build ? 2 : 4;
                        if (first_build)
                        {
                            ASSERT_TRUE(waitFor("tip 1 done", [&](const sShot&) { return tipDone(1); }));
                        }
                        ASSERT_TRUE(waitForTip(pick));
                        screen("level1-pick-tip", tipCard(pick));
                        const sShot picking = grab();
                        click(buildingButton(step.type));
                        if (first_build)
                        {
                            ASSERT_TRUE(waitForTip(3));
                            EXPECT_EQ(tipVector(3, "Arrow"), step.cell) << "the solution builds where the tip points";
                            screen("level1-lot-tip", tipCard(3));
                        }
                        else
                            ASSERT_TRUE(waitForChangeFrom(picking, "the house in hand"));
                        placeOn(step.cell);
                        first_build = false;
                        // The tip goes with its answer.
                        ASSERT_TRUE(waitFor("the tip's card gone", [&](const sShot& shot) { return !tipCard(pick)(shot) && !tipCard(3)(shot); }, 10));
                    }
                    else
                        FAIL() << "level 1's solution has a step a player's clicks do not take: " << step.verb;
                }
            }

            // Escape in play opens the pause menu over the dimmed level; the button asks its
            // question over the dimmed level, and Yes answers it.
            void pauseAndAnswer(const std::string& button_name, const std::string& what)
            {
                key("Escape");
                ASSERT_TRUE(waitForButton("GameMenu.xml", "ContinueButton", "the pause menu before " + what));
                screen("pause-menu-before-" + what, [&](const sShot& shot) {
                    return dimmed()(shot) && button("GameMenu.xml", button_name)(shot);
                });
                press("GameMenu.xml", button_name);
                ASSERT_NO_FATAL_FAILURE(meet(what + "-question", "UI/YesNo.xml", "YesButton", dimmed()));
            }

            // What the whole way leaves in the player's profile and log: three level starts, level 1
            // won (gold, silver or in time) with its reputation in the district, the opening comics
            // seen, every tip answered on the way done, and no error.
            void expectProfileOfTheWholeWay()
            {
                const std::string kept = profile();
                SCOPED_TRACE(kept);
                EXPECT_TRUE(hasProp("Counter", "3")) << "three starts of a level: level 1, level 2 and its restart";
                std::smatch result;
                ASSERT_TRUE(std::regex_search(kept, result, std::regex("Name=\"LR1\" Val=\"(\\d+)\"")));
                const int won = std::stoi(result[1]);
                EXPECT_LE(2, won);
                EXPECT_GE(4, won);
                EXPECT_TRUE(hasProp("DR0", std::to_string(won - 1))) << "a won level adds its result over an open one's";
                EXPECT_TRUE(hasProp("MaxFinishedLvl", "1"));
                EXPECT_TRUE(hasProp("comics1", "1"));
                for (Int tip : {0, 1, 2, 3, 4, 6, 7, 8, 9, 26, 27, 28})
                    EXPECT_TRUE(tipDone(tip)) << "tip " << tip;
                expectNoErrorIn(log());
            }

            // The log tells of no fault: no error, nothing the game could not do, no exception.
            static void expectNoErrorIn(const std::string& text)
            {
                for (const char* fault : {"Error", "Can't", "EXCEPTION", "Exception"})
                    EXPECT_EQ(std::string::npos, text.find(fault)) << fault << " in\n" << text;
            }

            // A first start: the logos, a typed name and Enter, the main menu's Start, the loading
            // screen's Continue and the story's Skip, up to level 1.
            void startAsANewPlayer()
            {
                ASSERT_NO_FATAL_FAILURE(start());
                // A typed name, then Enter.
                ASSERT_TRUE(waitFor("the name dialog", [](const sShot& shot) { return !isBlank(shot); }));
                screen("name-dialog", [](const sShot&) { return true; });
                run("xdotool type --delay 60 --window " + m_window + " Ada");
                key("Return");

                ASSERT_TRUE(waitForButton("UI/MainMenu.xml", "StartButton", "the main menu"));
                screen("main-menu", nameLine());
                press("UI/MainMenu.xml", "StartButton");

                // The loading screen's Continue, the story's Skip.
                ASSERT_NO_FATAL_FAILURE(meet("loading-level1", "UI/Preloader.xml", "ReturnBtn", button("UI/Preloader.xml", "ReturnBtn"), 60));
                ASSERT_NO_FATAL_FAILURE(meet("comics1", "Comics/Comics.xml", "SkipButton", button("Comics/Comics.xml", "SkipButton")));
            }

            XvfbDisplay m_display;
            TemporaryUserFolder m_folder;
            cLayouts m_layouts;
            Display* m_x = nullptr;
            pid_t m_game = -1;
            std::string m_window;
            std::string m_shots;
            int m_screen_count = 0;
            sShot m_last;
            sRgb m_card;
            sRgb m_fade;
            double m_fade_alpha = 0.0;
            Vector2 m_card_half = Vector2::ZERO;
            Vector2 m_tip_ok = Vector2::ZERO;
            Vector2 m_lattice[3];
            Vector2 m_drag_offset = Vector2::ZERO;
        };
    }

    TEST_F(GameEndToEnd, ANewPlayerWinsTheFirstStreetMeetsTheMapAndLeavesTheSecond)
    {
        ASSERT_NO_FATAL_FAILURE(startAsANewPlayer());
        ASSERT_NO_FATAL_FAILURE(playLevelOneSolution());

        // The results come over the dimmed level, after any award pop-up.
        ASSERT_TRUE(waitForButton("UI/Achievements.xml", "OkButton", "the results", 90));
        screen("level1-results", dimmed());
        press("UI/Achievements.xml", "OkButton");

        // The map's three tips: the opened piece's OK, the switch to the grid, the next street.
        ASSERT_TRUE(waitForTip(26));
        screen("map-piece-tip", tipCard(26));
        click(tipVector(26, "Center") + m_tip_ok);
        ASSERT_TRUE(waitFor("tip 26 done", [&](const sShot&) { return tipDone(26); }));
        ASSERT_TRUE(waitForTip(27));
        screen("map-grid-tip", [&](const sShot& shot) {
            return tipCard(27)(shot) && arrowBeside(m_layouts.position("UI/Map.xml", "ShowGridBtn"))(shot);
        });
        click(m_layouts.position("UI/Map.xml", "ShowGridBtn"));
        ASSERT_TRUE(waitFor("tip 27 done", [&](const sShot&) { return tipDone(27); }));
        ASSERT_TRUE(waitForTip(28));
        screen("map-grid", [&](const sShot& shot) {
            return tenLevelButtons()(shot) && tipCard(28)(shot) && arrowBeside(levelButton(2))(shot);
        });
        click(levelButton(2));

        ASSERT_NO_FATAL_FAILURE(meet("loading-level2", "UI/Preloader.xml", "ReturnBtn", button("UI/Preloader.xml", "ReturnBtn"), 60));
        // Level 2: its tips as they come (the first pauses the level and holds Escape), then
        // Escape opens the pause menu over the dimmed level; Restart asks, Yes loads the level
        // again, whose loading screen's Continue starts it afresh with its first tip back.
        ASSERT_TRUE(waitForTip(6));
        ASSERT_NO_FATAL_FAILURE(answerLevelTwoTips());
        ASSERT_NO_FATAL_FAILURE(pauseAndAnswer("RestartButton", "restart"));
        ASSERT_NO_FATAL_FAILURE(meet("loading-level2-again", "UI/Preloader.xml", "ReturnBtn", button("UI/Preloader.xml", "ReturnBtn"), 60));
        ASSERT_TRUE(waitForTip(6)) << "a restart brings the first tip back";
        ASSERT_NO_FATAL_FAILURE(answerLevelTwoTips());

        // The menu's Map asks too; Yes opens the map, whose Back leads to the main menu, whose
        // Exit and Yes end the program.
        ASSERT_NO_FATAL_FAILURE(pauseAndAnswer("MapButton", "map"));
        ASSERT_TRUE(waitForButton("UI/Map.xml", "BackBtn", "the map after the level"));
        screen("map-after-level2", tenLevelButtons());
        press("UI/Map.xml", "BackBtn");
        ASSERT_TRUE(waitForButton("UI/MainMenu.xml", "ExitButton", "the main menu after the map"));
        screen("main-menu-at-the-end", nameLine());
        press("UI/MainMenu.xml", "ExitButton");
        ASSERT_NO_FATAL_FAILURE(meet("exit-question", "UI/YesNoExit.xml", "YesButton", dimmed()));
        EXPECT_EQ(0, gameExit());
        expectProfileOfTheWholeWay();
    }

    // A level left with the exit question's Yes during play is kept: the next start's map offers it,
    // and Yes continues it where it was left.
    TEST_F(GameEndToEnd, ALevelLeftWithYesIsOfferedOnTheMapAndContinued)
    {
        ASSERT_NO_FATAL_FAILURE(startAsANewPlayer());
        // The goal read, the build menu opened and the first house built.
        ASSERT_NO_FATAL_FAILURE(playLevelOneSolution(3));
        ASSERT_TRUE(waitForLogLine(shared() + "vrx.log", "Levels/n1.xml: the level is played", std::chrono::seconds(10)));

        // The window's close asks first; Yes ends the game and keeps the level.
        sendCloseRequest(std::stoul(m_window));
        ASSERT_NO_FATAL_FAILURE(meet("exit-question", "UI/YesNoExit.xml", "YesButton", dimmed()));
        EXPECT_EQ(0, gameExit());
        const std::string first = log();
        EXPECT_NE(std::string::npos, first.find("Levels/n1.xml: saved ")) << first;
        expectNoErrorIn(first);

        // The next start: the menu's Start opens the map, which offers the level; Yes continues it.
        std::remove((shared() + "vrx.log").c_str());
        m_last = sShot();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitForButton("UI/MainMenu.xml", "StartButton", "the main menu again"));
        screen("main-menu-again", nameLine());
        press("UI/MainMenu.xml", "StartButton");
        ASSERT_NO_FATAL_FAILURE(meet("continue-offer", "UI/YesNo.xml", "YesButton", dimmed()));
        ASSERT_NO_FATAL_FAILURE(meet("loading-continued", "UI/Preloader.xml", "ReturnBtn", button("UI/Preloader.xml", "ReturnBtn"), 60));
        ASSERT_TRUE(waitForLogLine(shared() + "vrx.log", "Levels/n1.xml: continued from its save ", std::chrono::seconds(30)))
            << log();
        screen("level1-continued", [&](const sShot& shot) { return !dimmed()(shot); });
        EXPECT_EQ(0, stopGame(std::exchange(m_game, -1), SIGTERM));
        expectNoErrorIn(log());
    }
}
