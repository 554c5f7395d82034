/*
 * Fills the wizard's colour table, either with fixed dark colours or from the system colours of
 * high contrast, and converts between ARGB and COLORREF. PaletteFor picks the source, and both
 * sources fill the same roles. Palette has no default values, so each builder must set every
 * field: one added to the struct but not to both builders would hold an indeterminate value.
 */
#include "app/palette.h"

Palette DarkPalette() {
    Palette p;
    p.ground = 0xFF121315;
    p.titleText = 0xFFC0C1C4;
    p.glyph = p.glyphHot = 0xFFF0F0F0;
    // These two are translucent white, about 11 percent (0x1C of 0xFF) and, when pressed, about 18
    // percent (0x2D), so they lighten what lies beneath when blended. The close button's colours
    // are opaque.
    p.minimizeHover = 0x1CFFFFFF;
    p.minimizePressed = 0x2DFFFFFF;
    p.closeHover = 0xFFE81123;
    p.closePressed = 0xFFC50F1F;
    p.text = 0xFFF2F1ED;
    p.secondary = p.welcomeText = 0xFFA5A7AC;
    p.warning = 0xFFFFA100;
    p.failure = 0xFFF04438;
    p.rule = 0xFF383A40;
    p.footerLine = 0xFF26272B;
    p.field = 0xFF26272B;
    p.fieldLine = 0xFF50535B;
    p.browseFace = 0xFF26272B;
    p.browseHover = 0xFF34363C;
    p.browsePressed = 0xFF323439;
    p.browseText = p.browseTextHot = 0xFFF2F1ED;
    p.boxChecked = 0xFFF2F1ED;
    p.tick = 0xFF1C1D20;
    p.boxLine = 0xFFC0C1C4;
    p.boxLineHot = 0xFFF2F1ED;
    p.ring = 0xEB00ADEE;
    p.track = 0xFF323439;
    p.segment = 0xFFFF0A78;
    p.primary = 0xFF00ADEE;
    p.primaryHover = 0xFF1FB7F0;
    p.primaryPressed = 0xFF0090C8;
    p.primaryDisabled = 0xFF144A5C;
    p.primaryText = 0xFFFFFFFF;
    p.primaryTextDisabled = 0xFFC8D6DE;
    p.primaryFocus = 0xFFF2F1ED;
    p.secondaryFace = 0xFF26272B;
    p.secondaryHover = 0xFF34363C;
    p.secondaryPressed = 0xFF323439;
    p.secondaryDisabled = 0xFF1C1D20;
    p.secondaryLine = 0xFF50535B;
    p.secondaryText = 0xFFF2F1ED;
    p.secondaryTextDisabled = 0xFF6E7074;
    p.secondaryFocus = 0xFFF2F1ED;
    p.listGround = 0xFF1C1D20;
    p.listSelected = 0xFF494C54;
    p.listText = 0xFFC0C1C4;
    p.listTextSelected = 0xFFF2F1ED;
    p.controlText = 0xFFF2F1ED;
    p.controlGround = 0xFF1C1D20;
    return p;
}

Palette HighContrastPalette(const SystemColours& s) {
    Palette p;
    p.ground = s.window;
    p.titleText = p.glyph = s.windowText;
    // A lit title button has the highlight as its face, so its glyph takes the colour the system
    // pairs with it.
    p.glyphHot = s.highlightText;
    p.minimizeHover = p.minimizePressed = p.closeHover = p.closePressed = s.highlight;
    p.text = p.secondary = p.welcomeText = p.warning = p.failure = s.windowText;
    // Lines in the text colour; nothing in between.
    p.rule = p.footerLine = p.fieldLine = s.windowText;
    p.field = s.window;
    p.browseFace = s.buttonFace;
    p.browseText = s.buttonText;
    p.browseHover = p.browsePressed = s.highlight;
    p.browseTextHot = s.highlightText;
    p.boxChecked = s.highlight;
    p.tick = s.highlightText;
    p.boxLine = p.boxLineHot = s.windowText;
    p.ring = s.highlight;
    p.track = s.grayText;
    p.segment = s.highlight;
    // The three states share one face, so hovering or pressing does not change the primary button
    // here.
    p.primary = p.primaryHover = p.primaryPressed = s.highlight;
    // The focus colour follows the text, because the highlight used for the other focus marks
    // would vanish on a highlight face.
    p.primaryText = p.primaryFocus = s.highlightText;
    p.primaryDisabled = s.buttonFace;
    p.primaryTextDisabled = s.grayText;
    p.secondaryFace = p.secondaryHover = p.secondaryDisabled = s.buttonFace;
    p.secondaryPressed = s.highlight;
    p.secondaryLine = p.secondaryText = s.buttonText;
    p.secondaryTextDisabled = s.grayText;
    p.secondaryFocus = s.highlight;
    p.listGround = s.window;
    p.listSelected = s.highlight;
    p.listText = s.windowText;
    p.listTextSelected = s.highlightText;
    p.controlText = s.windowText;
    p.controlGround = s.window;
    return p;
}

Palette PaletteFor(bool highContrast, const SystemColours& system) {
    return highContrast ? HighContrastPalette(system) : DarkPalette();
}

// Red and blue change places and green stays: 0x00332211 becomes 0xFF112233. The top byte of the
// input is ignored.
Argb ArgbFromColorref(unsigned long c) {
    return 0xFF000000u | static_cast<Argb>((c & 0xFF) << 16) | static_cast<Argb>(c & 0xFF00) |
           static_cast<Argb>((c >> 16) & 0xFF);
}

// The same swap backwards: 0x80112233 gives 0x00332211.
unsigned long ColorrefFromArgb(Argb a) {
    return ((a >> 16) & 0xFF) | (a & 0xFF00) | ((a & 0xFF) << 16);
}

ButtonColours BrowseColours(const Palette& p, bool hover, bool pressed) {
    ButtonColours c;
    c.face = pressed ? p.browsePressed : hover ? p.browseHover : p.browseFace;
    // Hover and pressed share one text colour, because in high contrast both faces are the
    // highlight and need its matching text.
    c.text = hover || pressed ? p.browseTextHot : p.browseText;
    return c;
}
