// The main menu's shortcut keys, whichever of the three windows has the
// keyboard: each reaches its entry's handler, none acts while a modal box is
// open, and a disabled entry swallows its key.

#include "tests/ui/CommandsTestSupport.h"
#include "tests/support/ModalDriver.h"

#include "platform/base/Error.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <vector>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::ModalWatch;
using velmora::test::pressKey;

namespace {

struct ShortcutRow {
    const char* entry;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* handler;
};

// Every entry of the menu that has a shortcut.
const ShortcutRow shortcutRows[] = {
    {"nouveau1", Qt::Key_N, Qt::ControlModifier, "nouveau1Click"},
    {"Ovrire1", Qt::Key_O, Qt::ControlModifier, "Ovrire1Click"},
    {"EnregistrerSous1", Qt::Key_S, Qt::ControlModifier, "EnregistrerSous1Click"},
    {"I1", Qt::Key_P, Qt::ControlModifier, "I1Click"},
    {"Defair1", Qt::Key_Z, Qt::ControlModifier, "Defair1Click"},
    {"Couper1", Qt::Key_X, Qt::ControlModifier, "Couper1Click"},
    {"Copier1", Qt::Key_C, Qt::ControlModifier, "Copier1Click"},
    {"Coller1", Qt::Key_V, Qt::ControlModifier, "Coller1Click"},
    {"Recherche1", Qt::Key_F, Qt::ControlModifier, "Recherche1Click"},
    {"N4", Qt::Key_H, Qt::ControlModifier, "N4Click"},
    {"Attiendre1", Qt::Key_G, Qt::ControlModifier, "Attiendre1Click"},
    {"Slecitionnertout1", Qt::Key_A, Qt::ControlModifier, "Slecitionnertout1Click"},
    {"h1", Qt::Key_F5, Qt::NoModifier, "h1Click"},
};

enum class Place { MainWindow, AboutBox, GoToLineWindow };

struct PlaceRow {
    Place place;
    const char* what;
};

const PlaceRow places[] = {
    {Place::MainWindow, "in the document"},
    {Place::AboutBox, "in the About box, main window hidden"},
    {Place::GoToLineWindow, "in the go-to-line field"},
};

// Replaces each shortcut entry's handler with one that records the entry,
// so that a key's arrival is seen without running the command.
class ShortcutRouting : public velmora::test::ProgramWindows {
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        for (const ShortcutRow& row : shortcutRows) {
            auto* entry = dynamic_cast<TMenuItem*>(ui::Form1->findComponent(row.entry));
            ASSERT_NE(entry, nullptr) << row.entry;
            ASSERT_TRUE(entry->onClick) << row.entry;
            ASSERT_EQ(entry->onClick.handler->name, row.handler);
            const std::string name = row.entry;
            m_recorders.push_back({name, EventSignature::Notify, [this, name](Component&, const EventArgs&) {
                                       m_reached.push_back(name);
                                   }});
            entry->onClick = {entry, &m_recorders.back()};
        }
    }

    // Makes the window of `place` the one that has the keyboard and returns
    // its focused control.
    QWidget* enter(Place place)
    {
        QWidget* focused = nullptr;
        switch (place) {
        case Place::MainWindow:
            focused = ui::Form1->Memo1->widget();
            break;
        case Place::AboutBox:
            ui::Form1->hide();
            ui::OKRightDlg->show();
            focused = ui::OKRightDlg->OKBtn->widget();
            break;
        case Place::GoToLineWindow:
            ui::OKBottomDlg->show();
            focused = ui::OKBottomDlg->Edit1->widget();
            break;
        }
        focused->setFocus();
        return focused;
    }

    std::deque<HandlerInfo> m_recorders;
    std::vector<std::string> m_reached;
};

} // namespace

// A key that a window's own control kept, or that reached another entry,
// shows as a wrong list.
TEST_F(ShortcutRouting, EachShortcutReachesItsEntryFromEveryWindow)
{
    for (const PlaceRow& place : places) {
        QWidget* focused = enter(place.place);
        for (const ShortcutRow& row : shortcutRows) {
            m_reached.clear();
            pressKey(focused, row.key, row.modifiers);
            EXPECT_EQ(m_reached, std::vector<std::string>{row.entry}) << row.entry << " " << place.what;
        }
    }
}

