// The program's entry: the window system chosen, the program's start
// (ui::Program), and the editor's run with the main window kept in the
// Preserve folder of the preservation home.

#include "app/DisplayPlatform.h"
#include "app/DraftFolder.h"
#include "app/ProgramFolder.h"
#include "ui/Program.h"

#include <QGuiApplication>

using namespace velmora;

int main(int argc, char** argv)
{
    app::chooseDisplayPlatform();
    ui::Program program(argc, argv, ui::Program::Display::Desktop);
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_DESKTOP_ID));
    return program.runEditor({app::preservationHome(), app::programFile(), app::draftFolder()});
}
