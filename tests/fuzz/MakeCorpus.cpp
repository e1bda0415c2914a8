// Writes the fuzz target's seed streams into the folder given: test windows
// written by the stream writer, from empty to a tree the size of the main
// window, and a few hand-spelled streams with what the writer never writes
// (prefixes, skipped values of every tag, other text tags).
//
// Then the shapes that small random inputs never reach, built here rather
// than kept as large files: menus nested 2 x 10^5 deep and 10^5 wide, a
// window of 10^5 components, texts of a mebibyte in every text form; and
// each fault found beyond the fuzzers' reach as a seed of its own. When the
// folder holds the main window's layout (layout-tform1.stream), the window
// target's seeds are derived from it.

#include "platform/model/ClassInfo.h"
#include "tests/stream/TestWindowStreams.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"
#include "tests/stream/fakes/SampleWindow.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace velmora::stream::test;
using namespace velmora::fakes;

namespace {

std::string written(const std::function<void(FakeWindow&)>& build)
{
    FakeWindow window;
    window.setName("Form1");
    build(window);
    return writeTree(window);
}

std::string record(std::string_view cls, std::string_view name, const std::string& entries = {})
{
    return str(cls) + str(name) + entries + end + end;
}

std::string longLength(std::size_t n) { return le32(static_cast<std::int32_t>(n)); }

// A menu whose `count` entries each sit inside the one before, or side by
// side.
std::string menuStream(std::size_t count, bool nested)
{
    // Captions only side by side, so that the deep tree stays under the
    // fuzzers' length.
    const std::string item = str("TFakeMenuItem") + str("") + (nested ? "" : entry("Caption", text8("e"))) + end;
    std::string menu = str("TFakeMenu") + str("MainMenu1") + end +
                       (nested ? repeated(item, count) + std::string(count, '\\0') : repeated(item + end, count)) + end;
    return signature + str("TFakeWindow") + str("Form1") + end + menu + end;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The main window's layout with `records` put in just before the menu's
// record (into the window) or at the end of the menu's entries.
std::string intoLayout(const std::string& layout, const std::string& records, bool inMenu)
{
    const std::size_t menu = layout.find(str("TMainMenu") + str("MainMenu1"));
    const std::size_t afterMenu = layout.find(str("TXPManifest") + str("XPManifest1"));
    if (menu == std::string::npos || afterMenu == std::string::npos)
        return {};
    const std::size_t at = inMenu ? afterMenu - 1 : menu;
    return layout.substr(0, at) + records + layout.substr(at);
}

std::string replaced(std::string bytes, const std::string& from, const std::string& to)
{
    const std::size_t at = bytes.find(from);
    return at == std::string::npos ? std::string() : bytes.replace(at, from.size(), to);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    FakeWindow::registerClasses();
    struct Seed {
        const char* name;
        std::string bytes;
    };
    const Seed seeds[] = {
        {"sample-window", written([](FakeWindow& w) { buildSampleWindow(w); })},
        {"empty-window", written([](FakeWindow&) {})},
        {"memo", written([](FakeWindow& w) {
             auto* memo = new FakeControl(&w);
             memo->setName("Memo1");
             memo->setParentControl(&w);
             memo->lines().setStrings({"", "\xE9t\xE9", std::string(300, 'x')});
             memo->setParentFont(false);
         })},
        {"menu", written([](FakeWindow& w) {
             auto* menu = new FakeMenu(&w);
             menu->setName("MainMenu1");
             auto* item = new FakeMenuItem(&w);
             item->setName("Open1");
             item->setCaption("&Ouvrir");
             item->setParentEntry(menu, nullptr);
             item->onClick = {&w, w.classInfo().findHandler("Open1Click")};
             w.setMenu(menu);
             w.setWindowMenu(item);
         })},
        {"dialog", written([](FakeWindow& w) {
             auto* d = new FakeDialog(&w);
             d->setName("Dialog1");
             d->setDesignPosition(256, 40000);
             d->setColor(-1);
             d->setSeparator('\xE9');
             d->setOptions(0);
             d->customColors().setStrings({"ColorA=FFFFFF"});
         })},
        {"prefixes",
         windowStream("", record("TFakeControl", "Memo1") + bytes({0xF1}) + record("TFakeControl", "Memo1", entry("Tag", int8(2))) +
                              bytes({0xF2, 0x02, 0x00}) + record("TComponent", "Bare"))},
        {"skipped-values",
         windowStream(entry("Ignored", bytes({0x01, 0x05}) + std::string(10, '\0') + bytes({0x0F, 0, 0, 0x80, 0x3F, 0x10}) +
                                           std::string(8, '\1') + bytes({0x11}) + std::string(8, '\0') + bytes({0x13}) +
                                           std::string(8, '\2') + bytes({0x0E, 0x02, 0x01, 0x01}) + entry("X", int8(1)) +
                                           end + end + end))},
        {"text-tags",
         windowStream(entry("Caption", bytes({0x12, 0x02, 0, 0, 0, 0xE9, 0, 0xAC, 0x20})) +
                      entry("Lines.Strings", bytes({0x01, 0x14, 0x02, 0, 0, 0, 0xC3, 0xA9, 0x0C, 0x01, 0, 0, 0, 'a', 0x00})) +
                      entry("Position", symbol("poScreenCenter")) + entry("OnDockDrop", symbol("FormDockDrop")))},
    };
    const std::size_t mebibyte = std::size_t{1} << 20;
    const std::vector<Seed> shapes = {
        {"deep-menu", menuStream(200000, true)},
        {"wide-menu", menuStream(100000, false)},
        {"wide-window", windowStream("", repeated(record("TComponent", ""), 100000))},
        {"long-text32", windowStream(entry("Caption", bytes({0x0C}) + longLength(mebibyte) + std::string(mebibyte, 'c')))},
        {"long-utf8", windowStream(entry("Caption", bytes({0x14}) + longLength(mebibyte) + repeated("\xC3\xA9", mebibyte / 2)))},
        {"long-utf16", windowStream(entry("Caption", bytes({0x12}) + longLength(mebibyte / 2) + repeated(bytes({0xE9, 0}), mebibyte / 2)))},
        {"long-lines", windowStream("", record("TFakeControl", "Memo1",
                                                entry("Lines.Strings", bytes({0x01}) + repeated(text8(std::string(255, 'l')), 4000) + end)))},
        // A reference to a component of another class: refused, not dropped.
        {"reference-of-another-class", windowStream(entry("Menu", symbol("Dialog1")), record("TFakeDialog", "Dialog1"))},
    };
    std::vector<Seed> window;
    const std::string layout = fileText(std::string(argv[1]) + "/layout-tform1.stream");
    if (!layout.empty()) {
        const std::string memo1 = str("TMemo") + str("Memo1");
        const std::size_t memoStart = layout.find(memo1);
        const std::size_t memoEnd = layout.find(str("TMemo") + str("Memo2"));
        std::string withoutMemo1 = layout.substr(0, memoStart) + layout.substr(memoEnd);
        std::string inMemo2 = withoutMemo1;
        window = {
            {"window-menu-entries", intoLayout(layout, repeated(str("TMenuItem") + str("") + entry("Caption", text8("e")) + end + end, 20000), true)},
            // Nested deeply, yet small enough that one trip through the real
            // window (read, write, read back, twice, under the sanitizers)
            // stays well inside the fuzzer's limit for one input on a loaded
            // machine; far greater depths reach the reader through
            // "deep-menu" above.
            {"window-nested-entries", intoLayout(layout, repeated(str("TMenuItem") + str("") + entry("Caption", text8("e")) + end, 5000) + std::string(5000, '\0'), true)},
            {"window-edit-controls", intoLayout(layout, repeated(str("TMemo") + str("") + end + end, 2000), false)},
            {"window-components", intoLayout(layout, repeated(str("TComponent") + str("") + end + end, 100000), false)},
            {"window-long-caption", replaced(layout, str("Caption") + text8("Sans titre - Scribane "),
                                             str("Caption") + bytes({0x0C}) + longLength(mebibyte) + std::string(mebibyte, 'c'))},
            {"window-menu-naming-the-memo", replaced(layout, str("Menu") + symbol("MainMenu1"), str("Menu") + symbol("Memo1"))},
            // Memo1's record inside Memo2's, just before its children end.
            {"window-memo-inside-memo",
             inMemo2.insert(inMemo2.find(str("TMainMenu") + str("MainMenu1")) - 1,
                                 layout.substr(memoStart, memoEnd - memoStart))},
        };
    }
    std::vector<Seed> all(std::begin(seeds), std::end(seeds));
    all.insert(all.end(), shapes.begin(), shapes.end());
    all.insert(all.end(), window.begin(), window.end());
    for (const Seed& seed : all) {
        if (seed.bytes.empty())
            continue;
        std::ofstream out(std::string(argv[1]) + "/" + seed.name + ".stream", std::ios::binary);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
