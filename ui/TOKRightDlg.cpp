/*
 * Lays out the About box in code and brings the main window back when the box is asked to close.
 * The OK button only calls close(); the return of the main window hangs on the close query event,
 * so leaving by the title bar takes the same path as the button. buildLayout connects these
 * handlers by name through the table in staticClassInfo, which also ties the component names to
 * the fields. A second constructor, taking Empty, skips the layout for a window that is filled
 * from a stream.
 */
#include "ui/TOKRightDlg.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TXPManifest.h"
#include "ui/LayoutBuilder.h"
#include "ui/TForm1.h"
#include "ui/icon/ProgramIcon.h"

namespace velmora::ui {

using namespace platform;

TOKRightDlg* OKRightDlg = nullptr;

namespace {

// Who made the program and how to reach them, as the About box shows it.
constexpr const char* aboutAuthor = "L'équipe Velmora";
constexpr const char* aboutContact = "contact@velmora.invalid";

// Sets no font: each caller gives the returned label its own, since size and character set differ
// from line to line.
TLabel& label(LayoutBuilder& build, TForm& form, const char* name, int left, int top, int width, int height,
              const std::string& caption)
{
    auto& l = build.make<TLabel>(&form, name);
    l.setBounds(left, top, width, height);
    l.setCaption(caption);
    return l;
}

void buildLayout(TOKRightDlg& form)
{
    LayoutBuilder build(form);
    form.setName("OKRightDlg");
    form.setBounds(303, 155, form.width(), form.height());
    form.setBorderStyle(bsDialog);
    form.setCaption("A propos de Scribane");
    form.setClientWidth(405);
    form.setClientHeight(232);
    form.setColor(colors::clActiveBorder);
    setLayoutFont(form.font(), "Algerian", -24, charsets::ANSI_CHARSET);
    form.setParentFont(false);
    // programIconFile() hands out a view, so its bytes are copied into a string for the loader.
    form.icon().loadFromData(std::string(programIconFile()));
    form.setOldCreateOrder(true);
    form.setPosition(poScreenCenter);
    // The signature is named because this handler takes a bool& as well as the sender, unlike the
    // click handler below. Without this connection, closing the box would leave the main window
    // hidden.
    form.onCloseQuery = form.handlerNamed("FormCloseQuery", EventSignature::CloseQuery);
    form.setPixelsPerInch(96);

    // The Arabic captions go through code page 1256, and their labels use the Arabic character set
    // to match; change the two together or the letters come out wrong.
    const auto arabic = CodePage::Windows1256;
    auto& label1 = label(build, form, "Label1", 152, 8, 82, 29, ansi("الحمد لله ", arabic));
    setLayoutFont(label1.font(), "MS Sans Serif", -24, charsets::ARABIC_CHARSET, setOf({fsBold, fsUnderline}));
    // Creation order is not screen order: by their tops, Label2 (48) sits between Label1 (8) and
    // Label3 (88), with Label4 at 136.
    auto& label3 = label(build, form, "Label3", 104, 88, 171, 37, ansi(aboutAuthor));
    setLayoutFont(label3.font(), "MS Sans Serif", -32, charsets::ANSI_CHARSET, setOf({fsBold}));
    auto& label4 = label(build, form, "Label4", 72, 136, 238, 29, ansi(aboutContact));
    setLayoutFont(label4.font(), "Tahoma", -24, charsets::ARABIC_CHARSET);
    auto& label2 = label(build, form, "Label2", 32, 48, 329, 29, ansi("تمت برمجة هذا التطبيق من طرف المبرمج ", arabic));
    setLayoutFont(label2.font(), "MS Sans Serif", -24, charsets::ARABIC_CHARSET);

    auto& ok = build.make<TButton>(&form, "OKBtn");
    ok.setBounds(156, 184, 75, 25);
    ok.setCaption("OK");
    ok.setDefault(true);
    setLayoutFont(ok.font(), "MS Sans Serif", -13, charsets::DEFAULT_CHARSET, setOf({fsBold}));
    ok.setModalResult(1);
    ok.setTabOrder(0);
    ok.onClick = form.handlerNamed("OKBtnClick");

    build.make<TXPManifest>(&form, "XPManifest1");
    form.setTextHeight(26);
    build.finish();
}

} // namespace

TOKRightDlg::TOKRightDlg(Component* owner, Empty) : TForm(owner) {}

TOKRightDlg::TOKRightDlg(Component* owner) : TForm(owner) { buildLayout(*this); }

void TOKRightDlg::OKBtnClick(Component*) { close(); }

// Leaves the bool& untouched, so it never vetoes the close. The check on Form1 lets the box close
// even when there is no main window to show.
void TOKRightDlg::FormCloseQuery(Component*, bool&)
{
    if (Form1)
        Form1->show();
}

const ClassInfo& TOKRightDlg::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TOKRightDlg";
        c.base = &TForm::staticClassInfo();
        c.isComponent = true;
        // A stream supplies the components itself, so the window is created without the built-in
        // layout.
        c.create = [](Component* owner) { return new TOKRightDlg(owner, Empty{}); };
        c.properties = c.base->properties;
        c.customs = c.base->customs;
        const ClassInfo& label = TLabel::staticClassInfo();
        c.fields = {
            field("Label1", label, &TOKRightDlg::Label1),
            field("Label2", label, &TOKRightDlg::Label2),
            field("Label3", label, &TOKRightDlg::Label3),
            field("Label4", label, &TOKRightDlg::Label4),
            field("OKBtn", TButton::staticClassInfo(), &TOKRightDlg::OKBtn),
            field("XPManifest1", TXPManifest::staticClassInfo(), &TOKRightDlg::XPManifest1),
        };
        // FormCloseQuery belongs here beside the click handler, as buildLayout finds it by this
        // exact name.
        c.handlers = {
            handler("OKBtnClick", &TOKRightDlg::OKBtnClick),
            handler("FormCloseQuery", &TOKRightDlg::FormCloseQuery),
        };
        return c;
    }();
    return info;
}

const ClassInfo& TOKRightDlg::classInfo() const { return staticClassInfo(); }

} // namespace velmora::ui
