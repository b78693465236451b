/*
 * Renders a laid-out spawn list into an image, all of it from the constructor. The constructor
 * first fixes the horizontal scale and the image size, since every later step turns seconds into
 * columns through that scale, then paints back to front: shaded rows, axis, wave labels, marks,
 * legend. Fixed tables indexed by enemy kind, item group and event number give each entry its
 * look, and the same tables fill the legend, so chart and legend agree. Row positions and legend
 * height are derived from the table sizes, so a longer table enlarges the picture by itself.
 */
#include "tools/planetview/TimelinePicture.h"

#include "tools/assetgen/PixelFont.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace planetview {

using assetgen::Image;
using assetgen::PixelFont;
using assetgen::Point;
using assetgen::Rgba;

namespace {

enum class Shape { Circle, Square, TriangleUp, TriangleDown, Diamond, Ring, Bar, Cross };

/// How one enemy kind, item group or other entry looks on the chart.
struct Glyph {
    const char* name;
    Shape shape;
    Rgba colour;
    float size; ///< half-width in pixels
};

/// Indexed by _enemyid.
constexpr Glyph kEnemyGlyphs[] = {
    {.name = "ROCK", .shape = Shape::Circle, .colour = {178, 112, 64, 255}, .size = 4},
    {.name = "POPCORN", .shape = Shape::Circle, .colour = {255, 128, 192, 255}, .size = 2.5f},
    {.name = "KAMI", .shape = Shape::TriangleDown, .colour = {255, 160, 48, 255}, .size = 4},
    {.name = "TRI", .shape = Shape::TriangleUp, .colour = {96, 220, 96, 255}, .size = 4},
    {.name = "DISK", .shape = Shape::Diamond, .colour = {64, 224, 224, 255}, .size = 4.5f},
    {.name = "YELLOW", .shape = Shape::Square, .colour = {250, 230, 60, 255}, .size = 4},
    {.name = "BOSS1", .shape = Shape::Square, .colour = {240, 56, 56, 255}, .size = 7},
    {.name = "BOSS1 LEFT", .shape = Shape::Square, .colour = {200, 80, 80, 255}, .size = 3},
    {.name = "BOSS1 RIGHT", .shape = Shape::Square, .colour = {200, 80, 80, 255}, .size = 3},
    {.name = "BOSS2", .shape = Shape::Diamond, .colour = {230, 64, 230, 255}, .size = 8},
    {.name = "BOSS2 LASER", .shape = Shape::Diamond, .colour = {190, 90, 190, 255}, .size = 3},
    {.name = "BOSS2 GUN LEFT", .shape = Shape::Diamond, .colour = {190, 90, 190, 255}, .size = 3},
    {.name = "BOSS2 GUN RIGHT", .shape = Shape::Diamond, .colour = {190, 90, 190, 255}, .size = 3},
    {.name = "HOVER", .shape = Shape::Ring, .colour = {120, 170, 255, 255}, .size = 4.5f},
    {.name = "VERTICAL", .shape = Shape::Bar, .colour = {80, 110, 255, 255}, .size = 4.5f},
    {.name = "BACK", .shape = Shape::TriangleDown, .colour = {170, 110, 255, 255}, .size = 4.5f},
    {.name = "ORB", .shape = Shape::Ring, .colour = {240, 240, 240, 255}, .size = 6},
    {.name = "SPHEREPROBE", .shape = Shape::Cross, .colour = {160, 160, 170, 255}, .size = 5},
};
// Ties the table's length to the last enemy id, so a new kind at the end of the enum stops the
// build until it gets a glyph. The order of the rows is not checked: glyphOf indexes by id, so it
// must follow the enum.
static_assert(std::size(kEnemyGlyphs) == ENEMY_SPHEREPROBE + 1);

/// Indexed by _itemgroup.
constexpr Glyph kItemGlyphs[] = {
    {.name = "ANY WEAPON ITEM", .shape = Shape::Square, .colour = {200, 200, 200, 255}, .size = 3},
    {.name = "COIN", .shape = Shape::Circle, .colour = {255, 200, 0, 255}, .size = 2.5f},
    {.name = "GREEN ITEM", .shape = Shape::Square, .colour = {0, 200, 0, 255}, .size = 3},
    {.name = "RED ITEM", .shape = Shape::Square, .colour = {230, 0, 0, 255}, .size = 3},
    {.name = "WHITE ITEM", .shape = Shape::Square, .colour = {255, 255, 255, 255}, .size = 3},
    {.name = "BLUE ITEM", .shape = Shape::Square, .colour = {0, 110, 255, 255}, .size = 3},
};
static_assert(std::size(kItemGlyphs) == ITEMGROUP_BLUE + 1);

constexpr Glyph kTextGlyph{
    .name = "TITLE", .shape = Shape::Square, .colour = {255, 255, 160, 255}, .size = 2};
constexpr Glyph kEventGlyph{
    .name = "EVENT", .shape = Shape::Diamond, .colour = {120, 255, 200, 255}, .size = 3};
// Drawn for ids outside the tables and for spawn types glyphOf has no case for.
constexpr Glyph kUnknownGlyph{.name = "?", .shape = Shape::Cross, .colour = {255, 0, 255, 255}, .size = 4};

/// Row labels: the titles, the scripted events, then one row per _spawnid in value order.
constexpr const char* kRowNames[] = {
    "TITLES",       "EVENTS",      "ITEM SLOT",     "RANDOM",       "CENTER",  "LEFT EDGE",
    "RIGHT EDGE",   "SIXTH 1",     "SIXTH 5",       "THIRD 1",      "THIRD 2", "LEFT RANDOM",
    "RIGHT RANDOM", "SIDE RANDOM", "SCREEN CENTER", "BELOW RANDOM",
};
constexpr int kTitleRow = 0;
constexpr int kEventRow = 1;
constexpr int kFirstSpawnRow = 2;
constexpr int kRowCount = static_cast<int>(std::size(kRowNames));
// rowOf adds the spawn position's value to kFirstSpawnRow, so the names after the first two must
// cover every value up to POS_BELOW_RANDOM without a gap.
static_assert(kRowCount == kFirstSpawnRow + POS_BELOW_RANDOM + 1);

/// Short names of the scripted events, by _manualcallbackid (the chart writes the number).
constexpr const char* kEventNames[] = {
    "WAVE END",         "TUTORIAL MOVE",        "TUTORIAL LIFE",
    "TUTORIAL SPECIAL", "CAPTION WEAPON ITEM",  "CAPTION HOVER",
    "CAPTION GENERAL",  "CAPTION PASS THROUGH", "CAPTION EXPLOSION",
    "CAPTION RAINBOW",  "CAPTION DONT SHOOT",   "MUSIC GAME",
    "MUSIC GAME2",      "MUSIC BOSS",           "WARP REMINDER",
    "ORB ROW 14",       "ORB ROW 11",           "WARNING FLASH",
};
// The legend prints each name beside its index, and the chart labels an event with its callback
// id, so both must count alike.
static_assert(std::size(kEventNames) == CALLBACK_WARNING_FLASH + 1);

constexpr Rgba kBackground{16, 18, 32, 255};
constexpr Rgba kRowShade{24, 27, 46, 255};
constexpr Rgba kInk{220, 220, 230, 255};
constexpr Rgba kDimInk{120, 124, 150, 255};
constexpr Rgba kWaveLine{255, 90, 90, 255};
constexpr Rgba kUnscheduled{90, 90, 100, 255};

// Layout sizes in pixels.
constexpr int kMargin = 12;
constexpr int kLabelWidth = 110;
constexpr int kHeaderHeight = 40;
constexpr int kRowHeight = 24;
constexpr int kAxisHeight = 22;
constexpr int kLegendLineHeight = 14;
constexpr int kLegendColumns = 4;
constexpr int kLegendColumnWidth = 230;
/// Streams are drawn with one glyph every this many pixels at most.
constexpr int kMinGlyphGap = 3;

int chartTop() {
    return kHeaderHeight;
}

/// The titles' row is taller: its labels take turns on four lines so close titles stay legible.
constexpr int kTitleRowHeight = 48;
// With the glyph 6 pixels below the row's top, the labels begin 10, 19, 28 and 37 pixels below it,
// inside the row's 48.
constexpr int kTitleLabelLines = 4;

// The first row is taller, so later rows are offset by its height: row 0 starts at 40, row 1 at
// 88, row 2 at 112.
int rowTop(int row) {
    return chartTop() + (row == kTitleRow ? 0 : kTitleRowHeight + (row - 1) * kRowHeight);
}

int rowHeight(int row) {
    return row == kTitleRow ? kTitleRowHeight : kRowHeight;
}

// Adds the plain row height, which holds as long as the last row is not the titles' row. With 16
// rows this is 424 + 24 = 448.
int chartBottom() {
    return rowTop(kRowCount - 1) + kRowHeight;
}

// The 3 extra entries are the title, the wave marker and the endless stream. This count must match
// what drawLegend places, or the image is sized for the wrong number of lines.
int legendEntries() {
    return static_cast<int>(std::size(kEnemyGlyphs) + std::size(kItemGlyphs) + std::size(kEventNames)) + 3;
}

// Rounds up to whole lines: 45 entries in 4 columns need 12 lines, so 12 * 14 + 12 = 180 pixels.
int legendHeight() {
    return (legendEntries() + kLegendColumns - 1) / kLegendColumns * kLegendLineHeight + kMargin;
}

// Each byte from 128 up becomes its own '?', so a two-byte UTF-8 character shows as two. The loop
// variable is unsigned because std::toupper is undefined for negative values other than EOF.
std::string upper(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += static_cast<char>(c < 128 ? std::toupper(c) : '?');
    return out;
}

// Picks the look by spawn type, then by id after a range check. The reference points at a constant
// with static storage, so callers may keep it.
const Glyph& glyphOf(const ObjectSpawn& entry) {
    switch (entry.spawnType) {
    case SPAWN_ENEMY:
        return entry.enemyId >= 0 && entry.enemyId < static_cast<int>(std::size(kEnemyGlyphs))
                   ? kEnemyGlyphs[entry.enemyId]
                   : kUnknownGlyph;
    case SPAWN_ITEM:
        return entry.itemGroup >= 0 && entry.itemGroup < static_cast<int>(std::size(kItemGlyphs))
                   ? kItemGlyphs[entry.itemGroup]
                   : kUnknownGlyph;
    case SPAWN_TEXT:
        return kTextGlyph;
    case SPAWN_MANUAL:
        return kEventGlyph;
    }
    return kUnknownGlyph;
}

// Titles and events have rows of their own whatever their spawn position. A position outside the
// table falls back to the POS_TOP_CENTER row instead of landing off the chart.
int rowOf(const ObjectSpawn& entry) {
    if (entry.spawnType == SPAWN_TEXT) return kTitleRow;
    if (entry.spawnType == SPAWN_MANUAL) return kEventRow;
    int spawnRow = kFirstSpawnRow + entry.spawnId;
    return spawnRow >= kFirstSpawnRow && spawnRow < kRowCount ? spawnRow : kFirstSpawnRow + POS_TOP_CENTER;
}

// The colour is passed apart from the glyph so that unscheduled entries keep their shape but turn
// grey. Image rows grow downwards, so y - s is the upper edge.
void drawGlyph(Image& image, const Glyph& glyph, Rgba colour, float x, float y) {
    float s = glyph.size;
    switch (glyph.shape) {
    case Shape::Circle:
        image.fillCircle(x, y, s, colour);
        break;
    case Shape::Square:
        // The added 1 counts the centre pixel: size 4 gives a box 9 pixels wide, from x - 4 to x +
        // 4.
        image.fillRect(static_cast<int>(std::lround(x - s)), static_cast<int>(std::lround(y - s)),
                       static_cast<int>(2 * s) + 1, static_cast<int>(2 * s) + 1, colour);
        break;
    case Shape::TriangleUp: {
        const Point points[] = {{x, y - s - 1}, {x + s + 1, y + s}, {x - s - 1, y + s}};
        image.fillPolygon(points, colour);
        break;
    }
    case Shape::TriangleDown: {
        const Point points[] = {{x - s - 1, y - s}, {x + s + 1, y - s}, {x, y + s + 1}};
        image.fillPolygon(points, colour);
        break;
    }
    case Shape::Diamond: {
        const Point points[] = {{x, y - s - 1}, {x + s + 1, y}, {x, y + s + 1}, {x - s - 1, y}};
        image.fillPolygon(points, colour);
        break;
    }
    case Shape::Ring:
        image.ring(x, y, s, s - 2, colour);
        break;
    case Shape::Bar:
        image.fillRect(static_cast<int>(std::lround(x - 1)), static_cast<int>(std::lround(y - s)), 3,
                       static_cast<int>(2 * s) + 1, colour);
        break;
    case Shape::Cross:
        image.thickLine(x - s, y - s, x + s, y + s, 0.8f, colour);
        image.thickLine(x - s, y + s, x + s, y - s, 0.8f, colour);
        break;
    }
}

} // namespace

