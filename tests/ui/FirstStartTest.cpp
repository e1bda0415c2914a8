// The first start without a preservation file: the built-in layouts of the
// three windows as a person meets them.

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>

using namespace velmora;
using namespace velmora::platform;

namespace {

std::string handlerName(const EventBinding& binding) { return binding ? binding.handler->name : std::string(); }

struct MenuExpectation {
    const char* name;
    const char* caption;
    int shortCut;
    const char* handler;
};

// Captions as single-byte text: the two accented ones are Windows-1252.
const MenuExpectation menuTable[] = {
    {"Fichier1", "&Fichier", 0, ""},
    {"nouveau1", "&Nouveau", 16462, "nouveau1Click"},
    {"Ovrire1", "&Ovrire...", 16463, "Ovrire1Click"},
    {"Enregistrer1", "&Enregistrer", 0, "Enregistrer1Click"},
    {"EnregistrerSous1", "Enregistrer &Sous...", 16467, "EnregistrerSous1Click"},
    {"N2", "-", 0, ""},
    {"Miseenpage1", "&Mise en page...", 0, "Miseenpage1Click"},
    {"I1", "&Imprimer...", 16464, "I1Click"},
    {"N3", "-", 0, ""},
    {"Quitter1", "&Quitter", 0, "Quitter1Click"},
    {"Edition1", "&Edition", 0, ""},
    {"Defair1", "&Annuler", 16474, "Defair1Click"},
    {"N7", "-", 0, ""},
    {"Couper1", "&Couper", 16472, "Couper1Click"},
    {"Copier1", "Co&pier", 16451, "Copier1Click"},
    {"Coller1", "C&oller", 16470, "Coller1Click"},
    {"N5", "-", 0, ""},
    {"Recherche1", "&Recherche...", 16454, "Recherche1Click"},
    {"N4", "&Remplacer...", 16456, "N4Click"},
    {"Attiendre1", "Attiendre...", 16455, "Attiendre1Click"},
    {"N6", "-", 0, ""},
    {"Slecitionnertout1", "&S\xE9lecitionner tout", 16449, "Slecitionnertout1Click"},
    {"h1", "&Heure/Date", 116, "h1Click"},
    {"Format1", "&Format", 0, ""},
    {"Retoureautomatiquelaligne1", "&Retoure automatique  \xE0 la ligne", 0, "Retoureautomatiquelaligne1Click"},
    {"Font1", "&Polic...", 0, "Font1Click"},
    {"N1", "&?", 0, ""},
    {"Apropos1", "&A propos de Scribane", 0, "Apropos1Click"},
};

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_programFolder = m_folder.path().toStdString() + "/";
        m_form.reset(new ui::TForm1(nullptr, m_programFolder));
        ui::Form1 = m_form.get();
        m_form->doCreate();
    }

    void TearDown() override { ui::Form1 = nullptr; }

    QTemporaryDir m_folder;
    std::string m_programFolder;
    std::unique_ptr<ui::TForm1> m_form;
};

// Walks the menu tree in menu order.
void collect(const std::vector<TMenuItem*>& items, std::vector<TMenuItem*>& out)
{
    for (TMenuItem* item : items) {
        out.push_back(item);
        collect(item->items(), out);
    }
}

} // namespace

// A wrong caption (the trailing blank), size or centring shows at once. The
// designed size is brought down to a smaller screen (the offscreen one is
// 800 x 600), so that the title bar and the menu stay on it.
TEST_F(FirstStart, ShowsTheUntitledWindowCentredAtItsDesignedSize)
{
    m_form->show();
    EXPECT_EQ(m_form->caption(), "Sans titre - Scribane ");
    EXPECT_EQ(m_form->widget()->windowTitle().toStdString(), "Sans titre - Scribane ");
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = std::min(915, screen.width());
    const int height = std::min(531, screen.height());
    EXPECT_EQ(m_form->width(), width);
    EXPECT_EQ(m_form->height(), height);
    EXPECT_EQ(m_form->left(), screen.x() + (screen.width() - width) / 2);
    EXPECT_EQ(m_form->top(), screen.y() + (screen.height() - height) / 2);
    // Once the platform has framed the window, the frame is where the
    // figures say.
    QWidget* window = m_form->widget();
    const QRect figures(m_form->left(), m_form->top(), m_form->width(), m_form->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == figures; }, 2000));
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the whole frame lies on the screen: " << frame.x() << "," << frame.y() << " "
                                        << frame.width() << "x" << frame.height();
    EXPECT_EQ(m_form->position(), poDesigned) << "centring falls back to the designed position";
    m_form->hide();
}

