#include "colourscheme.h"

namespace kansu {

namespace {

using Place = ColourPlace;

// Each colour a scheme changes: where, the lesson's own, 色覚にやさしい配色,
// 白黒反転. Checked against the pixels by the colour test: for normal vision
// and simulated protan, deutan and tritan eyes the red and the blue line stand
// out from the board at 3 : 1 or more; the two lines, the blue square and the
// yellow figure, and the three quantity buttons differ by CIEDE2000 20 or
// more; texts stand out at 4.5 : 1. In 白黒反転 texts and outlines stand out
// at 7 : 1, lines at 4.5 : 1.
struct Recolour {
    Place place;
    QRgb lesson, colourVision, contrast;
};
constexpr Recolour kRecolours[] = {
    {Place::Window, 0x808000, 0x3C4A14, 0x000000},     // the window
    {Place::Window, 0x0000FF, 0x0060A8, 0x000080},     // 関数
    {Place::Window, 0xFF0000, 0xA84300, 0x600000},     // 赤
    {Place::Window, 0x00FFFF, 0x56B4E9, 0x003C50},     // 青, 戻る
    {Place::Window, 0xFFFF00, 0xF0E442, 0x403800},     // 黄, 進む
    {Place::Window, 0xC0C0FF, 0xC0C0FF, 0x1A1A50},     // 初期画面, 終了
    {Place::Window, 0x80FF80, 0x80FF80, 0x003000},     // 自動
    {Place::Window, 0xC0FFC0, 0xC0FFC0, 0x002000},     // ストップ
    {Place::Window, 0x000000, 0x000000, 0xFFFFFF},     // texts on buttons
    {Place::WindowLine, 0x0000FF, 0x0060A8, 0x8CA0FF}, // under the title
    {Place::Board, 0x008000, 0x1B3328, 0x000000},      // the board
    {Place::Board, 0x000000, 0x7A8A80, 0xC8C8C8},      // the grid
    {Place::Board, 0x00FFFF, 0x56B4E9, 0x002A38},      // the blue square
    {Place::Board, 0xFFFF00, 0xF0E442, 0x2A2400},      // the yellow figure
    {Place::Board, 0x0000C0, 0x3FA9F5, 0x80A0FF},      // the χ line
    {Place::Board, 0xC00000, 0xE69F00, 0xFF8080},      // the red line
    {Place::BoardLabel, 0x000000, 0x000000, 0xC8C8C8}, // ｙ cm on a figure
    {Place::Graph, 0xFFFFC0, 0xFFFFC0, 0x000000},      // the graph
    {Place::Graph, 0x008000, 0x008000, 0xA0A0A0},      // its grid
    {Place::Graph, 0x000000, 0x000000, 0xFFFF60},      // its axes, marks, figures
    {Place::Table, 0xC0FFC0, 0xC0FFC0, 0x000000},      // the table
    {Place::Table, 0x000000, 0x000000, 0xFFFFFF},      // its lines and figures
    {Place::FocusRing, 0x000000, 0x000000, 0xFFFF00},  // the focus ring
};

} // namespace

QString colourSchemeName(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::ColourVision:
        return QStringLiteral("色覚にやさしい配色");
    case ColourScheme::Contrast:
        return QStringLiteral("白黒反転");
    default:
        return QStringLiteral("いつもの色");
    }
}

QString colourSchemeWord(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::ColourVision:
        return QStringLiteral("cud");
    case ColourScheme::Contrast:
        return QStringLiteral("contrast");
    default:
        return QStringLiteral("usual");
    }
}

std::optional<ColourScheme> colourSchemeFromWord(QStringView word) {
    for (ColourScheme scheme : kColourSchemes)
        if (word == colourSchemeWord(scheme))
            return scheme;
    return std::nullopt;
}

QRgb schemeColour(ColourScheme scheme, ColourPlace place, QRgb lesson) {
    const QRgb alpha = lesson & 0xFF000000u;
    if (scheme != ColourScheme::Usual)
        for (const Recolour& entry : kRecolours)
            if (entry.place == place && entry.lesson == (lesson & 0xFFFFFFu))
                return alpha |
                       (scheme == ColourScheme::ColourVision ? entry.colourVision : entry.contrast);
    return lesson;
}

std::vector<std::pair<QRgb, QRgb>> schemeTable(ColourScheme scheme, ColourPlace place) {
    std::vector<std::pair<QRgb, QRgb>> table;
    if (scheme != ColourScheme::Usual)
        for (const Recolour& entry : kRecolours)
            if (entry.place == place)
                table.emplace_back(0xFF000000u | entry.lesson,
                                   schemeColour(scheme, place, 0xFF000000u | entry.lesson));
    return table;
}

} // namespace kansu