// The timeline is held by reference and must stay alive while the picture is being drawn.
TimelinePicture::TimelinePicture(const PlanetTimeline& timeline, const std::string& title)
    : timeline_(timeline) {
    // At least one second is assumed, so an empty list still gets an axis, and 2 s of room are
    // left behind the last mark.
    float seconds = std::max(timeline.duration(), 1.0f) + 2.0f;
    // Up to 450 s fit at the full 8 pixels per second; 900 s are squeezed to 3600 / 900 = 4.
    pixelsPerSecond_ = std::min(kPixelsPerSecond, static_cast<float>(kMaxChartWidth) / seconds);
    chartWidth_ = static_cast<int>(std::ceil(seconds * pixelsPerSecond_));
    // A short stage must still leave room for the four legend columns, so the image is at least 24
    // + 920 = 944 pixels wide.
    int width = std::max(kMargin + kLabelWidth + chartWidth_ + kMargin,
                         kMargin * 2 + kLegendColumns * kLegendColumnWidth);
    int height = chartBottom() + kAxisHeight + legendHeight();
    image_ = Image(width, height, kBackground);
    // The frame comes first because its filled row shading would cover anything drawn earlier.
    drawFrame(title);
    drawAxis();
    drawWaves();
    for (const TimelineMark& mark : timeline.marks()) drawMark(mark);
    drawLegend();
}

