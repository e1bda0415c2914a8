#include "platform/model/Component.h"
#include "platform/model/ShortCut.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TTimer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <pthread.h>

using namespace velmora::platform;

namespace {

// A handler that counts its calls, to bind events to.
struct Counter {
    Component target{nullptr};
    int calls = 0;
    std::function<void()> also;
    HandlerInfo info{"Count", EventSignature::Notify, [this](Component&, const EventArgs&) {
                         ++calls;
                         if (also)
                             also();
                     }};
    EventBinding binding() { return {&target, &info}; }
};

// A caption of megabytes that a stream may carry: the window is shown with
// the caption's start in its title bar, and the caption stays whole for the
// file written at the end.
TEST(Form, ACaptionOfMegabytesIsShownCutAndKeptWhole)
{
    const std::string caption = std::string(16 << 20, 'c') + "fin";
    TForm form(nullptr);
    form.setCaption(caption);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.widget()->isVisible());
    EXPECT_EQ(form.caption(), caption);
    EXPECT_LE(form.widget()->windowTitle().size(), 4096);
    EXPECT_TRUE(form.widget()->windowTitle().startsWith(QStringLiteral("ccc")));
}

// The actions a Qt menu shows, in order, through its chain of "…"
// drop-downs, and how many widgets the chain has.
std::vector<QAction*> shownActions(QWidget* widget, int* widgets)
{
    std::vector<QAction*> shown;
    *widgets = 0;
    while (widget) {
        ++*widgets;
        QWidget* next = nullptr;
        for (QAction* a : widget->actions()) {
            if (a->menu() && a->text() == QStringLiteral("\u2026"))
                next = a->menu();
            else
                shown.push_back(a);
        }
        widget = next;
    }
    return shown;
}

// A menu bar of more entries than one Qt widget holds shows them all, in
// menu order, through its chain of drop-downs, after entries are added at
// the end, put in the middle and taken from anywhere; once short again it
// is one widget. Catches an entry lost or doubled at a run's edge, and a
// chain left longer than its entries need.
TEST(MainMenu, ALongMenuShowsEveryEntryInOrder)
{
    Component owner;
    TMainMenu menu(&owner);
    std::vector<TMenuItem*> entries;
    auto expectShown = [&](const char* what, int widgets) {
        std::vector<QAction*> expected;
        for (TMenuItem* item : menu.items())
            expected.push_back(item->action());
        int chain = 0;
        EXPECT_EQ(shownActions(menu.menuBar(), &chain), expected) << what;
        EXPECT_EQ(chain, widgets) << what;
    };
    for (int i = 0; i < 2500; ++i) {
        auto* item = new TMenuItem(&owner);
        item->setCaption("e" + std::to_string(i));
        menu.entries().add(item);
    }
    expectShown("appended", 3);
    auto* inserted = new TMenuItem(&owner);
    menu.entries().insert(10, inserted);
    expectShown("put in near the start", 3);
    menu.entries().insert(1000, inserted);
    expectShown("moved to a run's edge", 3);
    menu.entries().remove(menu.items()[1500]);
    expectShown("taken from the middle", 3);
    while (menu.items().size() > 1001)
        menu.entries().remove(menu.items().back());
    expectShown("taken from the end down to two runs", 2);
    while (menu.items().size() > 999)
        menu.entries().remove(menu.items().front());
    expectShown("taken from the front down to one run", 1);
}

// The shortcut search finds an entry nested deeper than a small stack could
// follow by calling itself per level: run on a thread of 256 KiB, a search
// that recursed ended in a crash, as the main thread's did for a menu nested
// 10^6 deep at the first key press.
TEST(MainMenu, FindsAShortcutNestedDeeperThanTheStackReaches)
{
    Component owner;
    TMainMenu menu(&owner);
    auto* entry = new TMenuItem(&owner);
    menu.entries().add(entry);
    for (int depth = 1; depth < 20000; ++depth) {
        auto* inner = new TMenuItem(&owner);
        entry->entries().add(inner);
        entry = inner;
    }
    entry->setShortCut(16462);
    struct Search {
        TMainMenu* menu;
        TMenuItem* found;
    } search{&menu, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* s) -> void* {
                      auto* search = static_cast<Search*>(s);
                      search->found = search->menu->findShortCut(16462);
                      return nullptr;
                  },
                  &search),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(search.found, entry);
}

