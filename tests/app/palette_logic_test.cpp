/*
 * Checks how PaletteFor fills the roles of a palette, in high contrast from the system colours
 * passed in and otherwise from fixed values. The tests build a palette and compare its roles with
 * the system colours, with one another or with literal values. BrowseColours is then asked for the
 * face and text of a button state, and the answer is compared with fields of that same palette.
 * The last test covers the conversions between COLORREF and ARGB by themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/palette.h"

namespace {

// Seven different colours, so that each role shows which one it took.
const SystemColours SYSTEM = {0xFF102030, 0xFFF0E0D0, 0xFF3050F0, 0xFFFFFF00, 0xFF808080, 0xFF204020, 0xFFE0FFE0};

// Several roles share one system colour, so they are grouped by the colour they must equal.
// Disabled text is expected in grayText on both the primary and the secondary button.
TEST(Palette, HighContrastPaintsWithTheSystemColours) {
    Palette p = PaletteFor(true, SYSTEM);
    EXPECT_EQ(p.ground, SYSTEM.window);
    EXPECT_EQ(p.field, SYSTEM.window);
    for (Argb text : {p.text, p.secondary, p.welcomeText, p.warning, p.failure, p.titleText, p.controlText})
        EXPECT_EQ(text, SYSTEM.windowText);
    for (Argb line : {p.rule, p.footerLine, p.fieldLine, p.boxLine}) EXPECT_EQ(line, SYSTEM.windowText);
    for (Argb accent : {p.ring, p.boxChecked, p.primary, p.segment, p.listSelected})
        EXPECT_EQ(accent, SYSTEM.highlight);
    for (Argb on : {p.tick, p.primaryText, p.listTextSelected}) EXPECT_EQ(on, SYSTEM.highlightText);
    EXPECT_EQ(p.primaryTextDisabled, SYSTEM.grayText);
    EXPECT_EQ(p.secondaryTextDisabled, SYSTEM.grayText);
    EXPECT_EQ(p.secondaryFace, SYSTEM.buttonFace);
    EXPECT_EQ(p.browseFace, SYSTEM.buttonFace);
    EXPECT_EQ(p.secondaryText, SYSTEM.buttonText);
    EXPECT_EQ(p.browseText, SYSTEM.buttonText);
}

// Whatever the user's scheme, nothing is drawn in the colour of what it
// stands on, as long as the scheme's own pairs differ.
TEST(Palette, EveryForegroundDiffersFromItsGroundInBothPalettes) {
    for (bool high : {false, true}) {
        Palette p = PaletteFor(high, SYSTEM);
        // Foreground first, then what it is drawn on. controlText is listed twice because it must
        // stand out from both controlGround and field.
        const Argb pairs[][2] = {
            {p.text, p.ground},
            {p.titleText, p.ground},
            {p.rule, p.ground},
            {p.footerLine, p.ground},
            {p.ring, p.ground},
            {p.boxLine, p.ground},
            {p.boxChecked, p.ground},
            {p.tick, p.boxChecked},
            {p.primaryText, p.primary},
            {p.secondaryText, p.secondaryFace},
            {p.browseText, p.browseFace},
            {p.browseTextHot, p.browseHover},
            {p.listTextSelected, p.listSelected},
            {p.listText, p.listGround},
            {p.controlText, p.controlGround},
            {p.controlText, p.field},
            {p.segment, p.track},
            {p.glyphHot, p.closeHover},
            {p.primaryTextDisabled, p.primaryDisabled},
        };
        // The mask drops the alpha byte, so two colours that differ only in opacity count as equal
        // and fail.
        for (const auto& pair : pairs) EXPECT_NE(pair[0] & 0xFFFFFF, pair[1] & 0xFFFFFF) << high;
    }
}

TEST(Palette, OffIsTheFixedDarkPalette) {
    Palette p = PaletteFor(false, SYSTEM);
    EXPECT_EQ(p.ground, 0xFF121315u);
    EXPECT_EQ(p.text, 0xFFF2F1EDu);
    EXPECT_EQ(p.ring, 0xEB00ADEEu);
    EXPECT_EQ(p.primary, 0xFF00ADEEu);
}

// Each pointer state of Browse shows on its face: at rest, under the
// pointer, and held down (with the pointer on it or dragged off).
TEST(Palette, BrowseShowsEachPointerState) {
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high contrast" : "dark");
        Palette p = PaletteFor(high, SYSTEM);
        // The last row, pressed without hover, expects the pressed face: pressed decides over
        // hover.
        const struct {
            bool hover, pressed;
            Argb face, text;
        } cases[] = {
            {false, false, p.browseFace, p.browseText},
            {true, false, p.browseHover, p.browseTextHot},
            {true, true, p.browsePressed, p.browseTextHot},
            {false, true, p.browsePressed, p.browseTextHot},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.hover ? "hover " : "") + (c.pressed ? "pressed" : ""));
            ButtonColours shown = BrowseColours(p, c.hover, c.pressed);
            EXPECT_EQ(shown.face, c.face);
            EXPECT_EQ(shown.text, c.text);
        }
    }
    // In the dark palette the three faces can be told apart.
    Palette dark = DarkPalette();
    // A set keeps equal values once, so a size of 3 means that no two faces match.
    std::set<Argb> faces = {BrowseColours(dark, false, false).face, BrowseColours(dark, true, false).face,
                            BrowseColours(dark, true, true).face};
    EXPECT_EQ(faces.size(), 3u);
}

TEST(Palette, ColorrefConversionsSwapRedAndBlue) {
    // COLORREF is laid out 0x00BBGGRR: 0x00302010 has blue 30, green 20 and red 10, which gives
    // 102030 with an opaque FF alpha added.
    EXPECT_EQ(ArgbFromColorref(0x00302010), 0xFF102030u);
    // COLORREF has no alpha, so the EB is dropped and the top byte becomes zero.
    EXPECT_EQ(ColorrefFromArgb(0xEB102030), 0x00302010u);
    EXPECT_EQ(ColorrefFromArgb(ArgbFromColorref(0x00ABCDEF)), 0x00ABCDEFu);
}

}  // namespace