// Second 0 lies right of the margin and the row labels, at column 122; at 8 pixels per second, 10
// s falls on column 202.
int TimelinePicture::xOf(float seconds) const {
    return kMargin + kLabelWidth + static_cast<int>(std::lround(seconds * pixelsPerSecond_));
}

int TimelinePicture::yOf(const TimelineMark& mark) const {
    // Entries sharing a row are spread over three lanes so identical streams stay visible.
    int lane =
        mark.spawn.spawnType == SPAWN_ENEMY || mark.spawn.spawnType == SPAWN_ITEM ? mark.entry % 3 - 1 : 0;
    int row = rowOf(mark.spawn);
    if (row == kTitleRow) return rowTop(row) + 6;
    // Lanes -1, 0 and 1 put the centre 5, 12 or 19 pixels below the row's top. Entries 0, 1 and 2
    // take them in turn; entry 3 starts over.
    return rowTop(row) + kRowHeight / 2 + lane * 7;
}

void TimelinePicture::drawFrame(const std::string& title) {
    PixelFont::draw(image_, upper(title), kMargin, kMargin, 2, kInk);
    for (int row = 0; row < kRowCount; ++row) {
        int top = rowTop(row);
        if (row % 2 == 1) image_.fillRect(0, top, image_.width(), rowHeight(row), kRowShade);
        // Centres the label by the plain row height, so in the taller titles' row it stays near
        // the top.
        PixelFont::draw(image_, kRowNames[row], kMargin, top + (kRowHeight - 7) / 2, 1, kDimInk);
    }
}

