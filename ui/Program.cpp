#include "ui/Program.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/ClassRegistry.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMenuItem.h"
#include "preserve/FailureKind.h"
#include "preserve/Preservation.h"
#include "ui/DraftKeeper.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <malloc.h>
#include <optional>

namespace velmora::ui {

namespace {

// Runs a step outside the message loop; its failure is fatal. The box names
// the preservation file, since a damaged one stops every start until a
// person removes it.
void outsideLoop(const Program::Places& places, const std::string& preservationFile,
                 const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        preserve::FailureKind failure = preserve::describeFailure(e);
        platform::fatalError({failure.kind, places.programFile, preservationFile, failure.offset, e.what()});
    }
}

// Qt reads the variable when its application starts, so it is set before.
std::unique_ptr<platform::TApplication> startApplication(int& argc, char** argv, Program::Display display)
{
    if (display == Program::Display::OffscreenUnlessAsked) {
        const char* asked = std::getenv("QT_QPA_PLATFORM");
        if (!asked || !*asked)
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return std::make_unique<platform::TApplication>(argc, argv);
}

} // namespace

Program::Program(int& argc, char** argv, Display display) : m_application(startApplication(argc, argv, display))
{
    // Blocks of a megabyte or more (a large document's line and
    // display-line indexes, the parts the layout's workers make) are mapped
    // on their own and given back to the system as soon as they are freed.
    // Left to itself, the allocator raises that threshold to the size of
    // each such block freed, and the indexes of a large document, once
    // replaced, stay in the process's memory for good.
#ifdef M_MMAP_THRESHOLD
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    m_application->setTitle(std::string(title));
    platform::ClassRegistry::instance().registerClass(platform::TMenuItem::staticClassInfo());
}

Program::~Program() = default;

int Program::runEditor(const Places& places)
{
    platform::TApplication& application = *m_application;
    const std::string preservationFile = preserve::preservationPath(
        preserve::prepareDossierPreserve(places.preserveHome), TForm1::staticClassInfo().name);
    outsideLoop(places, preservationFile, [&] {
        Form1 = new TForm1(nullptr, places.preserveHome);
        application.addForm(Form1);
    });
    OKRightDlg = new TOKRightDlg(nullptr);
    application.addForm(OKRightDlg);
    OKBottomDlg = new TOKBottomDlg(nullptr);
    application.addForm(OKBottomDlg);

    // Unsaved text is kept in a draft while the run lasts; an end that
    // cannot ask writes it at once, and the next start offers it back.
    std::optional<DraftKeeper> drafts;
    if (!places.draftFolder.empty()) {
        drafts.emplace(*Form1, places.draftFolder);
        application.setUnaskedEnd([&drafts] { drafts->keepNow(); });
        application.whenRunning([&drafts] { drafts->offerKept(); });
    }

    const int code = application.run();
    if (drafts && !application.endingUnasked())
        drafts->discard();
    outsideLoop(places, Form1->preservationFile(), [&] { application.destroyForms(); });
    return code;
}

} // namespace velmora::ui
