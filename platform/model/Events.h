#pragma once

#include <functional>
#include <string>

namespace velmora::platform {

class Component;

// The shapes of event that components raise. A handler can only be bound to
// an event of its own shape, so it is never called with the wrong arguments.
enum class EventSignature {
    Notify,     // (sender)
    CloseQuery, // (sender, canClose)
    DragDrop,   // (sender, source, x, y)
    DockDrop,   // (sender, dock source, x, y)
};

// What an event hands its handler. Only the fields of the event's shape are set.
struct EventArgs {
    Component* sender = nullptr;
    bool* canClose = nullptr;
    Component* source = nullptr;
    int x = 0;
    int y = 0;
};

// One row of a window class's table of event handlers: the name a stream
// carries, the event shape it fits and the member function it calls.
struct HandlerInfo {
    std::string name;
    EventSignature signature;
    std::function<void(Component& target, const EventArgs&)> invoke;
};

// An event property's value: a handler of the table, called on its target.
struct EventBinding {
    Component* target = nullptr;
    const HandlerInfo* handler = nullptr;

    explicit operator bool() const { return target && handler; }
    bool operator==(const EventBinding&) const = default;

    // Calls the bound handler, if any.
    void fire(const EventArgs& args) const
    {
        if (*this)
            handler->invoke(*target, args);
    }
};

// Row builders for handler tables, one overload per event shape, so a table
// reads as a list of names and member functions.
template <class C>
HandlerInfo handler(std::string name, void (C::*method)(Component* sender))
{
    return {std::move(name), EventSignature::Notify,
            [method](Component& target, const EventArgs& a) { (static_cast<C&>(target).*method)(a.sender); }};
}

template <class C>
HandlerInfo handler(std::string name, void (C::*method)(Component* sender, bool& canClose))
{
    return {std::move(name), EventSignature::CloseQuery, [method](Component& target, const EventArgs& a) {
                bool ignored = true;
                (static_cast<C&>(target).*method)(a.sender, a.canClose ? *a.canClose : ignored);
            }};
}

template <class C>
HandlerInfo dragDropHandler(std::string name, void (C::*method)(Component* sender, Component* source, int x, int y))
{
    return {std::move(name), EventSignature::DragDrop, [method](Component& target, const EventArgs& a) {
                (static_cast<C&>(target).*method)(a.sender, a.source, a.x, a.y);
            }};
}

template <class C>
HandlerInfo dockDropHandler(std::string name, void (C::*method)(Component* sender, Component* source, int x, int y))
{
    return {std::move(name), EventSignature::DockDrop, [method](Component& target, const EventArgs& a) {
                (static_cast<C&>(target).*method)(a.sender, a.source, a.x, a.y);
            }};
}

} // namespace velmora::platform