void TimelinePicture::drawAxis() {
    int y = chartBottom();
    image_.line(xOf(0), y, xOf(0) + chartWidth_, y, kDimInk);
    // Widens the ticks as the scale shrinks: 8 pixels per second gives a tick every 10 s, 80
    // pixels apart, and a label on every third one, at 0, 30 and 60 s.
    int step = pixelsPerSecond_ >= 4.0f ? 10 : pixelsPerSecond_ >= 1.0f ? 60 : 300;
    for (int t = 0; xOf(static_cast<float>(t)) <= xOf(0) + chartWidth_; t += step) {
        int x = xOf(static_cast<float>(t));
        image_.line(x, y, x, y + 4, kDimInk);
        if (t % (step * 3) == 0)
            PixelFont::drawCentred(image_, std::to_string(t) + "S", x, y + 7, 1, kDimInk);
    }
}

void TimelinePicture::drawWaves() {
    const std::vector<float>& starts = timeline_.waveStarts();
    // The last start is the end of the last wave, so it gets no label: starts 0, 10, 30 yield W1
    // and W2. The dotted lines between waves come from drawMark.
    for (int wave = 0; wave + 1 < static_cast<int>(starts.size()); ++wave) {
        int x = xOf(starts[wave]);
        PixelFont::draw(image_, "W" + std::to_string(wave + 1), x + 3, chartTop() - 10, 1, kWaveLine);
    }
}

