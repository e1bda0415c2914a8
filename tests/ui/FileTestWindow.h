#pragma once

// The main window built from its layout in a temporary program folder, with
// the helpers the file command tests share: files in that folder, the
// document's state in one value, and the menu entries chosen as a person
// chooses them (so that a failure reaches the default error box).

#include "FileTestPerson.h"
#include "tests/support/Files.h"

#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace velmora::test {

// What a command may change: the name, the snapshot, the title and the text.
struct DocumentView {
    std::string nomFichier;
    std::string texteEnregistre;
    std::string caption;
    std::string text;

    bool operator==(const DocumentView&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DocumentView& v)
{
    return out << "{nomFichier \"" << v.nomFichier << "\", snapshot \"" << v.texteEnregistre << "\", caption \""
               << v.caption << "\", text \"" << v.text << "\"}";
}

class FileWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QFileInfo(m_dir.path()).canonicalFilePath().toStdString();
        m_form = std::make_unique<ui::TForm1>(nullptr, m_folder + "/");
        ui::Form1 = m_form.get();
        m_form->doCreate();
        m_form->show();
        m_initialCaption = m_form->caption();
    }

    void TearDown() override
    {
        m_form->hide();
        ui::Form1 = nullptr;
        m_form.reset();
    }

    // A path in the test's folder. The folder's name is plain ASCII, so the
    // path is the same as single-byte text and on the file system.
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    DocumentView view() const
    {
        return {m_form->document().nomFichier(), m_form->document().texteEnregistre(), m_form->caption(),
                m_form->Memo1->text()};
    }

    // Chooses a menu entry; a failure ends in the default error box.
    static void choose(platform::TMenuItem* entry) { entry->action()->trigger(); }

    // The window's close box.
    void closeBox() { m_form->widget()->close(); }
    bool windowOpen() const { return m_form->widget()->isVisible(); }

    // An untitled document with the given text typed in.
    void type(const std::string& text) { m_form->Memo1->setText(text); }

    // Opens `name` from the test's folder through the open dialog.
    void openFile(const std::string& name)
    {
        Person person;
        person.opens(path(name)).watch([&] { choose(m_form->Ovrire1); });
    }

    QTemporaryDir m_dir;
    std::string m_folder;
    std::unique_ptr<ui::TForm1> m_form;
    std::string m_initialCaption;
};

} // namespace velmora::test
