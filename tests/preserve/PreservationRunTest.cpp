// Runs of the main window that end by writing the preservation file, and the
// next start that rebuilds the window from it.

#include "platform/io/MemorySink.h"
#include "platform/model/IdentTables.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TOpenDialog.h"
#include "stream/StreamWriter.h"
#include "tests/preserve/PreserveTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/preserve/StreamEntries.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace velmora;
using namespace velmora::platform;
using namespace velmora::preserve::test;
using velmora::test::str;

namespace {

// How an entry of the built-in layout changes in the first run's file.
struct Change {
    enum Kind { Remove, Replace, InsertBefore };
    Kind kind;
    std::string component;
    std::string property;
    std::string value;  // Replace, InsertBefore
    std::string anchor; // InsertBefore: the entry that follows the new one
};

std::vector<StreamEntry> applied(std::vector<StreamEntry> entries, const std::vector<Change>& changes)
{
    for (const Change& change : changes) {
        const std::string& wanted = change.kind == Change::InsertBefore ? change.anchor : change.property;
        auto at = std::find_if(entries.begin(), entries.end(), [&](const StreamEntry& e) {
            return e.component == change.component && e.property == wanted;
        });
        if (at == entries.end()) {
            ADD_FAILURE() << "the layout has no entry " << change.component << "." << wanted;
            continue;
        }
        switch (change.kind) {
        case Change::Remove: entries.erase(at); break;
        case Change::Replace: at->value = change.value; break;
        case Change::InsertBefore: entries.insert(at, {change.component, change.property, change.value}); break;
        }
    }
    return entries;
}

std::string integer(int value) { return "integer " + std::to_string(value); }

} // namespace

// A first run in which nothing is typed or chosen writes the built-in layout
// back with only what the run itself changed. Compared entry by entry, so a
// property written in the wrong order, lost, or added shows by name.
TEST(FirstRun, WritesTheLayoutWithOnlyTheRunsChanges)
{
    ProgramFolderForTest folder;
    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    form->show();
    form->Timer1Timer(nullptr); // The last tick finds no selection.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // No larger than the screen (the offscreen one is 800 x 600).
    const int fittedWidth = std::min(915, screen.width());
    const int fittedHeight = std::min(531, screen.height());
    const int centredLeft = screen.x() + (screen.width() - fittedWidth) / 2;
    const int centredTop = screen.y() + (screen.height() - fittedHeight) / 2;
    // The edit control fills the client area, whose size depends on the
    // window system's frame and menu bar, so it is taken from the window.
    const int clientWidth = form->clientWidth();
    const int clientHeight = form->clientHeight();
    const std::string caption = form->caption();
    endRun(form);

    std::vector<StreamEntry> written = decodeStream(velmora::test::readFile(folder.preservationFile()));
    std::vector<StreamEntry> expected = applied(
        decodeStream(form1LayoutStream()),
        {
            // Centring falls back to the designed position at the first
            // showing, so the next start opens where this run ended.
            {Change::Remove, "Form1", "Position", "", ""},
            {Change::Replace, "Form1", "Left", integer(centredLeft), ""},
            {Change::Replace, "Form1", "Top", integer(centredTop), ""},
            {Change::Replace, "Form1", "Width", integer(fittedWidth), ""},
            {Change::Replace, "Form1", "Height", integer(fittedHeight), ""},
            {Change::Replace, "Form1", "Caption", "text \"" + platform::toUtf8(caption) + "\"", ""},
            {Change::Replace, "Memo1", "Width", integer(clientWidth), ""},
            {Change::Replace, "Memo1", "Height", integer(clientHeight), ""},
            // The word-wrap entry's mark is set from the wrapping state when
            // the window is created (lines wrap in the layout).
            {Change::InsertBefore, "Retoureautomatiquelaligne1", "Checked", "identifier True", "OnClick"},
            {Change::InsertBefore, "Couper1", "Enabled", "identifier False", "ShortCut"},
            {Change::InsertBefore, "Copier1", "Enabled", "identifier False", "ShortCut"},
        });
    EXPECT_EQ(written, expected);
    EXPECT_EQ(caption, "Sans titre - Scribane ");
    EXPECT_EQ(folder.preserveFolderNames(), std::vector<std::string>{"TForm1.sav"});
}

