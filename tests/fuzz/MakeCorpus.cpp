// Writes the fuzz target's seed streams into the folder given: test windows
// written by the stream writer, from empty to a tree the size of the main
// window, and a few hand-spelled streams with what the writer never writes
// (prefixes, skipped values of every tag, other text tags).

#include "platform/model/ClassInfo.h"
#include "tests/stream/StreamBytes.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"
#include "tests/stream/fakes/SampleWindow.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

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
    for (const Seed& seed : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + seed.name + ".stream", std::ios::binary);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
