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
};

const Layout layouts[] = {
    {"TFORM1",
     [] {
         auto form = std::make_unique<TForm1>(nullptr);
         buildForm1Layout(*form);
         return std::unique_ptr<platform::Component>(std::move(form));
     }},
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
            return streamOf(*window);
        }
    }
    return std::nullopt;
}

} // namespace velmora::ui
