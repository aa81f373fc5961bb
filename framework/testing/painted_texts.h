#pragma once

// Where the texts of a printed page, or of a layout's band, put their ink, and the pairs on one
// line that run into each other. The report's fonts measure the texts, which needs the GUI
// application of the window tests; tests without one measure a fixed face by its pitch.
//
//   EXPECT_TRUE(testing::textsStandClear(page, {.minGapMm = 0.5}));

#include "framework/report/band_report.h"
#include "framework/report/page_model.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

namespace tarvo::testing {

enum class TextMeasure {
    Font,       // report::textWidthMm (needs a QGuiApplication)
    FixedPitch, // 0.6 of the point size a character: a fixed face, measured without fonts
};

enum class TextExtent {
    Ink, // the text as painted, placed by its alignment in its box
    Box, // the element's whole box
};

struct PaintedTextOptions {
    TextMeasure measure = TextMeasure::Font;
    TextExtent extent = TextExtent::Ink;
    // A text's leading and trailing blanks are ink, unless the layout pads texts with blanks
    // for room of their own.
    bool blanksAreRoom = false;
    // Neighbours on a line must stand more than this apart: at 0 touching texts are refused.
    // Two boxes are room, not ink: columns are laid edge to edge, so boxes may meet.
    double minGapMm = 0.0;
    // Texts whose tops are this close stand on one line...
    double sameLineMm = 0.1;
    // ... and so do texts whose line heights share this part of the smaller one (0: not used).
    double sharedHeight = 0.0;
    // Only the texts whose top is within these heights and that `only` accepts.
    double fromYMm = -std::numeric_limits<double>::infinity();
    double toYMm = std::numeric_limits<double>::infinity();
    std::function<bool(const report::Element &)> only;
};

struct PaintedText {
    double startMm = 0.0; // from the page's (or the band's) left edge
    double endMm = 0.0;
    double topMm = 0.0;
    double bottomMm = 0.0; // the top and the font's line height
    QString text;
    bool box = false; // the run is the element's box, not its ink
};

// A text element's run; a turned text takes its box.
PaintedText paintedText(const report::Element &e, const PaintedTextOptions &options = {});

// The page's texts the options take, in the page's order; blank ones paint no ink and are left
// out unless boxes are measured.
std::vector<PaintedText> paintedTexts(const report::Page &page,
                                      const PaintedTextOptions &options = {});

// A band's texts: a literal by its words, a field, sum or page number by the box its value may
// fill (its x alone when it has no width), a wrapped text by its box.
std::vector<PaintedText> paintedTexts(const std::vector<report::BandItem> &items,
                                      const PaintedTextOptions &options = {});

// Every pair on one line that overlaps, touches or stands within minGapMm, with both texts, their
// runs and the line: "\"A\" 10.00–42.31 into \"B\" 42.00–60.00 at y 30.00 (gap -0.31 mm)".
QStringList crowdedTexts(const std::vector<PaintedText> &texts,
                         const PaintedTextOptions &options = {});

// For EXPECT_TRUE: fails listing every crowded pair.
::testing::AssertionResult textsStandClear(const std::vector<PaintedText> &texts,
                                           const PaintedTextOptions &options = {});
::testing::AssertionResult textsStandClear(const report::Page &page,
                                           const PaintedTextOptions &options = {});

} // namespace tarvo::testing
