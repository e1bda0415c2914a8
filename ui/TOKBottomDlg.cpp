/*
 * Lays out the go-to-line window in code and turns the number typed there into a caret move in the
 * main window's document. The ordinary constructor runs buildLayout, while the one taking Empty
 * leaves a bare window for a stream reader to fill. Layout and class description meet through
 * strings: buildLayout looks its click handlers up by name, and staticClassInfo lists the names of
 * those handlers and of the component fields. A rename therefore has to be made in both places.
 * OKBtnClick works directly on Form1 and its memo, so the main window must exist before a number
 * is confirmed.
 */
#include "ui/TOKBottomDlg.h"

#include "core/IntegerConversion.h"
#include "platform/model/ClassInfo.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TXPManifest.h"
#include "ui/Form1Texts.h"
#include "ui/LayoutBuilder.h"
#include "ui/TForm1.h"

namespace velmora::ui {

using namespace platform;

TOKBottomDlg* OKBottomDlg = nullptr;

namespace {

void setBoldFont(TFont& font)
{
    setLayoutFont(font, "MS Sans Serif", -11, charsets::DEFAULT_CHARSET, setOf({fsBold}));
}

// Returns the button so that the caller can add the default or cancel role. Position and size are
// shared apart from `left`: the first button spans 79 to 154, and the second starts at 159.
TButton& button(LayoutBuilder& build, TForm& form, const char* name, int left, const char* caption, int modalResult,
                int tabOrder, const char* handler)
{
    auto& b = build.make<TButton>(&form, name);
    b.setBounds(left, 76, 75, 25);
    b.setCaption(caption);
    setBoldFont(b.font());
    b.setParentFont(false);
    b.setModalResult(modalResult);
    b.setTabOrder(tabOrder);
    b.onClick = form.handlerNamed(handler);
    return b;
}

void buildLayout(TOKBottomDlg& form)
{
    LayoutBuilder build(form);
    form.setName("OKBottomDlg");
    // Passing the current width and height back changes only the position; the size follows from
    // the client height and width set below.
    form.setBounds(245, 108, form.width(), form.height());
    form.setBorderStyle(bsDialog);
    form.setCaption("Attiender la ligne");
    form.setClientHeight(109);
    form.setClientWidth(313);
    form.setColor(colors::clBtnFace);
    form.setParentFont(true);
    form.setOldCreateOrder(true);
    form.setPosition(poScreenCenter);
    form.setPixelsPerInch(96);

    auto& label = build.make<TLabel>(&form, "Label1");
    label.setBounds(40, 8, 101, 13);
    label.setCaption(ansi("Numéro de ligne :"));
    setBoldFont(label.font());
    label.setParentFont(false);

    button(build, form, "OKBtn", 79, "Attiender", 1, 0, "OKBtnClick").setDefault(true);
    button(build, form, "CancelBtn", 159, "Anuller", 2, 1, "CancelBtnClick").setCancel(true);

    auto& edit = build.make<TEdit>(&form, "Edit1");
    edit.setBounds(40, 32, 217, 21);
    setBoldFont(edit.font());
    edit.setParentFont(false);
    edit.setTabOrder(2);

    build.make<TXPManifest>(&form, "XPManifest1").setDesignPosition(256, 88);
    form.setTextHeight(13);
    build.finish();
}

} // namespace

TOKBottomDlg::TOKBottomDlg(Component* owner, Empty) : TForm(owner) {}

TOKBottomDlg::TOKBottomDlg(Component* owner) : TForm(owner) { buildLayout(*this); }

// A number from 1 to the document's line count (display lines while lines
// wrap) puts the caret at the start of that line and hands the keyboard
// back to the document; the window stays open for the next number. A text
// that is no number fails with the conversion error.
void TOKBottomDlg::OKBtnClick(Component*)
{
    // An empty box is ignored here, before strToInt could fail on it.
    const std::string typed = Edit1->text();
    if (typed.empty())
        return;
    const int line = core::strToInt(typed);
    TMemo* memo = Form1->Memo1;
    // People count lines from 1, the memo from 0. With 10 lines, 1 to 10 pass and 10 becomes index
    // 9, while 0 and 11 bring up the message and leave the caret where it was.
    if (line < 1 || line > memo->lineCount()) {
        messageBox(texts::missingLineMessage(line), MessageKind::Custom, mbOK);
        return;
    }
    memo->setCaretToLine(line - 1);
    // While the About box hides the main window, the caret moves all the
    // same, and the document gets the keyboard when it is shown again.
    if (Form1->visible()) {
        Form1->bringToFront();
        memo->setFocus();
    }
}

void TOKBottomDlg::CancelBtnClick(Component*) { close(); }

const ClassInfo& TOKBottomDlg::staticClassInfo()
{
    // Built once, on the first call; the base's properties and customs are copied in at that
    // moment.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TOKBottomDlg";
        c.base = &TForm::staticClassInfo();
        c.isComponent = true;
        // The Empty overload skips buildLayout, so the components read from a stream don't join a
        // second, built-in set.
        c.create = [](Component* owner) { return new TOKBottomDlg(owner, Empty{}); };
        c.properties = c.base->properties;
        c.customs = c.base->customs;
        c.fields = {
            field("Label1", TLabel::staticClassInfo(), &TOKBottomDlg::Label1),
            field("Edit1", TEdit::staticClassInfo(), &TOKBottomDlg::Edit1),
            field("OKBtn", TButton::staticClassInfo(), &TOKBottomDlg::OKBtn),
            field("CancelBtn", TButton::staticClassInfo(), &TOKBottomDlg::CancelBtn),
            field("XPManifest1", TXPManifest::staticClassInfo(), &TOKBottomDlg::XPManifest1),
        };
        c.handlers = {
            handler("OKBtnClick", &TOKBottomDlg::OKBtnClick),
            handler("CancelBtnClick", &TOKBottomDlg::CancelBtnClick),
        };
        return c;
    }();
    return info;
}

const ClassInfo& TOKBottomDlg::classInfo() const { return staticClassInfo(); }

} // namespace velmora::ui
