// The wizard's colours: the fixed dark palette, or one made of the system
// colours while high contrast is on. Pure. Beside the state record, which
// holds the current one.
#pragma once

typedef unsigned int Argb;  // 0xAARRGGBB, as GDI+ takes it

struct Palette {
    Argb ground;                      // window, title bar, footer band
    Argb titleText, glyph, glyphHot;  // caption; title-button glyphs, on a lit button
    Argb minimizeHover, minimizePressed, closeHover, closePressed;
    Argb text, secondary, welcomeText;  // page texts
    Argb warning, failure;              // the Finished page's warning and failure lines
    Argb rule, footerLine;              // header rule and outlines; footer line
    Argb field, fieldLine;              // folder field ground; its outline and separator
    Argb browseFace, browseHover, browsePressed, browseText, browseTextHot;
    Argb boxChecked, tick, boxLine, boxLineHot;  // check boxes
    Argb ring;                                   // focus rings
    Argb track, segment;                         // progress
    Argb primary, primaryHover, primaryPressed, primaryDisabled, primaryText, primaryTextDisabled, primaryFocus;
    Argb secondaryFace, secondaryHover, secondaryPressed, secondaryDisabled, secondaryLine, secondaryText,
        secondaryTextDisabled, secondaryFocus;
    Argb listGround, listSelected, listText, listTextSelected;  // language list items
    Argb controlText, controlGround;                            // the edits and the list
};

// The system colours high contrast paints with (each 0xFFRRGGBB).
struct SystemColours {
    Argb window, windowText, highlight, highlightText, grayText, buttonFace, buttonText;
};

Palette DarkPalette();

// Browse's face and caption for the pointer's state: held down it shows the
// pressed face whether or not the pointer is still on it.
struct ButtonColours {
    Argb face, text;
};
ButtonColours BrowseColours(const Palette& p, bool hover, bool pressed);
Palette HighContrastPalette(const SystemColours& system);
Palette PaletteFor(bool highContrast, const SystemColours& system);

// A COLORREF (0x00BBGGRR) as an opaque ARGB colour.
Argb ArgbFromColorref(unsigned long colorref);
// An ARGB colour as a COLORREF, alpha dropped.
unsigned long ColorrefFromArgb(Argb argb);
