/*
 * Drives and times file opening in benchmarks: a baseline of the unavoidable work, a simulated
 * user for the modal open dialog, and temporary folders to work in.
 */
#include "bench/support/Opening.h"

#include "platform/edit/LineEnds.h"
#include "platform/io/ReadFileBytes.h"
#include "platform/text/CodePage.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace velmora::bench {

std::size_t floorWork(const std::string& file)
{
    return platform::toUtf16(platform::edit::normalizeLineEnds(platform::readFileBytes(file))).size();
}

bool openThroughDialog(const std::function<void()>& open, const std::string& file,
                       const std::function<void()>& atEnter)
{
    bool pressed = false;
    // `open` blocks while its dialog is up, but the dialog's own event loop still fires this
    // timer, which looks for the dialog every 2 ms.
    QTimer person;
    person.setInterval(2);
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || pressed)
            return;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        field->setText(QString::fromStdString(file));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Set before Enter is sent: handling the key may run events, and a further tick would
        // otherwise press it again.
        pressed = true;
        atEnter();
        QApplication::sendEvent(field, &enter);
    });
    person.start();
    open();
    person.stop();
    return pressed;
}

std::string temporaryFolder(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-" + name + ".XXXXXX";
    // mkdtemp replaces the XXXXXX inside `pattern` itself, which then holds the real name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

bool removeFolders(std::initializer_list<std::string> folders)
{
    bool removed = true;
    for (const std::string& folder : folders) {
        std::error_code failure;
        // A folder that does not exist gives 0, not -1, and so counts as removed. After a failure
        // the remaining folders are still tried.
        if (!folder.empty() && std::filesystem::remove_all(folder, failure) == static_cast<std::uintmax_t>(-1))
            removed = false;
    }
    return removed;
}

} // namespace velmora::bench
