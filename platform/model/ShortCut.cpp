/*
 * Converts menu shortcuts between their integer form and texts such as "Ctrl+N". Both directions
 * share one table of key names and one of modifier prefixes, so a name added to either is written
 * and read alike. shortCutText splits the integer into key code and modifier bits; parseShortCut
 * strips the prefixes first and looks up what remains as a key.
 */
#include "platform/model/ShortCut.h"

#include "platform/model/TypeInfo.h"

#include <array>

namespace velmora::platform {

namespace {

struct KeyName {
    int key;
    std::string_view name;
};

// Keys without a character of their own, by virtual-key code.
using namespace shortcut;
constexpr std::array keyNames{
    KeyName{Backspace, "BkSp"}, KeyName{Tab, "Tab"},       KeyName{Enter, "Enter"},     KeyName{Escape, "Esc"},
    KeyName{Space, "Space"},    KeyName{PageUp, "PgUp"},   KeyName{PageDown, "PgDn"},   KeyName{End, "End"},
    KeyName{Home, "Home"},      KeyName{Left, "Left"},     KeyName{Up, "Up"},           KeyName{Right, "Right"},
    KeyName{Down, "Down"},      KeyName{Insert, "Ins"},    KeyName{Delete, "Del"},
};

std::string keyText(int key)
{
    // Letters and digits are their own codes: 78 gives "N". Lower-case codes must stay out, since
    // 112 is both 'p' and F1.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= F1 && key <= F24)
        return "F" + std::to_string(key - F1 + 1);
    for (const KeyName& k : keyNames) {
        if (k.key == key)
            return std::string(k.name);
    }
    // An empty result marks a code without a name; shortCutText then drops the modifiers too.
    return {};
}

std::optional<int> keyOf(std::string_view name)
{
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return c;
    }
    // Matching against the generated names accepts "f12" but neither "F05" nor "F25".
    for (int key = F1; key <= F24; ++key) {
        if (sameName(name, keyText(key)))
            return key;
    }
    for (const KeyName& k : keyNames) {
        if (sameName(k.name, name))
            return k.key;
    }
    return std::nullopt;
}

// The order here is the order in the written text, so Shift comes before Ctrl and Ctrl before Alt.
constexpr std::array<std::pair<int, std::string_view>, 3> modifierNames{{
    {shortcut::Shift, "Shift+"},
    {shortcut::Ctrl, "Ctrl+"},
    {shortcut::Alt, "Alt+"},
}};

} // namespace

std::string shortCutText(int shortCut)
{
    std::string key = keyText(shortCut & shortcut::KeyMask);
    if (key.empty())
        return {};
    std::string text;
    for (const auto& [bit, name] : modifierNames) {
        if (shortCut & bit)
            text += name;
    }
    return text + key;
}

std::optional<int> parseShortCut(std::string_view text)
{
    int modifiers = 0;
    bool more = true;
    // Another pass runs after each match, so prefixes may come in any order: "Alt+Ctrl+N" needs a
    // second pass to take Alt before Ctrl is seen, or the reverse. A repeated prefix sets the same
    // bit again.
    while (more) {
        more = false;
        for (const auto& [bit, name] : modifierNames) {
            // The strict size test leaves a bare "Ctrl+" whole, and keyOf then finds no key in it.
            if (text.size() > name.size() && sameName(text.substr(0, name.size()), name)) {
                modifiers |= bit;
                text.remove_prefix(name.size());
                more = true;
            }
        }
    }
    std::optional<int> key = keyOf(text);
    if (!key)
        return std::nullopt;
    return modifiers | *key;
}

} // namespace velmora::platform
