// One save for the kill trial (tools/kill-trial.sh) to interrupt: the write
// of a large Save As through the document writer, or the quit's writes of
// the preservation file, each announced on standard output before it
// starts so that the trial can kill the process part-way.
//
//   kill_trial_driver document TARGET MEGABYTES [named]
//       writes MEGABYTES of text to TARGET as Save As does: from an edit
//       control's own bytes on the background writer's thread; "named"
//       takes the fallback of a file system without unnamed temporary
//       files, through the safe writer directly.
//   kill_trial_driver preservation PROGRAM_FOLDER [CAPTION]
//       builds the main window there (offscreen unless QT_QPA_PLATFORM
//       names another), gives it CAPTION and
//       writes its preservation file as the quit does, over and over until
//       killed.

#include "platform/io/SafeFileWriter.h"
#include "platform/widgets/BackgroundWriter.h"
#include "platform/widgets/TMemo.h"
#include "preserve/Preservation.h"
#include "ui/DocumentFiles.h"
#include "ui/Program.h"
#include "ui/TForm1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace velmora;

namespace {

void announce(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

int writeDocument(int argc, char** argv, const std::string& target, std::size_t megabytes, bool named)
{
    std::string text;
    text.reserve(megabytes << 20);
    while (text.size() < (megabytes << 20))
        text += "Une ligne du document, assez longue pour ressembler \xE0 du texte.\r\n";
    ui::Program program(argc, argv, ui::Program::Display::OffscreenUnlessAsked);
    platform::TMemo memo(nullptr);
    if (!named)
        memo.setText(std::move(text));
    platform::BackgroundWriter background;
    const auto start = std::chrono::steady_clock::now();
    announce("writing");
    if (named) {
        platform::SafeFileWriter writer(target, platform::SafeFileWriter::SystemCalls::withoutUnnamedFiles());
        writer.write(text.data(), text.size());
        writer.commit();
    } else {
        ui::writeDocument(target, memo, background, [](bool, std::optional<platform::FileIdentity>) {});
    }
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("done %.0f\n", ms);
    return 0;
}

int writePreservation(int argc, char** argv, const std::string& programFolder, const std::string& caption)
{
    ui::Program program(argc, argv, ui::Program::Display::OffscreenUnlessAsked);
    ui::TForm1 form(nullptr, programFolder);
    ui::Form1 = &form;
    form.doCreate();
    form.setCaption(caption);
    announce("writing");
    for (;;)
        preserve::preserveWindow(form, form.preservationFile());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "document" && argc >= 4)
        return writeDocument(argc, argv, argv[2], std::strtoul(argv[3], nullptr, 10), argc > 4 && std::string(argv[4]) == "named");
    if (mode == "preservation" && (argc == 3 || argc == 4))
        return writePreservation(argc, argv, std::string(argv[2]) + "/", argc == 4 ? argv[3] : "Fen\xEAtre \xE9" "crite");
    std::fprintf(stderr, "usage: kill_trial_driver document TARGET MEGABYTES [named]\n"
                         "       kill_trial_driver preservation PROGRAM_FOLDER [CAPTION]\n");
    return 2;
}
