/*
 * Shows Qt's colour dialog for one colour and carries sixteen custom colours between a list of
 * text lines and Qt's custom slots. execute() loads the lines into the slots, remembers what each
 * slot then holds, runs the dialog, and after acceptance rewrites the lines of the slots that
 * differ. Qt's custom colours are shared by its colour dialogs, so that snapshot is what tells a
 * change made here from a colour already there.
 */
#include "platform/widgets/TColorDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QColorDialog>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace velmora::platform {

namespace {

// Letters A to P.
constexpr int slotCount = 16;

// The slot a line "ColorX=value" names (A is 0), and its colour; nothing
// for a line of another form or an unused slot.
struct CustomLine {
    int slot = -1;
    // Empty when the value is unusable or marks the slot unused; the slot is still set then, so
    // the line can be found and replaced.
    std::optional<std::int32_t> color;
};

// Eight characters is the shortest form: "Color", a letter, "=" and one digit. "ColorB=FF00" gives
// slot 1 and 0xFF00; "ColorC=FFFFFFFF" gives slot 2 without a colour.
CustomLine parseLine(const std::string& line)
{
    CustomLine parsed;
    if (line.size() < 8 || line.compare(0, 5, "Color") != 0 || line[6] != '=')
        return parsed;
    const char letter = line[5];
    if (letter < 'A' || letter >= 'A' + slotCount)
        return parsed;
    parsed.slot = letter - 'A';
    const std::string value = line.substr(7);
    char* end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 16);
    // The whole value must be hexadecimal. Only the low 24 bits are kept, so 2FF8040 becomes
    // FF8040.
    if (end && *end == '\0' && number != 0xFFFFFFFFul)
        parsed.color = static_cast<std::int32_t>(number & 0xFFFFFF);
    return parsed;
}

std::string formatLine(int slot, std::int32_t color)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "Color%c=%X", 'A' + slot, static_cast<unsigned>(color));
    return buffer;
}

} // namespace

bool TColorDialog::execute()
{
    std::vector<std::string> lines = m_customColors.strings();
    std::vector<QColor> offered(slotCount);
    for (const std::string& line : lines) {
        const CustomLine parsed = parseLine(line);
        if (parsed.slot >= 0 && parsed.color)
            offered[parsed.slot] = toQColor(*parsed.color);
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        if (offered[slot].isValid())
            QColorDialog::setCustomColor(slot, offered[slot]);
        // Read back even when nothing was set, so the later comparison starts from what the dialog
        // really offers.
        offered[slot] = QColorDialog::customColor(slot);
    }

    QColorDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(toQString(name()));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Couleur"));
    const QColor initial = toQColor(m_color);
    dialog.setCurrentColor(initial.isValid() ? initial : QColor(Qt::black));
    // Cancelling leaves both the colour and the lines as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_color = fromQColor(dialog.selectedColor());

    // Only slots the person changed are written back, so unused ones stay
    // marked unused.
    bool changed = false;
    for (int slot = 0; slot < slotCount; ++slot) {
        const QColor now = QColorDialog::customColor(slot);
        if (now == offered[slot])
            continue;
        const std::string line = formatLine(slot, fromQColor(now));
        bool replaced = false;
        for (std::string& existing : lines) {
            // Every line naming the slot is replaced, unused ones included, so duplicates end up
            // agreeing; on loading, the last usable one wins.
            if (parseLine(existing).slot == slot) {
                existing = line;
                replaced = true;
            }
        }
        if (!replaced)
            lines.push_back(line);
        changed = true;
    }
    if (changed)
        m_customColors.setStrings(lines);
    return true;
}

const ClassInfo& TColorDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TColorDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TColorDialog(owner); };
        // name          kind / accessors                                            default  stored            identifiers
        c.properties = extendProperties(c.base, {
            row::integer("Color",        &TColorDialog::color, &TColorDialog::setColor, NoDefault, Stored::always(), &colorIdents()),
            row::nested( "CustomColors", &TColorDialog::customColors),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TColorDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
