#pragma once

#include "platform/model/Component.h"

#include <functional>
#include <string>
#include <utility>

namespace velmora::platform {

// The modal open dialog. It proposes FileName (its folder as the folder
// shown, its name in the name field) and, after OK, stores the chosen full
// path there and the chosen filter in FilterIndex; Cancel changes nothing.
// A typed name comes back exactly as typed, also when no such file exists,
// and quotes and all: the dialog never splits a name into several.
// FileName is single-byte text, the rendering of the path the person chose;
// nativeFileName() is that path exactly, as the file system names it.
// Filter is "description|pattern|description|pattern...".
class TOpenDialog : public Component {
public:
    explicit TOpenDialog(Component* owner);

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    const std::string& defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const std::string& ext) { m_defaultExt = ext; }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(const std::string& name)
    {
        m_fileName = name;
        m_nativeFileName.clear();
    }
    // The native path (UTF-8 as a rule) that FileName renders: the one chosen
    // last, or FileName itself in UTF-8 when it was set as single-byte text.
    std::string nativeFileName() const;
    // Sets FileName to `name` standing for the native path `native`; an
    // empty `native` is `name` in UTF-8.
    void setNativeFileName(const std::string& name, const std::string& native)
    {
        m_fileName = name;
        m_nativeFileName = native;
    }
    const std::string& filter() const { return m_filter; }
    void setFilter(const std::string& filter) { m_filter = filter; }
    // 1 is the first filter.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    const std::string& initialDir() const { return m_initialDir; }
    void setInitialDir(const std::string& dir) { m_initialDir = dir; }
    // Empty: the dialog's own caption.
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }

    // Runs the dialog; true when the person chose a file.
    bool execute();

protected:
    enum class Purpose { Open, Save };
    TOpenDialog(Component* owner, Purpose purpose);
    void setWrittenFileRule(std::function<std::string(const std::string&)> rule) { m_writtenFile = std::move(rule); }

private:
    Purpose m_purpose;
    std::function<std::string(const std::string&)> m_writtenFile;
    std::string m_defaultExt;
    std::string m_fileName;
    std::string m_nativeFileName;
    std::string m_filter;
    int m_filterIndex = 1;
    std::string m_initialDir;
    std::string m_title;
};

} // namespace velmora::platform