// With a message box open the program's other windows take no command,
// and neither does the box itself.
TEST_F(ShortcutRouting, NoShortcutActsWhileAModalBoxIsOpen)
{
    ui::OKBottomDlg->show();
    ui::OKRightDlg->show();
    std::vector<QWidget*> targets{ui::Form1->Memo1->widget(), ui::OKRightDlg->OKBtn->widget(),
                                  ui::OKBottomDlg->Edit1->widget()};
    bool pressed = false;
    const ModalWatch watch(10, [&](QWidget& box) {
        if (pressed)
            return;
        pressed = true;
        targets.push_back(&box);
        for (QWidget* target : targets) {
            for (const ShortcutRow& row : shortcutRows)
                pressKey(target, row.key, row.modifiers);
        }
        pressKey(&box, Qt::Key_Escape);
    });
    messageBox("Bo\xEEte modale", MessageKind::Custom, mbOK);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(m_reached.empty()) << m_reached.front();

    // Once the box is closed the keys act again.
    pressKey(ui::Form1->Memo1->widget(), Qt::Key_F5);
    EXPECT_EQ(m_reached, std::vector<std::string>{"h1"});
}

// A disabled entry takes its key and does nothing with it; the other
// entries keep working.
TEST_F(ShortcutRouting, ADisabledEntryConsumesItsKey)
{
    ui::Form1->Copier1->setEnabled(false);
    for (const PlaceRow& place : places) {
        QWidget* focused = enter(place.place);
        m_reached.clear();
        pressKey(focused, Qt::Key_C, Qt::ControlModifier);
        pressKey(focused, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_reached, std::vector<std::string>{"Coller1"}) << place.what;
    }
}

// A command that ends in an error runs once: the key it came by is spent,
// not passed on to the control's parent windows, which would run the
// command again for each of them.
TEST_F(ShortcutRouting, ACommandThatFailsRunsOnce)
{
    int runs = 0;
    HandlerInfo failing{"Fails", EventSignature::Notify, [&](Component&, const EventArgs&) {
                            ++runs;
                            throw Error("Cannot open file \"/nulle/part.txt\". No such file or directory");
                        }};
    ui::Form1->Ovrire1->onClick = {ui::Form1->Ovrire1, &failing};
    for (const PlaceRow& place : places) {
        QWidget* focused = enter(place.place);
        runs = 0;
        velmora::test::BoxSeen box = velmora::test::answerBoxes([&] { pressKey(focused, Qt::Key_O, Qt::ControlModifier); });
        EXPECT_TRUE(box.shown) << place.what;
        EXPECT_EQ(runs, 1) << place.what;
    }
}

// "&Fichier" and "&Format" both take F: Alt+F opens the first of them at
// every use, never the other in turn. The keys come through Qt's shortcut
// machinery, as the keyboard's do.
TEST_F(ShortcutRouting, AltLetterOpensTheFirstMenuWithThatLetterEveryTime)
{
    const struct {
        int key;
        TMenuItem* entry;
    } menus[] = {{Qt::Key_F, ui::Form1->Fichier1}, {Qt::Key_E, ui::Form1->Edition1}, {Qt::Key_F, ui::Form1->Fichier1},
                 {Qt::Key_F, ui::Form1->Fichier1}, {Qt::Key_F, ui::Form1->Fichier1}};
    QWidget* memo = enter(Place::MainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(memo->window()));
    for (const auto& m : menus) {
        QTest::keyClick(memo, static_cast<Qt::Key>(m.key), Qt::AltModifier);
        ASSERT_TRUE(velmora::test::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 1000))
            << "no menu opened for " << m.entry->caption();
        EXPECT_EQ(QApplication::activePopupWidget(), m.entry->action()->menu()) << m.entry->caption();
        QApplication::activePopupWidget()->close();
        ASSERT_TRUE(velmora::test::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 1000));
    }
}
