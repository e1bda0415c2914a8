#pragma once

namespace velmora::platform {

struct ClassInfo;

// Every object that a component stream can carry: components and the nested
// objects they publish (fonts, icons, string lists). Its class information
// holds the table of published properties that the stream engine walks.
class Persistent {
public:
    virtual ~Persistent() = default;
    virtual const ClassInfo& classInfo() const = 0;

protected:
    Persistent() = default;
    Persistent(const Persistent&) = default;
    Persistent& operator=(const Persistent&) = default;
};

} // namespace velmora::platform
