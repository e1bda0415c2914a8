// The program's entry: the application object titled "Scribane", the three
// windows created in order, the message loop, and the windows destroyed in
// reverse order at the end. A failure while the main window is built or
// destroyed happens outside the loop and ends the process.

#include "app/DisplayPlatform.h"
#include "app/ProgramFolder.h"
#include "platform/base/Error.h"
#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"
#include "preserve/FailureKind.h"
#include "preserve/Preservation.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <functional>

using namespace velmora;

namespace {

// Runs a step outside the message loop; its failure is fatal. The box names
// the preservation file, since a damaged one stops every start until a
// person removes it.
void outsideLoop(const std::string& preservationFile, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        preserve::FailureKind failure = preserve::describeFailure(e);
        platform::fatalError({failure.kind, app::programFile(), preservationFile, failure.offset, e.what()});
    }
}

} // namespace

int main(int argc, char** argv)
{
    app::chooseDisplayPlatform();
    QApplication qtApplication(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_DESKTOP_ID));
    // The interface is French, Qt's standard dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    platform::TApplication application;
    application.setTitle("Scribane");
    platform::ClassRegistry::instance().registerClass(platform::TMenuItem::staticClassInfo());

    const std::string home = app::preservationHome();
    const std::string preservationFile =
        preserve::preservationPath(home + "Preserve/", ui::TForm1::staticClassInfo().name);
    outsideLoop(preservationFile, [&] {
        ui::Form1 = new ui::TForm1(nullptr, home);
        application.addForm(ui::Form1);
    });
    ui::OKRightDlg = new ui::TOKRightDlg(nullptr);
    application.addForm(ui::OKRightDlg);
    ui::OKBottomDlg = new ui::TOKBottomDlg(nullptr);
    application.addForm(ui::OKBottomDlg);

    int code = application.run();
    outsideLoop(ui::Form1->preservationFile(), [&] { application.destroyForms(); });
    return code;
}