// Each record of a first run's file carries the entries the design lists for
// it, in writing order: those listed without a condition always, the others
// as the first run leaves their condition. Compared with the design rather
// than with the built-in layout, so an entry that both lose shows too.
TEST(FirstRun, EachRecordCarriesTheEntriesOfItsDesign)
{
    const std::string font = "Font.Charset Font.Color Font.Height Font.Name Font.Style";
    const std::string designed = "Left Top Width Height";
    const std::vector<std::pair<std::string, std::string>> design{
        {"Form1", designed + " ActiveControl BiDiMode BorderIcons Caption Color " + font +
                      " Icon.Data Menu OldCreateOrder ParentBiDiMode WindowMenu OnCloseQuery OnCreate OnDockDrop"
                      " PixelsPerInch TextHeight"},
        {"Memo1", designed + " Align BiDiMode " + font +
                      " ImeName ParentBiDiMode ParentFont ParentShowHint ScrollBars ShowHint TabOrder OnDragDrop"},
        {"Memo2", designed + " ImeName Lines.Strings TabOrder Visible"},
        {"MainMenu1", "Tag Left Top"},
        {"Fichier1", "Caption"},
        {"nouveau1", "Caption ShortCut OnClick"},
        {"Ovrire1", "Caption ShortCut OnClick"},
        {"Enregistrer1", "Caption OnClick"},
        {"EnregistrerSous1", "Caption ShortCut OnClick"},
        {"N2", "Caption"},
        {"Miseenpage1", "Caption OnClick"},
        {"I1", "Caption ShortCut OnClick"},
        {"N3", "Caption"},
        {"Quitter1", "Caption Default OnClick"},
        {"Edition1", "Caption"},
        {"Defair1", "Caption ShortCut OnClick"},
        {"N7", "Caption"},
        {"Couper1", "Caption Enabled ShortCut OnClick"},
        {"Copier1", "Caption Enabled ShortCut OnClick"},
        {"Coller1", "Caption ShortCut OnClick"},
        {"N5", "Caption"},
        {"Recherche1", "Caption ShortCut OnClick"},
        {"N4", "Caption ShortCut OnClick"},
        {"Attiendre1", "Caption ShortCut OnClick"},
        {"N6", "Caption"},
        {"Slecitionnertout1", "Caption ShortCut OnClick"},
        {"h1", "Caption ShortCut OnClick"},
        {"Format1", "AutoCheck Caption"},
        {"Retoureautomatiquelaligne1", "AutoCheck Caption Checked OnClick"},
        {"Font1", "Caption OnClick"},
        {"N1", "Caption"},
        {"Apropos1", "Caption OnClick"},
        {"XPManifest1", "Left Top"},
        {"OpenDialog1", "Filter Left Top"},
        {"SaveDialog1", "Filter Left Top"},
        {"cd", "Color CustomColors.Strings Left Top"},
        {"fd", font + " Left Top"},
        {"printDialog", "Copies PrintToFile Left Top"},
        {"pg", "MinMarginLeft MinMarginTop MinMarginRight MinMarginBottom MarginLeft MarginTop MarginRight"
               " MarginBottom PageWidth PageHeight Left Top"},
        {"rp", "Left Top"},
        {"FindDialog1", "Left Top"},
        {"Timer1", "OnTimer Left Top"},
    };

    ProgramFolderForTest folder;
    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    form->show();
    form->Timer1Timer(nullptr);
    endRun(form);
    // Records in the order their heads come, each with its entry names.
    std::vector<std::pair<std::string, std::string>> written;
    for (const StreamEntry& entry : decodeStream(velmora::test::readFile(folder.preservationFile()))) {
        if (entry.property.empty())
            continue;
        auto record = std::find_if(written.begin(), written.end(), [&](const auto& r) { return r.first == entry.component; });
        if (record == written.end())
            written.push_back({entry.component, entry.property});
        else
            record->second += " " + entry.property;
    }
    EXPECT_EQ(written, design);
}

namespace {

// A value a crafted file gives an entry that the design writes always.
struct KeptValue {
    const char* what;
    std::string from; // the entry as the first run writes it
    std::string to;   // the entry as the crafted file holds it
    StreamEntry kept; // the entry in the file written after a run from it
};

void PrintTo(const KeptValue& value, std::ostream* out) { *out << value.what; }

class CraftedValue : public ::testing::TestWithParam<KeptValue> {};

const KeptValue keptValues[] = {
    {"the edit control's tab order -1", str("TabOrder") + std::string("\x02\x00", 2), str("TabOrder") + "\x02\xFF",
     {"Memo1", "TabOrder", "integer -1"}},
    {"no copies to print", str("Copies") + "\x02\x01", str("Copies") + std::string("\x02\x00", 2),
     {"printDialog", "Copies", "integer 0"}},
    {"the colour dialog's colour 0", str("Color") + "\x02\xFF",
     str("Color") + "\x07" + str("clBlack"), {"cd", "Color", "identifier clBlack"}},
};

} // namespace

// A value that the file carries is written back at the end of the run from
// it, whatever the value: these entries are always written.
TEST_P(CraftedValue, IsWrittenBackAfterARun)
{
    const KeptValue& value = GetParam();
    ProgramFolderForTest folder;
    quietRun(folder.path());
    velmora::test::writeFile(folder.preservationFile(), replacedOnce(velmora::test::readFile(folder.preservationFile()), value.from, value.to));
    quietRun(folder.path());
    std::vector<StreamEntry> entries = decodeStream(velmora::test::readFile(folder.preservationFile()));
    EXPECT_NE(std::find(entries.begin(), entries.end(), value.kept), entries.end()) << value.kept;
}

INSTANTIATE_TEST_SUITE_P(Table, CraftedValue, ::testing::ValuesIn(keptValues));

