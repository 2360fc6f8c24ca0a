#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kansu {

// How the lesson's colours show: its own, a scheme that pupils with every
// kind of colour vision can tell apart (red and green are never all that
// separates two things, after the colour-universal-design guides), or
// light on black for low vision and a washed-out projector. Each viewer
// chooses its own; the lesson keeps drawing in its own colours.
enum class ColourScheme { Usual, ColourVision, Contrast };
constexpr std::array<ColourScheme, 3> kColourSchemes{
    ColourScheme::Usual, ColourScheme::ColourVision, ColourScheme::Contrast};

// Where a colour is used: the same colour of the lesson may show as
// another in another place (the board's black grid, the table's black
// figures).
enum class ColourPlace {
    Window,     // the window and its controls
    WindowLine, // the line under the title
    Board,      // the board's surface and its lines
    BoardLabel, // the labels on the board
    Graph,      // the graph's surface
    Table,      // the table's surface, its lines and labels
    FocusRing,  // the presenter's ring around the focused control
};

// いつもの色, 色覚にやさしい配色, 白黒反転.
QString colourSchemeName(ColourScheme scheme);
// usual, cud, contrast: the words of a command line or an address.
QString colourSchemeWord(ColourScheme scheme);
std::optional<ColourScheme> colourSchemeFromWord(QStringView word);

// The colour `lesson` shows as in the place.
QRgb schemeColour(ColourScheme scheme, ColourPlace place, QRgb lesson);
// The place's colours that the scheme changes, lesson colour to shown.
std::vector<std::pair<QRgb, QRgb>> schemeTable(ColourScheme scheme, ColourPlace place);

} // namespace kansu
