/*
 * Builds a fixed window full of components as input for the stream tests. The window's own values
 * come first, then memos, menu and dialogs, each owned by the window, whose destructor destroys
 * them. Components are named as they are made, since the declared fields are bound by name and a
 * later step reads one back.
 */
#include "tests/stream/fakes/SampleWindow.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/Enumerations.h"
#include "platform/model/IdentTables.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"
#include "tests/stream/fakes/FakeWindow.h"

#include <string>

namespace velmora::fakes {

using namespace platform;

namespace {

EventBinding handlerOf(FakeWindow& window, const char* name) { return {&window, window.classInfo().findHandler(name)}; }

} // namespace

void buildSampleWindow(FakeWindow& window)
{
    window.setName("Form1");
    window.setBounds(192, 107, 696, 480);
    window.setCaption("Sans titre.txt - Scribane");
    window.setColor(colors::clBtnFace);
    window.setParentFont(false);
    window.font().setName("Tahoma");
    window.font().setHeight(-11);
    window.setPosition(poScreenCenter);
    window.setBorderIcons(setOf({biSystemMenu, biMinimize, biMaximize, biHelp}));
    // The length is given because the literal starts with a zero byte; without it the string would
    // be empty. With the filler the icon data has 766 bytes.
    std::string icon("\0\0\1\0\1\0", 6);
    icon += std::string(760, '\x5A');
    window.icon().loadFromData(icon);
    window.onCreate = handlerOf(window, "FormCreate");
    window.onCloseQuery = handlerOf(window, "FormCloseQuery");
    window.onDockDrop = handlerOf(window, "FormDockDrop");

    auto* memo1 = new FakeControl(&window);
    memo1->setName("Memo1");
    memo1->setParentControl(&window);
    memo1->setAlign(alClient);
    memo1->setBounds(0, 0, 688, 434);
    memo1->setParentFont(false);
    memo1->font().setName("Courier New");
    memo1->font().setHeight(-13);
    memo1->font().setStyle(setOf({fsBold}));
    memo1->lines().setStrings({"Premi\xE8re ligne du document", "", "\xE9", "Troisi\xE8me ligne, plus longue que les autres"});
    memo1->setScrollBars(ssVertical);
    memo1->setTabOrder(0);
    memo1->onDragDrop = handlerOf(window, "Memo1DragDrop");
    auto* memo2 = new FakeControl(&window);
    memo2->setName("Memo2");
    memo2->setParentControl(&window);
    memo2->setBounds(8, 8, 185, 89);
    memo2->lines().setStrings({""});
    memo2->setTabOrder(1);
    memo2->setVisible(false);
    window.setActiveControl(memo1);

    auto* menu = new FakeMenu(&window);
    menu->setName("MainMenu1");
    menu->setTag(10);
    menu->setDesignPosition(16, 48);
    window.setMenu(menu);
    const char* dropDowns[] = {"&Fichier", "&Edition", "&Format", "&Aide"};
    int entry = 0;
    for (int d = 0; d < 4; ++d) {
        auto* top = new FakeMenuItem(&window);
        top->setName("Menu" + std::to_string(d + 1));
        top->setCaption(dropDowns[d]);
        top->setParentEntry(menu, nullptr);
        ++entry;
        // The number runs on through the drop-downs and counts their heads too, so names stay
        // unique: the first head takes 0 and its entries 1 to 6, the second 7 and 8 to 13.
        // Stepping it in the loop header keeps the continue below from skipping it.
        for (int i = 0; i < 6; ++i, ++entry) {
            auto* item = new FakeMenuItem(&window);
            item->setName(d == 0 && i == 0 ? "Open1" : "Entry" + std::to_string(entry));
            item->setParentEntry(nullptr, top);
            if (i == 3) {
                item->setCaption("-");
                continue;
            }
            // The literal is split because a hex escape takes in as many hex digits as follow, and
            // the e would become part of it.
            item->setCaption("&Entr\xE9" "e " + std::to_string(entry));
            // Entry 1 gets 16384 + 65 + 1 = 16450.
            item->setShortCut(i == 0 ? 16384 + 'A' + entry % 26 : 0);
            item->setChecked(i == 4);
            item->setEnabled(i != 5);
            item->onClick = handlerOf(window, "Open1Click");
        }
    }
    // Nothing here assigns Open1; the field must have been bound when the entry took that name, so
    // this comes after the loop.
    window.setWindowMenu(window.Open1);

    for (int i = 0; i < 10; ++i) {
        auto* dialog = new FakeDialog(&window);
        dialog->setName(i == 0 ? "Dialog1" : "Dialog" + std::to_string(i + 1));
        // Even dialogs get 40000, more than a signed 16-bit number holds.
        dialog->setDesignPosition(40 + 32 * i, i % 2 ? 300 : 40000);
        dialog->setColor(i == 3 ? -1 : colors::clBtnFace);
        dialog->setFileName(i < 2 ? "/home/utilisateur/Documents/lettre " + std::to_string(i) + ".txt" : "");
        dialog->setFilterIndex(1 + i % 3);
        dialog->setOptions(i == 5 ? setOf({frDown, frFindNext, frMatchCase}) : setOf({frDown}));
        if (i == 4)
            dialog->customColors().setStrings({"ColorA=FFFFFFFF", "ColorB=FFFFFFFF"});
    }
}

} // namespace velmora::fakes