// The creation handler empties the document, and the edit control fills the
// client area in the layout's font.
TEST_F(FirstStart, TheDocumentIsEmptyAndFillsTheClientArea)
{
    m_form->show();
    ASSERT_NE(m_form->Memo1, nullptr);
    EXPECT_TRUE(m_form->Memo1->text().empty());
    EXPECT_EQ(m_form->Memo1->align(), alClient);
    EXPECT_EQ(m_form->Memo1->width(), m_form->clientWidth());
    EXPECT_EQ(m_form->Memo1->height(), m_form->clientHeight());
    EXPECT_EQ(m_form->Memo1->font().name(), "Arial");
    EXPECT_EQ(m_form->Memo1->font().height(), -19);
    EXPECT_EQ(m_form->Memo1->scrollBars(), ssVertical);
    EXPECT_EQ(m_form->activeControl(), m_form->Memo1);
    m_form->hide();
}

// Every entry of the menu tree, in order, with caption, shortcut and handler.
TEST_F(FirstStart, TheMenuTreeMatchesTheLayout)
{
    ASSERT_NE(m_form->MainMenu1, nullptr);
    EXPECT_EQ(m_form->menu(), m_form->MainMenu1);
    std::vector<TMenuItem*> items;
    collect(m_form->MainMenu1->items(), items);
    ASSERT_EQ(items.size(), std::size(menuTable));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(menuTable[i].name);
        EXPECT_EQ(items[i]->name(), menuTable[i].name);
        EXPECT_EQ(items[i]->caption(), menuTable[i].caption);
        EXPECT_EQ(items[i]->shortCut(), menuTable[i].shortCut);
        EXPECT_EQ(handlerName(items[i]->onClick), menuTable[i].handler);
    }
    EXPECT_TRUE(m_form->Quitter1->isDefault());
    EXPECT_TRUE(m_form->Format1->autoCheck());
    EXPECT_TRUE(m_form->Retoureautomatiquelaligne1->autoCheck());
    EXPECT_EQ(m_form->windowMenu(), m_form->Ovrire1);
}

// The window's own events and the declared fields are bound by name.
TEST_F(FirstStart, WindowEventsAndFieldsAreBound)
{
    EXPECT_EQ(handlerName(m_form->onCloseQuery), "FormCloseQuery");
    EXPECT_EQ(handlerName(m_form->onCreate), "FormCreate");
    EXPECT_EQ(handlerName(m_form->onDockDrop), "FormDockDrop");
    EXPECT_EQ(m_form->classInfo().fields.size(), 41u);
    EXPECT_EQ(m_form->classInfo().handlers.size(), 24u);
    for (const FieldInfo& f : m_form->classInfo().fields) {
        SCOPED_TRACE(f.name);
        Component* c = m_form->findComponent(f.name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->classInfo().inheritsFrom(*f.fieldClass));
    }
}

// The Preserve folder appears beside the program at the first start.
TEST_F(FirstStart, CreatesThePreserveFolder)
{
    EXPECT_TRUE(std::filesystem::is_directory(m_programFolder + "Preserve"));
    EXPECT_EQ(m_form->preservationFile(), m_programFolder + "Preserve/TForm1.sav");
}

// The secondary windows are created hidden, and a close request only hides them.
TEST(SecondaryWindows, StartHiddenAndOnlyHideOnClose)
{
    ui::TOKRightDlg about(nullptr);
    ui::TOKBottomDlg goTo(nullptr);
    EXPECT_FALSE(about.visible());
    EXPECT_FALSE(goTo.visible());
    EXPECT_EQ(about.caption(), "A propos de Scribane");
    EXPECT_EQ(goTo.caption(), "Attiender la ligne");
    EXPECT_EQ(goTo.clientWidth(), 313);
    EXPECT_EQ(goTo.clientHeight(), 109);
    goTo.show();
    EXPECT_TRUE(goTo.widget()->isVisible());
    goTo.close();
    EXPECT_FALSE(goTo.widget()->isVisible());
}
