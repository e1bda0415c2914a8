// The program's entry: the window system chosen, the program's start
// (ui::Program), and the editor's run with the main window kept in the
// Preserve folder of the preservation home.

#include "app/DisplayPlatform.h"
#include "app/DraftFolder.h"
#include "app/ProgramFolder.h"
#include "app/WindowThreadStack.h"
#include "ui/Program.h"

#include <QGuiApplication>

#include <memory>

using namespace velmora;

int main(int, char** argv)
{
    app::makeRoomOnWindowThreadStack();
    app::chooseDisplayPlatform();
    // The program reads no command line, and Qt would take its own options
    // from it (-reverse, -platform, -qwindowgeometry...): Qt sees only the
    // program's name, which names the program's windows to the desktop.
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    std::unique_ptr<ui::Program> program;
    {
        const app::DisplayStartGuard guard;
        program = std::make_unique<ui::Program>(qtArgc, qtArgv, ui::Program::Display::Desktop);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_DESKTOP_ID));
    return program->runEditor({app::preservationHome(), app::programFile(), app::draftFolder()});
}
