#include "ui/BuiltInLayouts.h"

#include "platform/io/MemorySink.h"
#include "platform/model/Component.h"
#include "platform/model/TypeInfo.h"
#include "stream/StreamWriter.h"
#include "ui/Form1Layout.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <functional>
#include <memory>

namespace velmora::ui {

namespace {

std::string streamOf(platform::Component& root)
{
    platform::MemorySink sink;
    stream::StreamWriter(sink).writeRoot(root);
    return sink.take();
}

struct Layout {
    const char* name;
    std::function<std::unique_ptr<platform::Component>()> build;
    // What the stored block holds beyond what the writer writes.
    std::function<void(std::string&)> mend = {};
};

// The main window's block holds Memo2's one empty line in the UTF-16 form
// (12 00 00 00 00), as the layout was first stored, where the writer's rule
// for a list's lines gives 06 00. The reader takes both for the same empty
// line, so only the block's bytes differ.
void storeMemo2LineAsUtf16(std::string& bytes)
{
    const std::string memo2 = std::string("\x05TMemo\x05Memo2", 12);
    const std::string line = std::string("\x0DLines.Strings\x01\x06\x00\x00", 18);
    const std::size_t record = bytes.find(memo2);
    const std::size_t at = record == std::string::npos ? record : bytes.find(line, record);
    if (at != std::string::npos)
        bytes.replace(at + 15, 2, std::string("\x12\x00\x00\x00\x00", 5));
}

const Layout layouts[] = {
    {"TFORM1",
     [] {
         auto form = std::make_unique<TForm1>(nullptr);
         buildForm1Layout(*form);
         return std::unique_ptr<platform::Component>(std::move(form));
     },
     storeMemo2LineAsUtf16},
    {"TOKRIGHTDLG", [] { return std::unique_ptr<platform::Component>(new TOKRightDlg(nullptr)); }},
    {"TOKBOTTOMDLG", [] { return std::unique_ptr<platform::Component>(new TOKBottomDlg(nullptr)); }},
};

} // namespace

std::vector<std::string> builtInLayoutNames()
{
    std::vector<std::string> names;
    for (const Layout& layout : layouts)
        names.emplace_back(layout.name);
    return names;
}

std::optional<std::string> builtInLayoutStream(std::string_view name)
{
    for (const Layout& layout : layouts) {
        if (platform::sameName(layout.name, name)) {
            std::unique_ptr<platform::Component> window = layout.build();
            std::string bytes = streamOf(*window);
            if (layout.mend)
                layout.mend(bytes);
            return bytes;
        }
    }
    return std::nullopt;
}

} // namespace velmora::ui