void TimelinePicture::drawMark(const TimelineMark& mark) {
    // Recorded before the early returns below, so wave markers and streams are listed too.
    drawn_.push_back(mark.entry);
    const ObjectSpawn& entry = mark.spawn;
    int x = xOf(mark.start);
    int y = yOf(mark);
    if (entry.isWaveMarker()) {
        // Every second pixel is set, giving a dotted line through all rows that begins above the
        // chart, beside the wave labels.
        for (int py = chartTop() - 12; py < chartBottom(); py += 2) image_.set(x, py, kWaveLine);
        return;
    }
    Rgba colour = mark.scheduled ? glyphOf(entry).colour : kUnscheduled;
    if (entry.spawnType == SPAWN_ENEMY || entry.spawnType == SPAWN_ITEM) {
        drawStream(mark, y);
        return;
    }
    drawGlyph(image_, glyphOf(entry), colour, static_cast<float>(x), static_cast<float>(y));
    // Labels of neighbouring titles take turns on four lines below their glyph, those of events
    // above and below it.
    int labelY = entry.spawnType == SPAWN_TEXT ? y + 4 + (titleCount_++ % kTitleLabelLines) * 9
                                               : (mark.entry % 2 == 0 ? y - 11 : y + 5);
    // Events carry their number instead of a name; the legend lists the name under the same
    // number.
    std::string label = entry.spawnType == SPAWN_TEXT ? upper(entry.text) : std::to_string(entry.callbackId);
    PixelFont::draw(image_, label, x + 4, labelY, 1, colour);
}

