/*
 * Acts as the root component of the stream tests and records what happens to it. staticClassInfo
 * builds the tables that describe the window: properties, custom values, component fields and
 * event handlers. The handlers append their names to handlerCalls, while noteLoaded appends
 * component names to loadedLog, so a test can compare both logs with the order it expects.
 * streamChildren adds owned components that have no parent and are no controls.
 */
#include "tests/stream/fakes/FakeWindow.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "tests/stream/fakes/FakeDialog.h"
#include "tests/stream/fakes/FakeMenu.h"
#include "tests/stream/fakes/FakeMenuItem.h"

namespace velmora::fakes {

using namespace platform;

FakeWindow::FakeWindow(Component* owner) : FakeControl(owner) {}

// The owned components go while the window's fields still exist, since
// each one clears its field on the way out.
FakeWindow::~FakeWindow() { destroyComponents(); }

void FakeWindow::registerClasses() { ClassRegistry::instance().registerClass(FakeMenuItem::staticClassInfo()); }

void FakeWindow::FormCreate(Component*) { handlerCalls.push_back("FormCreate"); }
void FakeWindow::FormCloseQuery(Component*, bool& canClose)
{
    handlerCalls.push_back("FormCloseQuery");
    // The reference argument carries the answer back to whoever raised the event.
    canClose = true;
}
void FakeWindow::FormDockDrop(Component*, Component*, int, int) { handlerCalls.push_back("FormDockDrop"); }
void FakeWindow::Memo1DragDrop(Component*, Component*, int, int) { handlerCalls.push_back("Memo1DragDrop"); }
void FakeWindow::Open1Click(Component*) { handlerCalls.push_back("Open1Click"); }
void FakeWindow::helper(Component*) { handlerCalls.push_back("helper"); }

std::vector<Component*> FakeWindow::streamChildren(const Component& root) const
{
    std::vector<Component*> children = FakeControl::streamChildren(root);
    // Only the root adds these, so a window that is not the root of the stream leaves its own
    // loose components out. An entry inside another entry is already returned by that entry's
    // streamChildren; without the hasParent test it would be listed twice.
    if (&root == this) {
        for (Component* c : components()) {
            if (!c->hasParent() && !dynamic_cast<FakeControl*>(c))
                children.push_back(c);
        }
    }
    return children;
}

void noteLoaded(Component& component)
{
    // The component itself is tried before its owner, so a window writes to its own log even when
    // something owns it. With no owner the second cast yields null, and a component outside a
    // window goes unlogged.
    auto* window = dynamic_cast<FakeWindow*>(&component);
    if (!window)
        window = dynamic_cast<FakeWindow*>(component.owner());
    if (window)
        window->loadedLog.push_back(component.name());
}

const ClassInfo& FakeWindow::staticClassInfo()
{
    // Runs once, on the first call; later calls return the same object. The base is set before the
    // tables, because extendProperties and extendCustoms build on it.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TFakeWindow";
        c.base = &FakeControl::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new FakeWindow(owner); };
        using W = FakeWindow;
        // name               kind / accessors                                                  default   stored
        c.properties = extendProperties(c.base, {
            row::reference(   "ActiveControl", &W::activeControl, &W::setActiveControl),
            row::set(         "BorderIcons",   borderIconType(), &W::borderIcons, &W::setBorderIcons,
                              setOf({biSystemMenu, biMinimize, biMaximize})),
            row::nested(      "Icon",          &W::icon),
            row::reference(   "Menu",          &W::menu,          &W::setMenu),
            row::enumeration( "Position",      positionType(),    &W::position, &W::setPosition, poDesigned),
            row::reference(   "WindowMenu",    &W::windowMenu,    &W::setWindowMenu),
            row::event(       "OnCreate",      EventSignature::Notify,     &W::onCreate),
            row::event(       "OnCloseQuery",  EventSignature::CloseQuery, &W::onCloseQuery),
            row::event(       "OnDockDrop",    EventSignature::DockDrop,   &W::onDockDrop),
            row::integer(     "PixelsPerInch", &W::pixelsPerInch, &W::setPixelsPerInch, NoDefault, Stored::never()),
        });
        // PixelsPerInch also has a property row, but one marked Stored::never(), so it is this
        // entry, whose condition is true each time, that offers the value for writing. TextHeight
        // has no row and exists only here.
        c.customs = extendCustoms(c.base, {
            {"PixelsPerInch", [](const Persistent&) { return true; },
             [](const Persistent& o, ValueWriter& w) { w.writeInteger(static_cast<const W&>(o).pixelsPerInch()); },
             [](Persistent& o, ValueReader& r) { static_cast<W&>(o).setPixelsPerInch(static_cast<int>(r.readInteger())); }},
            {"TextHeight", [](const Persistent&) { return true; },
             [](const Persistent& o, ValueWriter& w) { w.writeInteger(static_cast<const W&>(o).textHeight()); },
             [](Persistent& o, ValueReader& r) { static_cast<W&>(o).setTextHeight(static_cast<int>(r.readInteger())); }},
            // Read and thrown away, never written: lets a test put any value
            // in front of the reader's skipping.
            {"Ignored", nullptr, nullptr, [](Persistent&, ValueReader& r) { r.skipValue(); }},
        });
        // Each name must equal the name its component is given, as with Open1, which
        // buildSampleWindow reads back from the field after naming the entry.
        c.fields = {
            field<W, FakeControl>("Memo1", FakeControl::staticClassInfo(), &W::Memo1),
            field<W, FakeControl>("Memo2", FakeControl::staticClassInfo(), &W::Memo2),
            field<W, FakeMenu>("MainMenu1", FakeMenu::staticClassInfo(), &W::MainMenu1),
            field<W, FakeMenuItem>("Open1", FakeMenuItem::staticClassInfo(), &W::Open1),
            field<W, FakeDialog>("Dialog1", FakeDialog::staticClassInfo(), &W::Dialog1),
        };
        // The two drop handlers have the same parameter list, so their events can't be told apart
        // by type; the differently named helpers say which is which.
        c.handlers = {
            handler("FormCreate", &W::FormCreate),
            handler("FormCloseQuery", &W::FormCloseQuery),
            dockDropHandler("FormDockDrop", &W::FormDockDrop),
            dragDropHandler("Memo1DragDrop", &W::Memo1DragDrop),
            handler("Open1Click", &W::Open1Click),
        };
        return c;
    }();
    return info;
}

const ClassInfo& FakeWindow::classInfo() const { return staticClassInfo(); }

} // namespace velmora::fakes
