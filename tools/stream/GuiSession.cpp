/*
 * Brings up the Qt application, then the application object and the menu-entry class, and takes
 * the two objects down in reverse.
 */
#include "tools/stream/GuiSession.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"

#include <QApplication>

namespace velmora::tools {

namespace {

// Writable, since QApplication takes a char** and needs the strings for its whole life.
char programName[] = "velmora-stream";

} // namespace

GuiSession::GuiSession() : m_argv{programName, nullptr}
{
    // Must come before the QApplication, which picks its platform while being constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_qtApplication = std::make_unique<QApplication>(m_argc, m_argv);
    m_application = std::make_unique<platform::TApplication>();
    m_application->setTitle("Scribane");
    platform::ClassRegistry::instance().registerClass(platform::TMenuItem::staticClassInfo());
}

// The application object goes before the Qt application it hooks into.
GuiSession::~GuiSession()
{
    m_application.reset();
    m_qtApplication.reset();
}

} // namespace velmora::tools
