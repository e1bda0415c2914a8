/*
 * Builds the main window in code, for a start that has no preservation file to restore. The
 * window's own properties come first, then each component is made through one LayoutBuilder, which
 * also fills the TForm1 field of the same name. The menu comes from a table, the other components
 * are spelled out. Components and handlers are tied together by name, so the names used here must
 * match the field table of TForm1 and the list in form1Handlers(). References between components
 * are set last, just before finish() ends the loading state.
 */
#include "ui/Form1Layout.h"

#include "platform/model/ShortCut.h"
#include "platform/widgets/TColorDialog.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"
#include "platform/widgets/TReplaceDialog.h"
#include "platform/widgets/TSaveDialog.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/TXPManifest.h"
#include "ui/LayoutBuilder.h"
#include "ui/TForm1.h"
#include "ui/icon/ProgramIcon.h"

#include <array>

namespace velmora::ui {

using namespace platform;

namespace {

// Added to a letter's code to give one shortcut value, as in Ctrl + 'N'.
constexpr int Ctrl = shortcut::Ctrl;

// Separate bits, so that a row can combine them and the menu loop can test each with &.
enum MenuFlags : unsigned { None = 0, DefaultEntry = 1, AutoCheck = 2 };

// The menu tree, in menu order: depth 0 is the menu bar.
struct MenuRow {
    // At most one more than the row above, and 0 in the first row; a bigger jump would give the
    // entry a null parent in the menu loop.
    int depth;
    // Also picks the TForm1 field that receives the entry.
    const char* name;
    const char* caption; // UTF-8
    int shortCut;
    // Null for headings and separators, whose onClick stays empty.
    const char* handler;
    unsigned flags;
};

// Entries are created from top to bottom, and a row of depth 1 belongs to the nearest row of depth
// 0 above it, so moving a row can also change its menu.
constexpr std::array menuRows{
    MenuRow{0, "Fichier1", "&Fichier", 0, nullptr, None},
    MenuRow{1, "nouveau1", "&Nouveau", Ctrl + 'N', "nouveau1Click", None},
    MenuRow{1, "Ovrire1", "&Ovrire...", Ctrl + 'O', "Ovrire1Click", None},
    MenuRow{1, "Enregistrer1", "&Enregistrer", 0, "Enregistrer1Click", None},
    MenuRow{1, "EnregistrerSous1", "Enregistrer &Sous...", Ctrl + 'S', "EnregistrerSous1Click", None},
    MenuRow{1, "N2", "-", 0, nullptr, None},
    MenuRow{1, "Miseenpage1", "&Mise en page...", 0, "Miseenpage1Click", None},
    MenuRow{1, "I1", "&Imprimer...", Ctrl + 'P', "I1Click", None},
    MenuRow{1, "N3", "-", 0, nullptr, None},
    MenuRow{1, "Quitter1", "&Quitter", 0, "Quitter1Click", DefaultEntry},
    MenuRow{0, "Edition1", "&Edition", 0, nullptr, None},
    MenuRow{1, "Defair1", "&Annuler", Ctrl + 'Z', "Defair1Click", None},
    MenuRow{1, "N7", "-", 0, nullptr, None},
    MenuRow{1, "Couper1", "&Couper", Ctrl + 'X', "Couper1Click", None},
    MenuRow{1, "Copier1", "Co&pier", Ctrl + 'C', "Copier1Click", None},
    MenuRow{1, "Coller1", "C&oller", Ctrl + 'V', "Coller1Click", None},
    MenuRow{1, "N5", "-", 0, nullptr, None},
    MenuRow{1, "Recherche1", "&Recherche...", Ctrl + 'F', "Recherche1Click", None},
    MenuRow{1, "N4", "&Remplacer...", Ctrl + 'H', "N4Click", None},
    MenuRow{1, "Attiendre1", "Attiendre...", Ctrl + 'G', "Attiendre1Click", None},
    MenuRow{1, "N6", "-", 0, nullptr, None},
    MenuRow{1, "Slecitionnertout1", "&Sélecitionner tout", Ctrl + 'A', "Slecitionnertout1Click", None},
    MenuRow{1, "h1", "&Heure/Date", shortcut::F5, "h1Click", None},
    MenuRow{0, "Format1", "&Format", 0, nullptr, AutoCheck},
    MenuRow{1, "Retoureautomatiquelaligne1", "&Retoure automatique  à la ligne", 0,
            "Retoureautomatiquelaligne1Click", AutoCheck},
    MenuRow{1, "Font1", "&Polic...", 0, "Font1Click", None},
    MenuRow{0, "N1", "&?", 0, nullptr, None},
    MenuRow{1, "Apropos1", "&A propos de Scribane", 0, "Apropos1Click", None},
};

// Pairs of description and pattern, parted by bars: two choices, *.txt first and then *.*.
constexpr const char* textFilter = "Fichiers textes (*.txt)|*.txt|Tous (*.*)|*.*";

} // namespace

void buildForm1Layout(TForm1& form)
{
    // Puts the window in its loading state at once, so the properties below are all set while it
    // is loading.
    LayoutBuilder build(form);

    form.setName("Form1");
    form.setBounds(259, 181, 915, 531);
    form.setBiDiMode(bdLeftToRight);
    form.setBorderIcons(setOf({biSystemMenu, biMinimize, biMaximize, biHelp}));
    form.setCaption("Sans titre - Scribane ");
    form.setColor(colors::clBtnHighlight);
    setLayoutFont(form.font(), "MS Sans Serif", -11, charsets::DEFAULT_CHARSET);
    form.setParentFont(false);
    form.icon().loadFromData(std::string(programIconFile()));
    form.setOldCreateOrder(false);
    form.setPosition(poScreenCenter);
    // An event that carries more than its sender states its signature; onCreate and the menu
    // clicks use the default one.
    form.onCloseQuery = form.handlerNamed("FormCloseQuery", EventSignature::CloseQuery);
    form.onCreate = form.handlerNamed("FormCreate");
    form.onDockDrop = form.handlerNamed("FormDockDrop", EventSignature::DockDrop);
    form.setPixelsPerInch(96);

    auto& memo1 = build.make<TMemo>(&form, "Memo1");
    memo1.setBounds(0, 0, 903, 477);
    memo1.setAlign(alClient);
    memo1.setBiDiMode(bdLeftToRight);
    setLayoutFont(memo1.font(), "Arial", -19, charsets::ARABIC_CHARSET);
    memo1.setParentFont(false);
    memo1.setImeName("Arabic (101)");
    memo1.setShowHint(false);
    // The wrapping state itself: Retoureautomatiquelaligne1Click reads it back, and markWordWrap()
    // derives the menu mark from it.
    memo1.setScrollBars(ssVertical);
    memo1.setTabOrder(0);
    memo1.onDragDrop = form.handlerNamed("Memo1DragDrop", EventSignature::DragDrop);

    auto& memo2 = build.make<TMemo>(&form, "Memo2");
    memo2.setBounds(464, 48, 185, 89);
    memo2.setImeName("Arabic (101)");
    memo2.lines().setStrings({""});
    memo2.setTabOrder(1);
    memo2.setVisible(false);

    auto& menu = build.make<TMainMenu>(&form, "MainMenu1");
    menu.setTag(10);
    menu.setDesignPosition(8, 8);
    // The chain of possible parents: the menu, then the latest entry made at each depth.
    std::vector<Component*> parents{&menu};
    for (const MenuRow& row : menuRows) {
        // Cuts the chain back to this row's parent. After nouveau1 it holds the menu, Fichier1 and
        // nouveau1; Ovrire1, at depth 1, resizes it to 2, so back() is Fichier1. Edition1, at
        // depth 0, resizes it to 1, which leaves the menu itself.
        parents.resize(static_cast<std::size_t>(row.depth) + 1);
        auto& item = build.make<TMenuItem>(parents.back(), row.name);
        // The table is UTF-8 and the entry holds the system code page: the é of Sélecitionner goes
        // from two bytes, C3 A9, to one, E9.
        item.setCaption(ansi(row.caption));
        item.setShortCut(row.shortCut);
        item.setDefault(row.flags & DefaultEntry);
        item.setAutoCheck(row.flags & AutoCheck);
        if (row.handler)
            item.onClick = form.handlerNamed(row.handler);
        // Separators are pushed too; the next row's resize drops them again.
        parents.push_back(&item);
    }

    build.make<TXPManifest>(&form, "XPManifest1").setDesignPosition(224, 56);

    auto& open = build.make<TOpenDialog>(&form, "OpenDialog1");
    open.setFilter(textFilter);
    open.setDesignPosition(80, 8);

    auto& save = build.make<TSaveDialog>(&form, "SaveDialog1");
    save.setFilter(textFilter);
    save.setDesignPosition(152, 8);

    auto& colours = build.make<TColorDialog>(&form, "cd");
    colours.setColor(-1);
    std::vector<std::string> custom;
    // Gives sixteen entries, from ColorA=FFFFFFFF to ColorP=FFFFFFFF.
    for (char letter = 'A'; letter <= 'P'; ++letter)
        custom.push_back(std::string("Color") + letter + "=FFFFFFFF");
    colours.customColors().setStrings(custom);
    colours.setDesignPosition(80, 56);

    auto& fonts = build.make<TFontDialog>(&form, "fd");
    // The same values as Memo1's font above. Font1Click copies this font to the memo even after a
    // cancelled dialog, so a difference here would change the memo's font on the first cancel.
    setLayoutFont(fonts.font(), "Arial", -19, charsets::ARABIC_CHARSET);
    fonts.setDesignPosition(8, 56);

    auto& print = build.make<TPrintDialog>(&form, "printDialog");
    print.setCopies(1);
    print.setPrintToFile(true);
    print.setDesignPosition(224, 8);

    auto& page = build.make<TPageSetupDialog>(&form, "pg");
    page.setMinMarginLeft(0);
    page.setMinMarginTop(0);
    page.setMinMarginRight(0);
    page.setMinMarginBottom(0);
    page.setMarginLeft(2500);
    page.setMarginTop(2500);
    page.setMarginRight(2500);
    page.setMarginBottom(2500);
    page.setPageWidth(21000);
    page.setPageHeight(29700);
    page.setDesignPosition(152, 56);

    build.make<TReplaceDialog>(&form, "rp").setDesignPosition(112, 112);
    build.make<TFindDialog>(&form, "FindDialog1").setDesignPosition(272, 8);

    auto& timer = build.make<TTimer>(&form, "Timer1");
    // No interval is stated here, so the timer keeps the one it was created with.
    timer.onTimer = form.handlerNamed("Timer1Timer");
    timer.setDesignPosition(72, 232);

    // References name components of the window, so they are set once all exist.
    form.setActiveControl(&memo1);
    form.setMenu(&menu);
    // The menu loop filled this field when it named the entry, so the line cannot move above the
    // loop.
    form.setWindowMenu(form.Ovrire1);
    form.setTextHeight(13);
    // Stays last: a component made after this call would not be told that loading is over.
    build.finish();
}

} // namespace velmora::ui