TEST(Edit, TypedCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    TEdit edit(nullptr);
    Counter changes;
    edit.onChange = changes.binding();
    auto* field = qobject_cast<QLineEdit*>(edit.widget());
    // OnChange must never see a character the code page lacks.
    QStringList seen;
    changes.also = [&] { seen << field->text(); };
    const QString typed = QString::fromUtf16(u"a\u0416\u20AC\U0001F600b");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const qsizetype length = typed.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, length));
        QApplication::sendEvent(field, &press);
        i += length - 1;
    }
    EXPECT_EQ(edit.text(), "a?\x80?b");
    EXPECT_EQ(field->cursorPosition(), 5);
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& text : seen)
        EXPECT_FALSE(text.contains(QChar(0x0416)) || text.contains(QChar(0xD83D))) << text.toStdString();
}

TEST(Edit, TextRoundTripsSingleBytes)
{
    TEdit edit(nullptr);
    edit.setText("$10 \xE9\x80");
    EXPECT_EQ(edit.text(), "$10 \xE9\x80");
}

TEST(Button, ClickingRunsOnClickOnce)
{
    TButton button(nullptr);
    button.setCaption("Attiender");
    Counter clicks;
    button.onClick = clicks.binding();
    auto* push = qobject_cast<QPushButton*>(button.widget());
    push->resize(75, 25);
    push->show();
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(clicks.calls, 1);
    button.click();
    EXPECT_EQ(clicks.calls, 2);
    EXPECT_FALSE(push->autoDefault());
}

struct TimerCase {
    const char* what;
    bool enabled;
    int interval;
    bool loading;
    bool running;
};

// A timer runs only enabled, with an interval, and not while its tree is
// being read.
TEST(Timer, RunsOnlyWhenEnabledWithAnIntervalAndLoaded)
{
    const TimerCase cases[] = {
        {"defaults", true, 1000, false, true},
        {"disabled", false, 1000, false, false},
        {"no interval", true, 0, false, false},
        {"loading", true, 1000, true, false},
    };
    for (const TimerCase& c : cases) {
        TTimer timer(nullptr);
        if (c.loading)
            timer.beginLoading();
        timer.setEnabled(c.enabled);
        timer.setInterval(c.interval);
        EXPECT_EQ(timer.isRunning(), c.running) << c.what;
        if (c.loading) {
            timer.loaded();
            EXPECT_TRUE(timer.isRunning()) << c.what << " once loaded";
        }
    }
}

TEST(Timer, TicksFireOnTimer)
{
    TTimer timer(nullptr);
    Counter ticks;
    timer.onTimer = ticks.binding();
    timer.setInterval(10);
    QTest::qWait(100);
    EXPECT_GE(ticks.calls, 2);
    timer.setEnabled(false);
    const int stopped = ticks.calls;
    QTest::qWait(50);
    EXPECT_EQ(ticks.calls, stopped);
}

} // namespace

// An entry keeps one place in one list wherever it moves, and its action
// follows: only an entry of a drop-down shows a check mark, and the bar
// sees a drop-down's changes.
TEST(MenuEntries, AnEntryMovesBetweenTheBarAndADropDown)
{
    TMainMenu bar(nullptr);
    TMenuItem file(nullptr);
    TMenuItem wrap(nullptr);
    wrap.setChecked(true);
    wrap.setShortCut(shortcut::F5);
    bar.entries().add(&file);
    file.entries().add(&wrap);
    EXPECT_TRUE(wrap.action()->isCheckable());
    EXPECT_EQ(file.action()->menu()->actions(), QList<QAction*>{wrap.action()});
    EXPECT_EQ(bar.findShortCut(shortcut::F5), &wrap);
    EXPECT_EQ(bar.findShortCut(0), nullptr);

    bar.entries().insert(0, &wrap);
    EXPECT_EQ(bar.items(), (std::vector<TMenuItem*>{&wrap, &file}));
    EXPECT_TRUE(file.items().empty());
    EXPECT_EQ(wrap.menu(), &bar);
    EXPECT_FALSE(wrap.action()->isCheckable()) << "an entry of the bar shows a check mark";
    EXPECT_EQ(bar.menuBar()->actions(), (QList<QAction*>{wrap.action(), file.action()}));

    bar.entries().remove(&wrap);
    EXPECT_EQ(wrap.menu(), nullptr);
    EXPECT_FALSE(wrap.hasParent());
    EXPECT_TRUE(wrap.action()->isCheckable()) << "a removed entry kept the bar's look";
    EXPECT_EQ(bar.findShortCut(shortcut::F5), nullptr);
}
