/*
 * Translates a Qt key press into one integer in two stages: first the key gives a base code, then
 * the held modifiers are combined into it as bits. A key outside the ranges and the table ends the
 * work early with 0.
 */
#include "platform/widgets/qt/ShortCutKeys.h"

#include "platform/model/ShortCut.h"

#include <QKeyEvent>

namespace velmora::platform {

int shortCutOf(const QKeyEvent& event)
{
    int key = event.key();
    int code = 0;
    // Qt numbers letters, digits and function keys consecutively, so an offset within each range
    // is enough: Key_C lies 2 past Key_A and gives 'A' + 2, which is 67.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        code = 'A' + (key - Qt::Key_A);
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        code = '0' + (key - Qt::Key_0);
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        code = shortcut::F1 + (key - Qt::Key_F1);
    else {
        switch (key) {
        case Qt::Key_Backspace: code = shortcut::Backspace; break;
        case Qt::Key_Tab: code = shortcut::Tab; break;
        // Return is the main key and Enter the one on the keypad; both give the same code.
        case Qt::Key_Return:
        case Qt::Key_Enter: code = shortcut::Enter; break;
        case Qt::Key_Escape: code = shortcut::Escape; break;
        case Qt::Key_Space: code = shortcut::Space; break;
        case Qt::Key_PageUp: code = shortcut::PageUp; break;
        case Qt::Key_PageDown: code = shortcut::PageDown; break;
        case Qt::Key_End: code = shortcut::End; break;
        case Qt::Key_Home: code = shortcut::Home; break;
        case Qt::Key_Left: code = shortcut::Left; break;
        case Qt::Key_Up: code = shortcut::Up; break;
        case Qt::Key_Right: code = shortcut::Right; break;
        case Qt::Key_Down: code = shortcut::Down; break;
        case Qt::Key_Insert: code = shortcut::Insert; break;
        case Qt::Key_Delete: code = shortcut::Delete; break;
        // Leaves before the modifiers are added, so pressing Shift or Ctrl alone yields 0 and not
        // a bare modifier bit.
        default: return 0;
        }
    }
    Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier)
        code |= shortcut::Shift;
    if (mods & Qt::ControlModifier)
        code |= shortcut::Ctrl;
    if (mods & Qt::AltModifier)
        code |= shortcut::Alt;
    return code;
}

} // namespace velmora::platform
