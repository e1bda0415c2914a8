#include "app/DisplayPlatform.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace velmora::app {

namespace {

bool isSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// A message Qt gave while it started, kept to be passed on.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<HeldMessage> s_held;
QtMessageHandler s_previousHandler = nullptr;

std::string oneLine(const QString& text)
{
    std::string line = text.toStdString();
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// Qt reports a window system it cannot start with warnings (the display it
// could not reach, the plugin it could not load) and then a fatal message,
// after which it aborts. The warnings say why; the fatal message only that
// no plugin could start.
void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        s_held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    std::string reasons;
    for (const HeldMessage& m : s_held) {
        if (m.type == QtWarningMsg || m.type == QtCriticalMsg)
            reasons += (reasons.empty() ? "" : "; ") + oneLine(m.text);
    }
    if (reasons.empty())
        reasons = oneLine(text.section(QLatin1Char('\n'), 0, 0));
    reportNoDisplay(reasons);
}

} // namespace

std::string platformToAsk(const char* asked, const char* display, const char* waylandDisplay)
{
    // Qt takes an empty QT_QPA_PLATFORM as unset, and so does the rule.
    if (isSet(asked))
        return "";
    // Qt tries the platforms of a list in order, moving on when one cannot
    // connect. Wayland is worth a try only where a compositor is named: the
    // Wayland library would otherwise add its own complaint to the one line
    // that a missing display gets.
    if (isSet(display))
        return isSet(waylandDisplay) ? "xcb;wayland" : "xcb";
    if (isSet(waylandDisplay))
        return "wayland";
    return "";
}

std::string missingDisplay(const char* asked, const char* display, const char* waylandDisplay)
{
    if (isSet(asked) || isSet(display) || isSet(waylandDisplay))
        return "";
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

void chooseDisplayPlatform()
{
    const char* asked = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    if (const std::string missing = missingDisplay(asked, display, waylandDisplay); !missing.empty())
        reportNoDisplay(missing);
    const std::string platform = platformToAsk(asked, display, waylandDisplay);
    if (!platform.empty())
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

void reportNoDisplay(const std::string& reason)
{
    const std::string line = "velmora: no usable display: " + reason + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // NOTE: not exit(): Qt is part-way through its start, and the static
    // objects' destructors would run over it.
    ::_exit(1);
}

DisplayStartGuard::DisplayStartGuard()
{
    s_held.clear();
    s_previousHandler = qInstallMessageHandler(holdOrEnd);
}

DisplayStartGuard::~DisplayStartGuard()
{
    qInstallMessageHandler(s_previousHandler);
    std::vector<HeldMessage> held;
    held.swap(s_held);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace velmora::app
