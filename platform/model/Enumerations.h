/*
 * Defines the enumerations that properties use, the bit mask that stands for a set of their
 * members, and an accessor for the type description of each. Enumerators have no explicit values,
 * so they count up from 0, and that position serves both as index into the name table and as bit
 * number in a mask.
 */
#pragma once

#include "platform/model/TypeInfo.h"

#include <cstdint>

namespace velmora::platform {

// Enumerations and sets of the component classes. The C++ enumerators carry
// the names that travel in a stream, in ordinal order; each has its name
// table below, written once.

enum WindowState : int { wsNormal, wsMinimized, wsMaximized };
enum ScrollStyle : int { ssNone, ssHorizontal, ssVertical, ssBoth };
// Inserting or moving an enumerator shifts the ordinals after it, so the name table must change in
// the same way.
enum Align : int { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum BiDiMode : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum BorderIcon : int { biSystemMenu, biMinimize, biMaximize, biHelp };
enum FormBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum Position : int {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
    poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
enum FontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum FindOption : int {
    frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase,
    frDisableMatchCase, frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll,
    frWholeWord, frShowHelp
};
enum PrintRange : int { prAllPages, prSelection, prPageNums };
// Unscoped enumerations put their members straight into the namespace, so no name here may also
// occur in Position, which uses the same prefix.
enum PrintDialogOption : int {
    poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile
};
enum FontDialogOption : int {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
    fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp,
    fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton
};

// A set value: bit n stands for the member of ordinal n.
using SetMask = std::uint32_t;
// setOf({fsBold, fsUnderline}) sets bits 0 and 2 and gives 5. An empty list gives 0 and a repeated
// member changes nothing. Members must lie in 0 to 31, since a shift by the mask's width or more
// is undefined.
constexpr SetMask setOf(std::initializer_list<int> members)
{
    SetMask mask = 0;
    for (int m : members)
        mask |= SetMask{1} << m;
    return mask;
}
// For mask 5, member 1 gives (5 >> 1) & 1 = 0, so fsItalic is absent; member 2 gives 1. The range
// 0 to 31 applies here too.
constexpr bool inSet(SetMask mask, int member) { return (mask >> member) & 1u; }

const EnumType& booleanType();
const EnumType& windowStateType();
const EnumType& scrollStyleType();
const EnumType& alignType();
const EnumType& bidiModeType();
const EnumType& borderIconType();
const EnumType& borderStyleType();
const EnumType& positionType();
const EnumType& fontStyleType();
const EnumType& findOptionType();
const EnumType& printRangeType();
const EnumType& printDialogOptionType();
const EnumType& fontDialogOptionType();

} // namespace velmora::platform