// Everything a person changed in the window's components comes back at the
// next start from the same folder; only the document's text does not.
TEST(Restart, BringsBackPlaceSizeWrappingFontFileAndTitle)
{
    ProgramFolderForTest folder;
    const std::string chosenFile = folder.path() + "lettres/r\xE9sum\xE9.txt";
    {
        std::unique_ptr<ui::TForm1> form = startRun(folder.path());
        form->show();
        form->setBounds(40, 60, 700, 420);
        form->Memo1->setScrollBars(ssBoth);
        TFont& font = form->fd->font();
        font.setName("Liberation Serif");
        font.setHeight(-15);
        font.setCharset(charsets::ANSI_CHARSET);
        font.setStyle(setOf({fsItalic}));
        form->Memo1->setFont(font);
        form->OpenDialog1->setFileName(chosenFile);
        form->setCaption("r\xE9sum\xE9.txt - Scribane");
        form->Memo1->setText("Texte tap\xE9");
        endRun(form);
    }
    // The text is in the file all the same.
    std::vector<StreamEntry> entries = decodeStream(velmora::test::readFile(folder.preservationFile()));
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        StreamEntry{"Memo1", "Lines.Strings", "list (text \"Texte tap\xC3\xA9\")"}),
              entries.end());

    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    form->show();
    EXPECT_EQ(form->position(), poDesigned);
    EXPECT_EQ(form->left(), 40);
    EXPECT_EQ(form->top(), 60);
    EXPECT_EQ(form->width(), 700);
    EXPECT_EQ(form->height(), 420);
    // The outer frame lands on the stored place once the platform has framed
    // the window.
    QWidget* window = form->widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == QRect(40, 60, 700, 420); }, 1000));
    EXPECT_EQ(window->frameGeometry(), QRect(40, 60, 700, 420));
    EXPECT_EQ(form->Memo1->scrollBars(), ssBoth);
    EXPECT_FALSE(form->Retoureautomatiquelaligne1->checked());
    const TFont& font = form->Memo1->font();
    EXPECT_EQ(font.name(), "Liberation Serif");
    EXPECT_EQ(font.height(), -15);
    EXPECT_EQ(font.charset(), charsets::ANSI_CHARSET);
    EXPECT_EQ(font.style(), setOf({fsItalic}));
    EXPECT_EQ(form->fd->font(), font) << "the font dialog proposes the memo's font";
    EXPECT_EQ(form->OpenDialog1->fileName(), chosenFile);
    EXPECT_EQ(form->caption(), "r\xE9sum\xE9.txt - Scribane");
    EXPECT_EQ(form->widget()->windowTitle(), QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.txt - Scribane"));
    EXPECT_TRUE(form->Memo1->text().empty()) << "the creation handler empties the document";
    form->hide();
}

// Deleting the file brings back the built-in layout, centred again.
TEST(Restart, WithoutTheFileTheLayoutComesBack)
{
    ProgramFolderForTest folder;
    {
        std::unique_ptr<ui::TForm1> form = startRun(folder.path());
        form->show();
        form->setBounds(10, 20, 600, 400);
        endRun(form);
    }
    std::filesystem::remove(folder.preservationFile());
    std::unique_ptr<ui::TForm1> form = startRun(folder.path());
    EXPECT_EQ(form->position(), poScreenCenter);
    EXPECT_EQ(form->width(), 915);
    EXPECT_EQ(form->height(), 531);
}

// velmora-stream's main-window layout, built without a program folder, is
// the very layout the program's start builds when there is no file; the
// block holds Memo2's one empty line in the UTF-16 form, which the writer
// writes as 06 00.
TEST(BuiltInLayout, IsTheOneTheStartBuildsWithoutAFile)
{
    ProgramFolderForTest folder;
    ui::TForm1 form(nullptr, folder.path());
    MemorySink sink;
    stream::StreamWriter(sink).writeRoot(form);
    const std::string memo2Line = "\x0DLines.Strings\x01";
    std::string layout = form1LayoutStream();
    const std::size_t at = layout.find(memo2Line, layout.find("\x05TMemo\x05Memo2"));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(velmora::test::hex(layout.substr(at + memo2Line.size(), 6)), "12 00 00 00 00 00 ");
    EXPECT_EQ(sink.take(), layout.replace(at + memo2Line.size(), 5, std::string("\x06\x00", 2)));
}

// A file may bind the window's creation to a handler that needs the About
// box or the go-to-line window, which do not exist yet at that moment: the
// start goes on instead of crashing, and the main window is not hidden.
TEST(Restart, CreationBoundToAHandlerOfTheOtherWindowsStartsAllTheSame)
{
    for (const char* handler : {"Apropos1Click", "Attiendre1Click"}) {
        SCOPED_TRACE(handler);
        ProgramFolderForTest folder;
        quietRun(folder.path());
        std::string bytes = velmora::test::readFile(folder.preservationFile());
        velmora::test::writeFile(folder.preservationFile(),
                       replacedOnce(bytes, str("FormCreate"), str(handler)));
        auto form = startRun(folder.path());
        form->show();
        EXPECT_TRUE(form->visible());
        endRun(form);
    }
}
