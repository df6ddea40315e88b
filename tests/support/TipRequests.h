// What a tutorial tip's words ask the player to do, read clause by clause: a clause that opens with
// any form of one of the game's verbs ("click", "clicking", "puts", "you can sell") asks for what
// that verb does, and a right click or a building put back is asked for wherever the words name it.
// The shipped tutorial file, whose words the checks read, is read here too.
#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    // What a request takes: a button or a lot, or one of the actions a control of the level does.
    enum eAsked
    {
        ASKED_RIGHT_BUTTON,
        ASKED_LOT,
        ASKED_MENU_BUTTON,
        // Whatever control the tip points at, named by no action of its own ("click it").
        ASKED_POINTED,
        ASKED_SELL,
        ASKED_CLEAR,
        ASKED_REPAIR,
        ASKED_ECO_FEATURE,
        ASKED_POWER_FEATURE,
        ASKED_HIRE,
        ASKED_UPGRADE,
        ASKED_COUNT
    };

    inline const char* askedName(eAsked asked)
    {
        static const char* const names[ASKED_COUNT] = {"the right button",
                                                       "a lot",
                                                       "the menu button",
                                                       "a control",
                                                       "the sell button",
                                                       "the clear button",
                                                       "the repair button",
                                                       "an eco feature button",
                                                       "a power feature button",
                                                       "the hire button",
                                                       "an upgrade"};
        return names[asked];
    }

    // Whether an action asked for is one that a single control of the level does.
    inline bool isAction(eAsked asked) { return asked >= ASKED_SELL && asked < ASKED_COUNT; }

    struct sTipRequest
    {
        eAsked asked;
        std::string words;
    };

    namespace tip_words
    {
        // Whether the word is a form of the verb: the verb itself, with -s, -es, -ed, -d or -ing,
        // a last "e" dropped or a last consonant doubled before -ing or -ed, or an irregular form.
        inline bool isFormOf(const std::string& word, const std::string& verb)
        {
            static const struct
            {
                const char* verb;
                const char* forms[3];
            } irregular[] = {{"take", {"took", "taken", ""}},   {"choose", {"chose", "chosen", ""}},
                             {"buy", {"bought", "", ""}},       {"build", {"built", "", ""}},
                             {"sell", {"sold", "", ""}},        {"put", {"", "", ""}},
                             {"set", {"", "", ""}},             {"hit", {"", "", ""}},
                             {"give", {"gave", "given", ""}},   {"get", {"got", "gotten", ""}},
                             {"lay", {"laid", "", ""}},         {"tear", {"tore", "torn", ""}},
                             {"go", {"went", "gone", ""}}};
            if (word == verb)
                return true;
            for (const char* ending : {"s", "es", "ed", "d", "ing"})
                if (word == verb + ending)
                    return true;
            const char last = verb.back();
            if (last == 'e' && word == verb.substr(0, verb.size() - 1) + "ing")
                return true;
            if (last == 'y' && (word == verb.substr(0, verb.size() - 1) + "ied" ||
                                word == verb.substr(0, verb.size() - 1) + "ies"))
                return true;
            if (word == verb + last + "ing" || word == verb + last + "ed")
                return true;
            for (const auto& entry : irregular)
                if (verb == entry.verb)
                    for (const char* form : entry.forms)
                        if (*form && word == form)
                            return true;
            return false;
        }

        // The game's verbs and what each asks for; a verb that names no action of its own
        // (ASKED_POINTED) takes what the rest of its clause names.
        struct sVerb
        {
            const char* verb;
            eAsked asked;
        };

        inline const std::vector<sVerb>& verbs()
        {
            static const std::vector<sVerb> table = {
                {"click", ASKED_POINTED},     {"press", ASKED_POINTED},    {"tap", ASKED_POINTED},
                {"use", ASKED_POINTED},       {"open", ASKED_POINTED},     {"take", ASKED_POINTED},
                {"pick", ASKED_POINTED},      {"choose", ASKED_POINTED},   {"select", ASKED_POINTED},
                {"hit", ASKED_POINTED},       {"touch", ASKED_POINTED},    {"give", ASKED_POINTED},
                {"buy", ASKED_POINTED},       {"add", ASKED_POINTED},      {"get", ASKED_POINTED},
                {"try", ASKED_POINTED},       {"go", ASKED_POINTED},       {"build", ASKED_LOT},
                {"put", ASKED_LOT},           {"place", ASKED_LOT},        {"drop", ASKED_LOT},
                {"move", ASKED_LOT},          {"drag", ASKED_LOT},         {"set", ASKED_LOT},
                {"lay", ASKED_LOT},           {"sell", ASKED_SELL},        {"clear", ASKED_CLEAR},
                {"destroy", ASKED_CLEAR},     {"demolish", ASKED_CLEAR},   {"remove", ASKED_CLEAR},
                {"pull", ASKED_CLEAR},        {"tear", ASKED_CLEAR},       {"knock", ASKED_CLEAR},
                {"repair", ASKED_REPAIR},     {"fix", ASKED_REPAIR},       {"mend", ASKED_REPAIR},
                {"hire", ASKED_HIRE},         {"recruit", ASKED_HIRE},     {"upgrade", ASKED_UPGRADE},
                {"improve", ASKED_UPGRADE},   {"cancel", ASKED_RIGHT_BUTTON}};
            return table;
        }

        inline const sVerb* verbOf(const std::string& word)
        {
            for (const sVerb& verb : verbs())
                if (isFormOf(word, verb.verb))
                    return &verb;
            return nullptr;
        }

        // What the words after a verb that names no action ask for: a lot, the menu button, a
        // control named by its action, or else the control pointed at.
        inline eAsked objectOf(const std::vector<std::string>& words, size_t from)
        {
            const struct
            {
                const char* word;
                eAsked asked;
            } names[] = {{"lot", ASKED_LOT},         {"lots", ASKED_LOT},        {"cross", ASKED_CLEAR},
                         {"leaf", ASKED_ECO_FEATURE}, {"bolt", ASKED_POWER_FEATURE}, {"workers", ASKED_HIRE},
                         {"worker", ASKED_HIRE},      {"builders", ASKED_HIRE}};
            for (size_t i = from; i < words.size(); ++i)
            {
                // A feature by its kind: the "Power tab" is no feature.
                if ((words[i] == "eco" || words[i] == "power") && i + 1 < words.size() &&
                    words[i + 1].compare(0, 7, "feature") == 0)
                    return words[i] == "eco" ? ASKED_ECO_FEATURE : ASKED_POWER_FEATURE;
                // The game's menu, not the build menu.
                if (words[i] == "menu" && ((i + 1 < words.size() && words[i + 1] == "button") ||
                                           (i > from && words[i - 1] == "game")))
                    return ASKED_MENU_BUTTON;
                for (const auto& name : names)
                    if (words[i] == name.word)
                        return name.asked;
                if (const sVerb* verb = verbOf(words[i]))
                    if (isAction(verb->asked))
                        return verb->asked;
            }
            return ASKED_POINTED;
        }

        // The clauses of the text, lower case, each as its words: a clause ends at a stop, a
        // comma, a colon or a bracket, and before "and", "or", "then" and "but".
        inline std::vector<std::vector<std::string>> clauses(const std::string& text)
        {
            std::vector<std::vector<std::string>> all(1);
            std::string word;
            const auto endWord = [&] {
                if (word.empty())
                    return;
                if (word == "and" || word == "or" || word == "then" || word == "but")
                    all.emplace_back();
                else
                    all.back().push_back(word);
                word.clear();
            };
            for (const char c : text)
            {
                const unsigned char u = static_cast<unsigned char>(c);
                if (std::isalnum(u) || c == '-' || c == '\'')
                    word += static_cast<char>(std::tolower(u));
                else
                {
                    endWord();
                    if (std::string(".,:;!?()").find(c) != std::string::npos)
                        all.emplace_back();
                }
            }
            endWord();
            all.erase(std::remove_if(all.begin(), all.end(), [](const auto& clause) { return clause.empty(); }),
                      all.end());
            return all;
        }

        inline std::string joined(const std::vector<std::string>& words)
        {
            std::string text;
            for (const std::string& word : words)
                text += (text.empty() ? "" : " ") + word;
            return text;
        }
    }

    // The shipped tutorial file's text, as it stands in the sources.
    inline std::string shippedTutorialXml()
    {
        std::ifstream in(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/Tutorial/Tutorial.xml");
        std::stringstream whole;
        whole << in.rdbuf();
        return whole.str();
    }

    // Every request of a tip's words.
    inline std::vector<sTipRequest> tipRequests(const std::string& text)
    {
        using namespace tip_words;
        std::vector<sTipRequest> asked;
        const std::regex right(R"(\bright[- ]?(click\w*|(mouse )?button)\b)", std::regex::icase);
        for (std::sregex_iterator it(text.begin(), text.end(), right), end; it != end; ++it)
            asked.push_back({ASKED_RIGHT_BUTTON, it->str()});
        for (const std::vector<std::string>& clause : clauses(text))
        {
            const std::string words = joined(clause);
            // Putting a carried building back is what the right button does, however it is said.
            if (std::regex_search(words, std::regex(R"(\bput\w* (\w+ ){0,3}back\b)")))
            {
                asked.push_back({ASKED_RIGHT_BUTTON, words});
                continue;
            }
            if (std::regex_search(words, right))
                continue;
            size_t first = 0;
            static const char* const fillers[] = {"now", "just", "please", "first", "next", "also", "simply", "you",
                                                  "can", "could", "may", "might", "should", "must", "will", "need",
                                                  "have", "to"};
            // "you can sell it", "you need to click": the request is the verb after them; a
            // clause that opens with "to" alone is a purpose, not a request.
            const bool purpose = clause.front() == "to";
            while (!purpose && first < clause.size() &&
                   std::find_if(std::begin(fillers), std::end(fillers),
                                [&](const char* filler) { return clause[first] == filler; }) != std::end(fillers))
                ++first;
            if (purpose || first == clause.size())
                continue;
            const sVerb* verb = verbOf(clause[first]);
            if (!verb)
                continue;
            asked.push_back({verb->asked == ASKED_POINTED ? objectOf(clause, first + 1) : verb->asked, words});
        }
        return asked;
    }
}