// Draws the trail first and the glyphs over it, so the spawns stand out from the line that joins
// them.
void TimelinePicture::drawStream(const TimelineMark& mark, int y) {
    const ObjectSpawn& entry = mark.spawn;
    const Glyph& glyph = glyphOf(entry);
    Rgba colour = mark.scheduled ? glyph.colour : kUnscheduled;
    int x0 = xOf(mark.start);
    int x1 = xOf(mark.last);
    // Single spawns start and end in the same column and get no trail. A finite stream's trail is
    // solid, an endless one's is dashed, 2 pixels on and 2 off.
    if (x1 > x0) {
        Rgba trail = assetgen::withAlpha(colour, 110);
        for (int x = x0; x <= x1; ++x)
            if (mark.spawns >= 0 || (x - x0) % 4 < 2) image_.blend(x, y, trail);
    }
    if (mark.spawns == 0) {
        // A window shorter than its interval spawns nothing: a hollow box marks the entry.
        image_.strokeRect(x0 - 3, y - 3, 7, 7, colour);
        return;
    }
    // Starting one gap to the left lets the first spawn pass the distance check below.
    int drawnX = x0 - kMinGlyphGap;
    // An endless entry carries -1 instead of a count, so the number that fits its window bounds
    // the loop, and the check against mark.last cuts it off at the next wave.
    int count = mark.spawns < 0 ? ObjectSpawn::spawnCount(entry.window, entry.interval) : mark.spawns;
    for (int k = 0; k < count; ++k) {
        float t = mark.start + static_cast<float>(k) * entry.interval;
        if (t > mark.last) break;
        int x = xOf(t);
        // Skips glyphs that would crowd the last one drawn. At 8 pixels per second, spawns 0.25 s
        // apart lie 2 pixels apart, so every second one is drawn, 4 pixels from the one before.
        if (x - drawnX < kMinGlyphGap) continue;
        drawGlyph(image_, glyph, colour, static_cast<float>(x), static_cast<float>(y));
        drawnX = x;
    }
    if (mark.spawns < 0) drawEndlessArrow(x1, y, colour);
}

void TimelinePicture::drawEndlessArrow(int x, int y, Rgba colour) {
    const Point points[] = {{static_cast<float>(x + 1), static_cast<float>(y - 4)},
                            {static_cast<float>(x + 6), static_cast<float>(y)},
                            {static_cast<float>(x + 1), static_cast<float>(y + 4)}};
    image_.fillPolygon(points, colour);
}

void TimelinePicture::drawLegend() {
    int top = chartBottom() + kAxisHeight;
    int index = 0;
    // Fills the legend line by line, left to right. The index is shared by reference across all
    // calls, so the order of the calls below sets the order in the picture.
    auto place = [&](const Glyph& glyph, const std::string& text) {
        int column = index % kLegendColumns;
        int row = index / kLegendColumns;
        int x = kMargin + column * kLegendColumnWidth;
        int y = top + row * kLegendLineHeight;
        drawGlyph(image_, glyph, glyph.colour, static_cast<float>(x + 6), static_cast<float>(y + 4));
        PixelFont::draw(image_, text, x + 16, y + 1, 1, kInk);
        ++index;
    };
    for (const Glyph& glyph : kEnemyGlyphs) place(glyph, glyph.name);
    for (const Glyph& glyph : kItemGlyphs) place(glyph, glyph.name);
    place(kTextGlyph, "TITLE");
    for (int id = 0; id < static_cast<int>(std::size(kEventNames)); ++id)
        place(kEventGlyph, std::to_string(id) + " " + kEventNames[id]);
    const Glyph marker{.name = "WAVE", .shape = Shape::Bar, .colour = kWaveLine, .size = 4};
    place(marker, "WAVE MARKER");
    // The endless stream has no glyph, so its sample is drawn by hand in the next free cell, with
    // the same dashes and arrow as in drawStream. The index is not advanced here, so further place
    // calls belong before this point.
    int x = kMargin + (index % kLegendColumns) * kLegendColumnWidth;
    int y = top + (index / kLegendColumns) * kLegendLineHeight + 4;
    for (int px = x; px < x + 10; ++px)
        if ((px - x) % 4 < 2) image_.set(px, y, kInk);
    drawEndlessArrow(x + 9, y, kInk);
    PixelFont::draw(image_, "ENDLESS STREAM UNTIL THE NEXT WAVE", x + 22, y - 3, 1, kInk);
}

} // namespace planetview
