/*
 * Holds the text of each enumeration member and hands it out as one EnumType per enumeration. In
 * each table the index of a name is the ordinal of its enumerator in the header, so the two lists
 * must be changed together. The tables are compile-time arrays; the accessor functions at the end
 * wrap them on first use.
 */
#include "platform/model/Enumerations.h"

#include <array>

namespace velmora::platform {

namespace {

using Names = std::string_view;

// There is no enumeration for this table in the header; the order follows bool converted to an
// integer, false being 0 and true 1.
constexpr std::array<Names, 2> booleanNames{"False", "True"};
// The array sizes are written out: one name too many fails to compile, but one too few leaves an
// empty name at the end without any error. Raise the size and add the name in one step.
constexpr std::array<Names, 3> windowStateNames{"wsNormal", "wsMinimized", "wsMaximized"};
constexpr std::array<Names, 4> scrollStyleNames{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
// Read by index: alClient is the sixth name, index 5, and equals the enumerator alClient, whose
// value is 5.
constexpr std::array<Names, 7> alignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
constexpr std::array<Names, 4> bidiModeNames{"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                             "bdRightToLeftReadingOnly"};
constexpr std::array<Names, 4> borderIconNames{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
constexpr std::array<Names, 6> borderStyleNames{"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                                "bsSizeToolWin"};
// These names share the po prefix with the print dialog options further down; the two tables
// remain separate, so index 1 is poDefault here and poPageNums there.
constexpr std::array<Names, 8> positionNames{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                             "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                             "poOwnerFormCenter"};
constexpr std::array<Names, 4> fontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// The order is not alphabetical and related names are not adjacent: frMatchCase is 5 while
// frWholeWord is 11. Sorting the list would attach names to the wrong ordinals.
constexpr std::array<Names, 13> findOptionNames{
    "frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
    "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll",
    "frWholeWord", "frShowHelp"};
constexpr std::array<Names, 3> printRangeNames{"prAllPages", "prSelection", "prPageNums"};
constexpr std::array<Names, 6> printDialogOptionNames{"poPrintToFile", "poPageNums", "poSelection",
                                                      "poWarning", "poHelp", "poDisablePrintToFile"};
// Sixteen names, ordinals 0 to 15, which as set members take the low half of a SetMask.
constexpr std::array<Names, 16> fontDialogOptionNames{
    "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
    "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
    "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"};

} // namespace

// Each expansion defines an accessor with a function-local static, built on the first call and
// returned by reference from then on. Callers in other static initializers therefore get a
// finished object whatever the order of initialization, and the address stays the same for the
// whole run.
#define VELMORA_ENUM_TYPE(function, typeName, names)                                                            \
    const EnumType& function()                                                                                 \
    {                                                                                                          \
        static const EnumType type{typeName, names};                                                           \
        return type;                                                                                           \
    }

VELMORA_ENUM_TYPE(booleanType, "Boolean", booleanNames)
VELMORA_ENUM_TYPE(windowStateType, "TWindowState", windowStateNames)
VELMORA_ENUM_TYPE(scrollStyleType, "TScrollStyle", scrollStyleNames)
VELMORA_ENUM_TYPE(alignType, "TAlign", alignNames)
VELMORA_ENUM_TYPE(bidiModeType, "TBiDiMode", bidiModeNames)
VELMORA_ENUM_TYPE(borderIconType, "TBorderIcon", borderIconNames)
VELMORA_ENUM_TYPE(borderStyleType, "TFormBorderStyle", borderStyleNames)
VELMORA_ENUM_TYPE(positionType, "TPosition", positionNames)
VELMORA_ENUM_TYPE(fontStyleType, "TFontStyle", fontStyleNames)
VELMORA_ENUM_TYPE(findOptionType, "TFindOption", findOptionNames)
VELMORA_ENUM_TYPE(printRangeType, "TPrintRange", printRangeNames)
VELMORA_ENUM_TYPE(printDialogOptionType, "TPrintDialogOption", printDialogOptionNames)
VELMORA_ENUM_TYPE(fontDialogOptionType, "TFontDialogOption", fontDialogOptionNames)

#undef VELMORA_ENUM_TYPE

} // namespace velmora::platform
