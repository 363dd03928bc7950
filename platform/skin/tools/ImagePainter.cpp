/*
 * Paints the skin's images in code from a table of specifications and a palette of named colours.
 * paintImage makes one transparent strip per specification and picks a route for each frame: a
 * decorated glyph on a tile or badge, a drawing at the image's own size, or a glyph from a 16 x 16
 * design grid scaled to fit. The routes share one QPainter, which is saved before a frame and
 * restored after it, so the helpers change pen, brush and transform without undoing them.
 * PageSketch serves the own-size route and lays out small pictures of whole pages from panels.
 * Colours are looked up by key at the moment of drawing, so the same table serves different
 * palettes.
 */
#include "ImagePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace SkinGen {

namespace {
// Shared by the blank-page tile and the three template pictures, so all four come out the same
// size. PageSketch places panels by fractions of this size, but its strip, captions, gaps and text
// bars are fixed pixels; a much smaller page would leave little room for content.
const int kPageWidth = 396;
const int kPageHeight = 200;
// Side of the glyph on a 30 px tile and a 32 px badge.
const double kTileGlyph = 18;
const double kBadgeGlyph = 20;
} // namespace

// Each row gives key, width and height of one frame in pixels, number of frames, glyph and state;
// a decoration and a tint key may follow. Keys are case-sensitive here: "Close" is a single 16 x
// 16 image, while "close" is a strip of three frames with a different glyph, so a change of case
// picks another image.
const QVector<ImageSpec> &imageTable()
{
    // Built once on the first call and kept for the whole run, which is why the function can
    // return a reference. The key strings are what the skin looks images up by, so renaming one
    // here changes the name under which the picture can be found.
    static const QVector<ImageSpec> table = {
        // Window and caption buttons.
        {"logo", 16, 16, 1, Glyph::Logo, Normal},
        {"AppLogo", 30, 30, 1, Glyph::AppLogo, Normal},
        {"Clock", 16, 16, 1, Glyph::Clock, Normal},
        {"Button/Min", 14, 14, 1, Glyph::Minimize, Normal},
        {"Button/Max", 14, 14, 1, Glyph::Maximize, Normal},
        {"Button/Window", 14, 14, 1, Glyph::Restore, Normal},
        {"Button/Close", 15, 15, 1, Glyph::CloseX, Normal},
        {"CloseBtn", 16, 16, 1, Glyph::CloseX, Normal},
        {"Close", 16, 16, 1, Glyph::CloseX, Normal},
        {"CloseSelect", 16, 16, 1, Glyph::CloseX, Pressed},
        // Notices.
        {"HqConnect", 40, 40, 1, Glyph::HqConnect, Normal},
        {"HqDisconnect", 40, 40, 1, Glyph::HqDisconnect, Normal},
        {"GreenCheck", 16, 16, 1, Glyph::Check, Normal},
        {"RedCross", 16, 16, 1, Glyph::Cross, Normal},
        // Tree.
        {"TreeExpand", 12, 12, 1, Glyph::TreeCollapsed, Normal},
        {"TreeUnExpand", 12, 12, 1, Glyph::TreeExpanded, Normal},
        {"Unchecked", 14, 14, 1, Glyph::BoxUnchecked, Normal},
        {"PartiallyChecked", 14, 14, 1, Glyph::BoxPartial, Normal},
        {"Checked", 14, 14, 1, Glyph::BoxChecked, Normal},
        // Main frame.
        {"Button/DownArrow", 7, 5, 1, Glyph::DownArrow, Normal},
        {"Button/Setting", 14, 14, 1, Glyph::Gear, Normal},
        {"Button/Help", 14, 14, 1, Glyph::Help, Normal},
        {"Button/userIco", 20, 20, 1, Glyph::User, Normal},
        {"Connect", 16, 16, 1, Glyph::ConnectOk, Normal},
        {"connect_error", 16, 16, 1, Glyph::ConnectError, Normal},
        {"disconnect", 16, 16, 1, Glyph::Disconnected, Normal},
        {"message", 15, 15, 1, Glyph::Message, Normal},
        {"stockYj", 12, 16, 1, Glyph::Bell, Normal},
        {"MenuSetting", 16, 16, 1, Glyph::Gear, Normal},
        {"subMenuBarBg", 64, 32, 1, Glyph::BarBackground, Normal},
        {"itemBg", 64, 24, 1, Glyph::ItemBackground, Normal},
        // Panels.
        {"panel/PanelHelp", 14, 14, 1, Glyph::Help, Normal},
        {"Refresh", 14, 14, 1, Glyph::Refresh, Normal},
        {"RefreshSel", 14, 14, 1, Glyph::Refresh, Pressed},
        {"panel/PanelSetting", 14, 14, 1, Glyph::Gear, Normal},
        {"panel/PanelClose", 14, 14, 1, Glyph::CloseX, Normal},
        {"panel/PanelGroup", 14, 14, 1, Glyph::Group, Normal},
        // Pages and tiles.
        {"panel/PanelSaveNormal", 13, 13, 1, Glyph::Save, Normal},
        {"panel/PanelSaveSelect", 13, 13, 1, Glyph::Save, Pressed},
        {"panel/PanelToolboxNormal", 13, 13, 1, Glyph::Toolbox, Normal},
        {"panel/PanelToolboxSelect", 13, 13, 1, Glyph::Toolbox, Pressed},
        {"panel/PanelNewNormal", 13, 13, 1, Glyph::Plus, Normal},
        {"panel/PanelNewSelect", 13, 13, 1, Glyph::Plus, Pressed},
        {"panel/Menu", 13, 13, 1, Glyph::Menu, Normal},
        // The gallery's blank-page tile, beside the template pictures at their size.
        {"panel/EmptyView", kPageWidth, kPageHeight, 1, Glyph::EmptyView, Normal},
        {"TemplateDelete", 16, 16, 1, Glyph::Trash, Normal},
        {"TemplateExport", 16, 16, 1, Glyph::Export, Normal},
        {"TemplateEdit", 16, 16, 1, Glyph::Pencil, Normal},
        // Login and account.
        {"login/Close", 16, 16, 1, Glyph::CloseX, Normal},
        {"login/LoginButton", 240, 36, 1, Glyph::LoginButton, Normal},
        {"login/off", 24, 24, 1, Glyph::Power, Normal},
        {"login/wechat", 24, 24, 1, Glyph::Chat, Normal},
        {"login/qq", 24, 24, 1, Glyph::Penguin, Normal},
        {"login/microblog", 24, 24, 1, Glyph::Bird, Normal},
        {"login/change", 24, 24, 1, Glyph::Swap, Normal},
        {"setting", 16, 16, 3, Glyph::Gear, Normal},
        {"close", 16, 16, 3, Glyph::CloseRound, Normal},
        {"pw", 18, 11, 1, Glyph::Eye, Normal},
        {"pwClick", 18, 11, 1, Glyph::EyeOpen, Normal},
        // Notice settings and toolbox.
        {"ModifyParam", 16, 16, 1, Glyph::Pencil, Normal},
        {"Activate", 33, 15, 1, Glyph::SwitchOn, Normal},
        {"InActivate", 33, 15, 1, Glyph::SwitchOff, Normal},
        {"Del", 16, 16, 1, Glyph::Trash, Normal},
        {"toolButton/ToolBoxIcon", 16, 16, 1, Glyph::Toolbox, Pressed},
        {"Search", 16, 16, 1, Glyph::Search, Normal},
        // Navigation bar of the sample menu: normal, hover and selected images per entry.
        {"nav/Quote", 20, 20, 1, Glyph::LineChart, Normal},
        {"nav/QuoteHover", 20, 20, 1, Glyph::LineChart, Hover},
        {"nav/QuoteSelect", 20, 20, 1, Glyph::LineChart, Pressed},
        {"nav/Custom", 20, 20, 1, Glyph::Layout, Normal},
        {"nav/CustomHover", 20, 20, 1, Glyph::Layout, Hover},
        {"nav/CustomSelect", 20, 20, 1, Glyph::Layout, Pressed},
        {"nav/Info", 20, 20, 1, Glyph::Document, Normal},
        {"nav/InfoHover", 20, 20, 1, Glyph::Document, Hover},
        {"nav/InfoSelect", 20, 20, 1, Glyph::Document, Pressed},
        {"nav/Trade", 20, 20, 1, Glyph::Swap, Normal},
        {"nav/TradeHover", 20, 20, 1, Glyph::Swap, Hover},
        {"nav/TradeSelect", 20, 20, 1, Glyph::Swap, Pressed},
        {"nav/Tools", 20, 20, 1, Glyph::Toolbox, Normal},
        {"nav/ToolsHover", 20, 20, 1, Glyph::Toolbox, Hover},
        {"nav/ToolsSelect", 20, 20, 1, Glyph::Toolbox, Pressed},
        {"nav/Help", 20, 20, 1, Glyph::Help, Normal},
        {"nav/HelpHover", 20, 20, 1, Glyph::Help, Hover},
        {"nav/HelpSelect", 20, 20, 1, Glyph::Help, Pressed},
        // Menu entry icons of the sample menu.
        {"menu/Account", 16, 16, 1, Glyph::User, Normal},
        {"menu/Chart", 16, 16, 1, Glyph::LineChart, Normal},
        {"menu/Formula", 16, 16, 1, Glyph::Formula, Normal},
        {"menu/Help", 16, 16, 1, Glyph::Help, Normal},
        {"menu/Index", 16, 16, 1, Glyph::LineChart, Normal},
        {"menu/Info", 16, 16, 1, Glyph::Document, Normal},
        {"menu/KLine", 16, 16, 1, Glyph::Candles, Normal},
        {"menu/List", 16, 16, 1, Glyph::ListLines, Normal},
        {"menu/Multi", 16, 16, 1, Glyph::Windows, Normal},
        {"menu/Notice", 16, 16, 1, Glyph::Bell, Normal},
        {"menu/PriceTable", 16, 16, 1, Glyph::Table, Normal},
        {"menu/Quote", 16, 16, 1, Glyph::LineChart, Normal},
        {"menu/Ticks", 16, 16, 1, Glyph::ListLines, Normal},
        {"menu/Trade", 16, 16, 1, Glyph::Swap, Normal},
        {"menu/Trend", 16, 16, 1, Glyph::LineChart, Normal},
        // Panel toolbox tiles (shown unscaled at 30 x 30).
        {"panel/Trend", 30, 30, 1, Glyph::LineChart, Pressed, Decor::Tile},
        {"panel/KLine", 30, 30, 1, Glyph::Candles, Pressed, Decor::Tile},
        {"panel/ChartTabs", 30, 30, 1, Glyph::Layout, Pressed, Decor::Tile},
        {"panel/Quote", 30, 30, 1, Glyph::ListLines, Pressed, Decor::Tile},
        {"panel/OrderBook", 30, 30, 1, Glyph::Table, Pressed, Decor::Tile},
        {"panel/Ticks", 30, 30, 1, Glyph::ListLines, Pressed, Decor::Tile},
        {"panel/PriceTable", 30, 30, 1, Glyph::Table, Pressed, Decor::Tile},
        {"panel/Profile", 30, 30, 1, Glyph::Document, Pressed, Decor::Tile},
        {"panel/FastOrder", 30, 30, 1, Glyph::Swap, Pressed, Decor::Tile, "UP"},
        {"panel/Positions", 30, 30, 1, Glyph::Table, Pressed, Decor::Tile, "UP"},
        {"panel/Asset", 30, 30, 1, Glyph::User, Pressed, Decor::Tile, "UP"},
        // Template gallery pictures: a sketch of the page, at about the size a gallery tile
        // gives its picture, so the unsmoothed scaling stays close to 1:1.
        {"panel/TradeTemplate", kPageWidth, kPageHeight, 1, Glyph::PageTrade, Normal},
        {"panel/WatchTemplate", kPageWidth, kPageHeight, 1, Glyph::PageWatch, Normal},
        {"panel/ResearchTemplate", kPageWidth, kPageHeight, 1, Glyph::PageResearch, Normal},
        // Tool buttons of floating panel dialogs.
        {"toolButton/Zxg", 16, 16, 1, Glyph::Star, Normal},
        {"toolButton/Trend", 16, 16, 1, Glyph::LineChart, Normal},
        {"toolButton/FastOrder", 16, 16, 1, Glyph::Swap, Normal},
        // Palette buttons.
        {"toolbox/FastOrder", 32, 32, 1, Glyph::Swap, Normal, Decor::Badge, "UP"},
        {"toolbox/Trend", 32, 32, 1, Glyph::LineChart, Pressed, Decor::Badge},
        {"toolbox/Setting", 32, 32, 1, Glyph::Gear, Normal, Decor::Badge, "ImageGlyph"},
        {"toolbox/Account", 32, 32, 1, Glyph::User, Normal, Decor::Badge, "ToolButtonAccount"},
    };
    return table;
}

namespace {

// A key missing from the palette yields magenta instead of an error, so the image is still painted
// and the gap stands out in the picture.
QColor pick(const Palette &palette, const char *key)
{
    return palette.value(QString::fromLatin1(key), QColor(Qt::magenta));
}

// Normal and any unlisted value end in the default branch. The state is a plain int because
// paintImage passes a frame number here for images with several frames.
QColor glyphColor(const Palette &p, int state)
{
    switch (state) {
    case Hover: return pick(p, "ImageGlyphHover");
    case Pressed: return pick(p, "ImageAccent");
    case Disabled: return pick(p, "ImageDisabled");
    default: return pick(p, "ImageGlyph");
    }
}

QPen strokePen(const QColor &color, double width = 1.4)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Expects the 16 x 16 grid. The disc is filled without a pen, since an outline would widen it, and
// the white mark goes on top, so the order of the two steps matters. The mark stays white whatever
// the palette holds.
void filledCircleMark(QPainter &g, const QColor &fill, bool check)
{
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawEllipse(QRectF(1, 1, 14, 14));
    g.setPen(strokePen(Qt::white, 1.7));
    g.setBrush(Qt::NoBrush);
    if (check)
        g.drawPolyline(QPolygonF({{4.5, 8.2}, {7, 10.6}, {11.5, 5.6}}));
    else {
        g.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        g.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
}

// The font size of 9 is in grid units and grows with the painter: on a 24 px image the scale is
// 1.5 and the letter is drawn at 13.5 px. Qt substitutes another family when the named one is not
// installed, so the exact letter shape depends on the machine that runs this.
void letterCircle(QPainter &g, const QColor &fill, const QString &letter)
{
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
}

// Draws four bars standing on the line y = 14, with heights 4, 7, 10 and 13. Bars from index lit
// onward are faded to 30 percent, so lit = 2 leaves the two short ones solid and 4 fades none. The
// colour is copied for each bar, so the fading of one does not carry over to the next.
void signalBars(QPainter &g, const QColor &color, int lit)
{
    g.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const double h = 4 + i * 3;
        QColor c = color;
        if (i >= lit)
            c.setAlphaF(0.3);
        g.setBrush(c);
        g.drawRoundedRect(QRectF(1.5 + i * 3.5, 14 - h, 2.5, h), 0.8, 0.8);
    }
}

// Positions are given in sixteenths of the box width, in both directions, so the box is expected
// to be square. With the 16-unit box that drawGlyph passes, one unit u is exactly 1.
void drawCandles(QPainter &g, const QRectF &box, const Palette &p)
{
    g.setPen(Qt::NoPen);
    g.setBrush(pick(p, "ImageAccent"));
    g.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
    const double u = box.width() / 16.0;
    // The wick is a line and the body a rectangle 2.6 units wide centred on it, so x = 8 gives a
    // body from 6.7 to 9.3. The pen is switched off before the body, because an outline would make
    // it wider and taller than the given values.
    auto candle = [&](double x, double top, double bottom, double bodyTop, double bodyBottom, const QColor &c) {
        g.setPen(QPen(c, 1.0 * u));
        g.drawLine(QPointF(box.x() + x * u, box.y() + top * u), QPointF(box.x() + x * u, box.y() + bottom * u));
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawRect(QRectF(box.x() + (x - 1.3) * u, box.y() + bodyTop * u, 2.6 * u, (bodyBottom - bodyTop) * u));
    };
    candle(4.5, 5, 12, 7, 10.5, Qt::white);
    candle(8, 3, 11, 4.5, 8.5, Qt::white);
    candle(11.5, 5.5, 13, 7, 11, QColor(255, 255, 255, 170));
}

// Draws one 16 x 16 design-grid glyph; `g` is already scaled to the frame.
void drawGlyph(QPainter &g, Glyph glyph, int state, const Palette &p)
{
    // These defaults hold for the simple cases, which draw at once with a 1.4 outline and no fill;
    // the others set their own pen and brush first. Nothing is put back at the end, so the caller
    // has to restore the painter before it draws the next frame.
    const QColor fg = glyphColor(p, state);
    g.setPen(strokePen(fg));
    g.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Logo:
    case Glyph::AppLogo: drawCandles(g, QRectF(0, 0, 16, 16), p); break;
    case Glyph::Clock:
        g.setPen(strokePen(pick(p, "ImageAccent"), 1.5));
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        g.setPen(strokePen(fg, 1.4));
        g.drawPolyline(QPolygonF({{8, 4.5}, {8, 8}, {10.8, 9.6}}));
        break;
    case Glyph::Minimize: g.drawLine(QPointF(3, 8.5), QPointF(13, 8.5)); break;
    case Glyph::Maximize: g.drawRect(QRectF(3, 3, 10, 10)); break;
    case Glyph::Restore:
        g.drawRect(QRectF(3, 5.5, 7.5, 7.5));
        // The rear window is left open where the front one hides it: the line starts on the
        // front's top edge at (5.5, 5.5), runs round the outside and stops at (10.5, 10.5) on the
        // front's right edge, which is 3 + 7.5.
        g.drawPolyline(QPolygonF({{5.5, 5.5}, {5.5, 3}, {13, 3}, {13, 10.5}, {10.5, 10.5}}));
        break;
    case Glyph::CloseX:
        // Hover and Pressed look the same here, a slightly thicker cross in the danger colour.
        // That is how "CloseSelect", a single frame stored with the Pressed state, differs from
        // "Close".
        if (state == Hover || state == Pressed)
            g.setPen(strokePen(pick(p, "ImageDanger"), 1.6));
        g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Glyph::CloseRound:
        // Outside the Normal state a filled disc goes under the cross and the pen turns white;
        // otherwise the cross keeps the default pen set before the switch. Pressed takes a darker
        // shade of the same danger colour, so no extra palette key is needed.
        if (state != Normal) {
            g.setPen(Qt::NoPen);
            g.setBrush(state == Pressed ? pick(p, "ImageDanger").darker(120) : pick(p, "ImageDanger"));
            g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            g.setPen(strokePen(Qt::white, 1.5));
        }
        g.drawLine(QPointF(5, 5), QPointF(11, 11));
        g.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Glyph::Check: filledCircleMark(g, pick(p, "ImageOk"), true); break;
    case Glyph::Cross: filledCircleMark(g, pick(p, "ImageDanger"), false); break;
    case Glyph::ConnectOk: signalBars(g, pick(p, "ImageOk"), 4); break;
    case Glyph::ConnectError: signalBars(g, pick(p, "ImageWarn"), 2); break;
    case Glyph::Disconnected:
        // All four bars count as lit so that none is faded further; the disabled colour already
        // makes them look inactive. The slash has to come last to lie over them.
        signalBars(g, pick(p, "ImageDisabled"), 4);
        g.setPen(strokePen(pick(p, "ImageDanger"), 1.6));
        g.drawLine(QPointF(2, 2.5), QPointF(14, 14));
        break;
    case Glyph::HqConnect:
    case Glyph::HqDisconnect: {
        // Both notices share the tinted disc and the ring and differ in colour and mark. The tint
        // is a copy of the colour, so lowering its alpha to 18 percent leaves the ring and the
        // mark opaque.
        const bool ok = glyph == Glyph::HqConnect;
        QColor c = pick(p, ok ? "ImageOk" : "ImageDanger");
        QColor tint = c;
        tint.setAlphaF(0.18);
        g.setPen(Qt::NoPen);
        g.setBrush(tint);
        g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        g.setPen(strokePen(c, 1.1));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(2, 2, 12, 12));
        g.setPen(strokePen(c, 1.3));
        if (ok)
            g.drawPolyline(QPolygonF({{5, 8.2}, {7.2, 10.4}, {11.2, 5.8}}));
        else {
            g.drawLine(QPointF(5.8, 5.8), QPointF(10.2, 10.2));
            g.drawLine(QPointF(10.2, 5.8), QPointF(5.8, 10.2));
        }
        break;
    }
    // A triangle pointing right. In the table the key "TreeExpand" uses this collapsed shape and
    // "TreeUnExpand" the expanded one, so the keys read the other way round from the glyph names.
    case Glyph::TreeCollapsed:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawPolygon(QPolygonF({{5.5, 3.5}, {11.5, 8}, {5.5, 12.5}}));
        break;
    case Glyph::TreeExpanded:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawPolygon(QPolygonF({{3.5, 5.5}, {12.5, 5.5}, {8, 11.5}}));
        break;
    case Glyph::BoxUnchecked:
        g.setPen(strokePen(fg, 1.2));
        g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        break;
    case Glyph::BoxPartial:
        g.setPen(strokePen(pick(p, "ImageAccent"), 1.2));
        g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        g.setPen(Qt::NoPen);
        g.setBrush(pick(p, "ImageAccent"));
        g.drawRoundedRect(QRectF(4.5, 4.5, 7, 7), 1, 1);
        break;
    case Glyph::BoxChecked:
        g.setPen(Qt::NoPen);
        g.setBrush(pick(p, "ImageAccent"));
        g.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
        g.setPen(strokePen(Qt::white, 1.8));
        g.drawPolyline(QPolygonF({{4.2, 8.2}, {7, 11}, {12, 5.2}}));
        break;
    case Glyph::DownArrow:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawPolygon(QPolygonF({{0, 0}, {16, 0}, {8, 16}}));
        break;
    case Glyph::Gear: {
        // Eight separate radial strokes, 45 degrees apart, run from radius 4.8 to 6.8. With a pen
        // of 2.2 the round caps add 1.1, so the teeth reach radius 7.9 and just stay inside the
        // grid, whose edge is 8 from the centre. A longer tooth or a wider pen would be cut off.
        QPainterPath teeth;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            teeth.moveTo(8 + 4.8 * qCos(a), 8 + 4.8 * qSin(a));
            teeth.lineTo(8 + 6.8 * qCos(a), 8 + 6.8 * qSin(a));
        }
        g.setPen(strokePen(fg, 2.2));
        g.drawPath(teeth);
        g.setPen(strokePen(fg, 1.5));
        g.drawEllipse(QPointF(8, 8), 4.6, 4.6);
        g.drawEllipse(QPointF(8, 8), 1.6, 1.6);
        break;
    }
    case Glyph::Help: {
        g.setPen(strokePen(fg, 1.3));
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // The hook of the question mark is two joined curves: the first arches from left to right,
        // the second bends back to the middle and ends at (8, 10). It is stroked with no brush
        // set, as a fill would close the hook into a blob; the brush is switched on afterwards for
        // the dot.
        QPainterPath q;
        q.moveTo(5.8, 6.3);
        q.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.3);
        q.cubicTo(10.4, 8.1, 8, 8.1, 8, 10);
        g.drawPath(q);
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawEllipse(QPointF(8, 12.2), 0.95, 0.95);
        break;
    }
    case Glyph::User: {
        // Uses the accent colour in every state, so hover and pressed frames of this glyph look
        // like the normal one. On tiles and badges the accent entry is replaced beforehand, which
        // is how the figure takes the tint on a tile and white on a badge.
        const QColor c = pick(p, "ImageAccent");
        g.setPen(Qt::NoPen);
        QColor back = c;
        back.setAlphaF(0.22);
        g.setBrush(back);
        g.drawEllipse(QRectF(0, 0, 16, 16));
        g.setBrush(c);
        g.drawEllipse(QPointF(8, 6.3), 2.8, 2.8);
        QPainterPath body;
        body.moveTo(3.2, 13.8);
        body.cubicTo(3.8, 9.8, 12.2, 9.8, 12.8, 13.8);
        body.closeSubpath();
        g.drawPath(body);
        break;
    }
    case Glyph::Message:
        g.setPen(strokePen(fg, 1.3));
        g.drawRoundedRect(QRectF(1.5, 3.5, 13, 9.5), 1.5, 1.5);
        g.drawPolyline(QPolygonF({{2.5, 4.8}, {8, 9}, {13.5, 4.8}}));
        break;
    case Glyph::Bell: {
        QPainterPath bell;
        bell.moveTo(3.5, 12);
        bell.lineTo(3.5, 7.5);
        bell.cubicTo(3.5, 2.5, 12.5, 2.5, 12.5, 7.5);
        bell.lineTo(12.5, 12);
        bell.closeSubpath();
        g.setPen(strokePen(pick(p, "ImageWarn"), 1.3));
        g.drawPath(bell);
        g.drawLine(QPointF(2, 12), QPointF(14, 12));
        g.drawLine(QPointF(8, 1.5), QPointF(8, 2.8));
        // Qt measures arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 180 and running 180 further gives the lower half of the oval, which hangs
        // below the rim line at y = 12.
        g.drawArc(QRectF(6.3, 12, 3.4, 3), 180 * 16, 180 * 16);
        break;
    }
    case Glyph::Menu:
        for (double y : {4.0, 8.0, 12.0})
            g.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case Glyph::Refresh: {
        g.setPen(strokePen(fg, 1.4));
        // The arc starts at 60 degrees and runs 280 counterclockwise to 340, leaving an 80 degree
        // gap at the right. Its start lies near (10.75, 3.24), which is where the filled arrow
        // head is placed; changing the start angle means moving the triangle too.
        g.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawPolygon(QPolygonF({{9.2, 0.9}, {13.4, 3.2}, {9.6, 5.9}}));
        break;
    }
    case Glyph::Group:
        g.setPen(strokePen(fg, 1.4));
        g.drawRoundedRect(QRectF(1.5, 5.5, 7, 5), 2.5, 2.5);
        g.drawRoundedRect(QRectF(7.5, 5.5, 7, 5), 2.5, 2.5);
        break;
    case Glyph::Save:
        g.setPen(strokePen(fg, 1.3));
        g.drawPolygon(QPolygonF({{2, 2}, {11.5, 2}, {14, 4.5}, {14, 14}, {2, 14}}));
        g.drawRect(QRectF(5, 2, 5, 3.5));
        g.drawRect(QRectF(4.5, 9, 7, 5));
        break;
    case Glyph::Toolbox:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        for (double x : {2.0, 9.0})
            for (double y : {2.0, 9.0})
                g.drawRoundedRect(QRectF(x, y, 5, 5), 1.2, 1.2);
        break;
    case Glyph::Plus:
        g.setPen(strokePen(fg, 1.6));
        g.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        g.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case Glyph::Trash:
        g.setPen(strokePen(fg, 1.3));
        g.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
        g.drawPolyline(QPolygonF({{6, 4}, {6, 2}, {10, 2}, {10, 4}}));
        g.drawPolygon(QPolygonF({{3.8, 4}, {4.8, 14}, {11.2, 14}, {12.2, 4}}));
        g.drawLine(QPointF(6.8, 6.8), QPointF(6.8, 11.5));
        g.drawLine(QPointF(9.2, 6.8), QPointF(9.2, 11.5));
        break;
    case Glyph::Export:
        g.setPen(strokePen(fg, 1.3));
        g.drawPolyline(QPolygonF({{7, 3}, {2.5, 3}, {2.5, 13.5}, {13, 13.5}, {13, 9}}));
        g.drawLine(QPointF(7.5, 8.5), QPointF(13.5, 2.5));
        g.drawPolyline(QPolygonF({{9.5, 2.5}, {13.5, 2.5}, {13.5, 6.5}}));
        break;
    case Glyph::Pencil:
        g.setPen(strokePen(fg, 1.3));
        g.drawPolygon(QPolygonF({{3, 13}, {3.5, 10}, {11, 2.5}, {13.5, 5}, {6, 12.5}}));
        g.drawLine(QPointF(9.5, 4), QPointF(12, 6.5));
        break;
    case Glyph::Power:
        g.setPen(strokePen(fg, 1.5));
        // The negative span runs clockwise: from 60 degrees through the bottom to 60 - 300 = -240,
        // which is the same as 120. That leaves a 60 degree gap centred at the top, where the
        // upright stroke passes through.
        g.drawArc(QRectF(2.5, 3, 11, 11), 60 * 16, -300 * 16);
        g.drawLine(QPointF(8, 1.8), QPointF(8, 7.5));
        break;
    case Glyph::Chat:
        g.setPen(Qt::NoPen);
        g.setBrush(pick(p, "ImageOk"));
        g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(3, 4, 7, 5.5));
        g.drawEllipse(QRectF(7, 7, 6.5, 5));
        break;
    case Glyph::Penguin: letterCircle(g, pick(p, "ImageAccent"), QStringLiteral("Q")); break;
    case Glyph::Bird: letterCircle(g, pick(p, "ImageDanger"), QStringLiteral("W")); break;
    case Glyph::Swap:
        g.setPen(strokePen(fg, 1.4));
        g.drawLine(QPointF(2.5, 5.5), QPointF(13, 5.5));
        g.drawPolyline(QPolygonF({{10, 2.5}, {13, 5.5}, {10, 8.5}}));
        g.drawLine(QPointF(13.5, 10.5), QPointF(3, 10.5));
        g.drawPolyline(QPolygonF({{6, 7.5}, {3, 10.5}, {6, 13.5}}));
        break;
    case Glyph::Search:
        g.setPen(strokePen(fg, 1.5));
        g.drawEllipse(QRectF(2, 2, 8.5, 8.5));
        g.drawLine(QPointF(9.5, 9.5), QPointF(13.8, 13.8));
        break;
    case Glyph::LineChart:
        g.setPen(strokePen(fg, 1.3));
        g.drawPolyline(QPolygonF({{1.5, 2}, {1.5, 14.5}, {14.5, 14.5}}));
        // In the Normal state the curve is picked out in the accent colour against axes in the
        // glyph colour. In the other states axes and curve share one colour, so the whole icon
        // changes on hover or selection.
        g.setPen(strokePen(state == Normal ? pick(p, "ImageAccent") : fg, 1.5));
        g.drawPolyline(QPolygonF({{3.5, 11}, {6.5, 7.5}, {9, 9.5}, {13.5, 4}}));
        break;
    case Glyph::Candles:
        // The two candles take the rise and fall colours and ignore the state. Those keys are not
        // replaced for tiles either, so the tile version keeps both colours while its background
        // takes the tint.
        g.setPen(strokePen(pick(p, "UP"), 1.1));
        g.drawLine(QPointF(5, 2), QPointF(5, 13));
        g.setBrush(pick(p, "UP"));
        g.drawRect(QRectF(3.5, 4.5, 3, 6));
        g.setPen(strokePen(pick(p, "DOWN"), 1.1));
        g.drawLine(QPointF(11, 3.5), QPointF(11, 14.5));
        g.setBrush(pick(p, "DOWN"));
        g.drawRect(QRectF(9.5, 6, 3, 5.5));
        break;
    case Glyph::Document:
        g.setPen(strokePen(fg, 1.3));
        g.drawPolygon(QPolygonF({{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}}));
        for (double y : {6.5, 9.0, 11.5})
            g.drawLine(QPointF(5.5, y), QPointF(10.5, y));
        break;
    case Glyph::Table:
        g.setPen(strokePen(fg, 1.2));
        g.drawRect(QRectF(1.5, 2.5, 13, 11));
        g.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
        g.drawLine(QPointF(1.5, 9.75), QPointF(14.5, 9.75));
        g.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        break;
    case Glyph::ListLines:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        for (double y : {4.0, 8.0, 12.0})
            g.drawEllipse(QPointF(3, y), 1.1, 1.1);
        g.setPen(strokePen(fg, 1.3));
        for (double y : {4.0, 8.0, 12.0})
            g.drawLine(QPointF(6, y), QPointF(14, y));
        break;
    case Glyph::Formula: {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(11);
        font.setItalic(true);
        font.setBold(true);
        g.setFont(font);
        g.setPen(fg);
        g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("fx"));
        break;
    }
    case Glyph::Windows:
        g.setPen(strokePen(fg, 1.2));
        g.drawRect(QRectF(1.5, 1.5, 7, 6));
        g.drawRect(QRectF(7.5, 8.5, 7, 6));
        g.drawLine(QPointF(10.5, 2.5), QPointF(14.5, 2.5));
        g.drawLine(QPointF(1.5, 13.5), QPointF(5.5, 13.5));
        break;
    case Glyph::Star: {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between radius 6.9 and 2.9 and start straight
        // up: i = 0 gives (8, 1.7), and i = 1 about (9.7, 6.25). The centre sits at y = 8.6 and
        // not 8 because a five-pointed star reaches less far down than up; it ends near 14.2, so
        // it looks centred.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 2.9 : 6.9;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + r * qCos(a), 8.6 + r * qSin(a));
        }
        const QColor c = pick(p, "ZxgTxt");
        g.setPen(strokePen(c, 1.0));
        g.setBrush(c);
        g.drawPolygon(star);
        break;
    }
    case Glyph::Layout:
        g.setPen(strokePen(fg, 1.3));
        g.drawRoundedRect(QRectF(1.5, 2, 13, 12), 1.5, 1.5);
        g.drawLine(QPointF(6.5, 2), QPointF(6.5, 14));
        g.drawLine(QPointF(6.5, 8), QPointF(14.5, 8));
        break;
    // A glyph that has no design on this grid leaves the frame as it is.
    default: break;
    }
}

// Miniature of a page for the template gallery: captioned panels on the page background,
// each with a hint of its content. Positions are fractions of the page, snapped to pixels.
class PageSketch
{
public:
    // Paints the page background and the tab strip straight away, so creating the object already
    // draws and must come before any panel. The painter and the palette are kept as references and
    // have to outlive the sketch.
    PageSketch(QPainter &g, const Palette &p, const QSize &size)
        : m_g(g)
        , m_p(p)
        , m_size(size)
    {
        // Starting at half a pixel puts the 1 px border on pixel centres, so with antialiasing it
        // stays sharp instead of spreading over two rows. For a width of 396 the border runs from
        // 0.5 to 395.5.
        const QRectF page(0.5, 0.5, size.width() - 1, size.height() - 1);
        m_g.setPen(QPen(pick(p, "PopupBorder"), 1));
        m_g.setBrush(pick(p, "PanelBorder"));
        m_g.drawRoundedRect(page, 4, 4);
        // The main frame's tab strip along the top.
        const QRect bar(1, 1, size.width() - 2, kBar);
        m_g.setPen(Qt::NoPen);
        m_g.setBrush(pick(p, "MainFrameCaption"));
        m_g.drawRoundedRect(QRectF(bar), 3, 3);
        // Rounding the strip also rounded its lower corners. This plain fill over its last four
        // rows, 11 to 14, squares them off again, so just the top corners follow the page's
        // rounded border.
        m_g.fillRect(QRect(bar.left(), bar.bottom() - 3, bar.width(), 4), pick(p, "MainFrameCaption"));
        for (int i = 0; i < 3; ++i) {
            const QRect tab(8 + i * 42, 5, 34, 4);
            m_g.setBrush(i == 0 ? pick(p, "PanelTitle") : faded("PanelText", 0.5));
            m_g.drawRoundedRect(QRectF(tab), 2, 2);
            if (i == 0)
                m_g.fillRect(QRect(tab.left(), kBar - 1, tab.width(), 2), pick(p, "QTabBarSelectLine"));
        }
    }

    // A panel covering the given fractions of the area below the tab strip; returns its client.
    QRect panel(double x0, double y0, double x1, double y1)
    {
        // Neighbouring panels share a fraction, and each gives up part of the gap there: the left
        // or upper one 2 px, the other 1 px. On a 396 px page w is 390, so at 0.62 one panel ends
        // before x = 243 and the next starts at 246, exactly 3 px apart. A side at 0 or 1 keeps
        // the full outer gap instead, so pass exact values for the page edges.
        const int gap = 3;
        const int top = kBar + 1 + gap, w = m_size.width() - 2 * gap, h = m_size.height() - top - gap;
        const int left = gap + qRound(x0 * w) + (x0 > 0 ? gap / 2 : 0);
        const int right = gap + qRound(x1 * w) - (x1 < 1 ? (gap + 1) / 2 : 0);
        const int upper = top + qRound(y0 * h) + (y0 > 0 ? gap / 2 : 0);
        const int lower = top + qRound(y1 * h) - (y1 < 1 ? (gap + 1) / 2 : 0);
        // QRect built from two points includes both corners, while right and lower are the first
        // pixels outside the panel, hence the - 1.
        const QRect r(QPoint(left, upper), QPoint(right - 1, lower - 1));
        m_g.fillRect(r, pick(m_p, "PanelClient"));
        const QRect caption(r.left(), r.top(), r.width(), 11);
        m_g.fillRect(caption, pick(m_p, "PanelCaption"));
        m_g.setPen(Qt::NoPen);
        m_g.setBrush(faded("PanelTitle", 0.7));
        m_g.drawRoundedRect(QRectF(r.left() + 5, r.top() + 4, qMin(28, r.width() / 3), 3), 1.5, 1.5);
        // The client starts below the 11 px caption and is inset by 5 px on each side. The table
        // relies on that 5 to stretch its header back to the panel's edges, so the two must change
        // together.
        return r.adjusted(5, 11 + 5, -5, -5);
    }

    void lineChart(const QRect &r)
    {
        static const double values[] = {0.55, 0.5,  0.62, 0.58, 0.7,  0.66, 0.48, 0.52, 0.4,
                                        0.46, 0.35, 0.42, 0.3,  0.36, 0.25, 0.32, 0.22};
        // The values are heights as fractions from the top, so a smaller one lies higher. The 17
        // points are spread evenly, the first on the left edge and the last on the right edge.
        const int n = int(sizeof values / sizeof *values);
        gridLines(r, 3);
        QPolygonF line;
        for (int i = 0; i < n; ++i)
            line << QPointF(r.left() + r.width() * i / double(n - 1), r.top() + r.height() * values[i]);
        // The filled area is the same curve closed along the bottom. The + 1 is needed because
        // right() and bottom() of a QRect name the last pixel inside, not the edge. Fill, curve
        // and average line follow in that order, so the later ones lie on top.
        QPolygonF area = line;
        area << QPointF(r.right() + 1, r.bottom() + 1) << QPointF(r.left(), r.bottom() + 1);
        QLinearGradient fill(0, r.top(), 0, r.bottom());
        fill.setColorAt(0, faded("ImageAccent", 0.35));
        fill.setColorAt(1, faded("ImageAccent", 0.0));
        m_g.setPen(Qt::NoPen);
        m_g.setBrush(fill);
        m_g.drawPolygon(area);
        m_g.setPen(strokePen(pick(m_p, "ImageAccent"), 2));
        m_g.setBrush(Qt::NoBrush);
        m_g.drawPolyline(line);
        // The average line.
        m_g.setPen(strokePen(pick(m_p, "ImageWarn"), 1.2));
        // A fixed straight line from half height to 0.38; it is not computed from the values
        // above, so changing them does not move it.
        m_g.drawLine(QPointF(r.left(), r.top() + r.height() * 0.5), QPointF(r.right(), r.top() + r.height() * 0.38));
    }

    void candles(const QRect &r)
    {
        // Fractions of the price area from the top: a smaller fraction is a higher price.
        static const double opens[] = {0.62, 0.5, 0.58, 0.42, 0.52, 0.36, 0.46, 0.3, 0.4, 0.28, 0.38, 0.22, 0.3, 0.18};
        static const double closes[] = {0.5, 0.6, 0.42, 0.54, 0.36, 0.48, 0.3, 0.42, 0.26, 0.4, 0.24, 0.34, 0.16, 0.28};
        const int n = int(sizeof opens / sizeof *opens);
        // Prices take the upper three quarters less 3 px, and volumes the rest after a 4 px space.
        // With a client 99 px high, the price area gets 74 - 3 = 71 rows and the volume area 24,
        // ending on the client's last row.
        const QRect price(r.left(), r.top(), r.width(), r.height() * 3 / 4 - 3);
        const QRect volume(r.left(), price.bottom() + 5, r.width(), r.bottom() - price.bottom() - 4);
        gridLines(price, 3);
        // The step stays fractional and is rounded for each candle, so rounding errors do not add
        // up across the chart. A client 238 px wide gives a step of 17 and a body of 9 px, with 4
        // px on either side; bodies do not get narrower than 3 px.
        const double step = r.width() / double(n);
        const int body = qMax(3, int(step * 0.55));
        for (int i = 0; i < n; ++i) {
            const double open = opens[i], close = closes[i];
            const bool up = close < open; // smaller fraction = higher price
            const QColor c = pick(m_p, up ? "UP" : "DOWN");
            const int x = r.left() + qRound(step * i + (step - body) / 2);
            const int y0 = price.top() + qRound(price.height() * qMin(open, close));
            const int y1 = price.top() + qRound(price.height() * qMax(open, close));
            // The wick is one pixel wide and reaches about 4 px past the body at both ends. The
            // body is painted over it and is at least 2 px high, so a candle whose open and close
            // round to the same row stays visible.
            m_g.fillRect(QRect(x + body / 2, y0 - 4, 1, y1 - y0 + 9), c);
            m_g.fillRect(QRect(x, y0, body, qMax(2, y1 - y0)), c);
            // The remainder runs through 0, 2, 4, 1, 3 and repeats, giving bars of 0.35, 0.65,
            // 0.95, 0.5 and 0.8 of the height. It looks irregular but uses no random numbers, so
            // repeated runs draw the same picture.
            const int v = qRound(volume.height() * (0.35 + 0.6 * ((i * 7) % 5) / 4.0));
            m_g.fillRect(QRect(x, volume.bottom() + 1 - v, body, v), faded(up ? "UP" : "DOWN", 0.6));
        }
    }

    // Rows of a list: a name at the left, a figure at the right in the colour of its change.
    void rows(const QRect &r, int count, bool figures)
    {
        // The pitch is kept as a fraction and rounded for each row, so the rows fill the whole
        // height whatever the count. The - 1 below centres the 3 px bar on the middle of its row.
        const double pitch = r.height() / double(count);
        for (int i = 0; i < count; ++i) {
            const int y = r.top() + qRound(pitch * i + pitch / 2) - 1;
            m_g.setPen(Qt::NoPen);
            m_g.setBrush(faded("PanelText", 0.55));
            m_g.drawRoundedRect(QRectF(r.left(), y, r.width() * (0.2 + 0.05 * (i % 3)), 3), 1.5, 1.5);
            if (figures) {
                m_g.setBrush(faded("PanelText", 0.35));
                m_g.drawRoundedRect(QRectF(r.left() + r.width() * 0.42, y, r.width() * 0.16, 3), 1.5, 1.5);
            }
            const double w = r.width() * (0.14 + 0.04 * ((i * 5) % 3));
            // The pattern repeats after five rows: 0, 2 and 4 take the rise colour, 1 and 3 the
            // fall colour. The bar widths vary by a different remainder with a period of three, so
            // colour and length do not change in step.
            m_g.setBrush(pick(m_p, (i * 3) % 5 < 3 ? "UP" : "DOWN"));
            m_g.drawRoundedRect(QRectF(r.right() + 1 - w, y, w, 3), 1.5, 1.5);
        }
    }

    void table(const QRect &r, int count)
    {
        // Takes back the 5 px inset made by panel(), so the header spans the full panel width and
        // sits directly under the caption. It therefore expects the unmodified client rectangle as
        // its argument.
        const QRect header(r.left() - 5, r.top() - 5, r.width() + 10, 9);
        m_g.fillRect(header, pick(m_p, "PanelItemBg"));
        const QRect body(r.left(), header.bottom() + 4, r.width(), r.bottom() - header.bottom() - 3);
        for (int c = 0; c < 4; ++c) {
            m_g.setPen(Qt::NoPen);
            m_g.setBrush(faded("PanelText", 0.45));
            m_g.drawRoundedRect(QRectF(r.left() + r.width() * c / 4.0, header.top() + 3, r.width() / 8.0, 3), 1.5, 1.5);
        }
        const double pitch = body.height() / double(count);
        // Relies on the pen having been switched off by the header loop above; the cells are
        // filled shapes without outlines. The last of the four columns shows the change, with rows
        // 0, 3 and so on in the fall colour and the others in the rise colour.
        for (int i = 0; i < count; ++i) {
            const int y = body.top() + qRound(pitch * i + pitch / 2) - 1;
            for (int c = 0; c < 4; ++c) {
                const char *key = c == 3 ? ((i % 3) ? "UP" : "DOWN") : "PanelText";
                m_g.setBrush(c == 3 ? pick(m_p, key) : faded(key, c == 0 ? 0.6 : 0.35));
                m_g.drawRoundedRect(QRectF(r.left() + r.width() * c / 4.0, y, r.width() * (c == 0 ? 0.16 : 0.12), 3),
                                    1.5, 1.5);
            }
            // A separator follows each row but the last, so no line lies along the panel's lower
            // edge.
            if (i + 1 < count)
                m_g.fillRect(QRect(r.left(), body.top() + qRound(pitch * (i + 1)), r.width(), 1),
                             pick(m_p, "PanelBorder"));
        }
    }

    // Five asks over five bids, each with a volume bar.
    void orderBook(const QRect &r)
    {
        // Eleven equal slots: 0 to 4 for the asks, 5 for the dividing line and 6 to 10 for the
        // bids.
        const double pitch = r.height() / 11.0;
        for (int i = 0; i < 11; ++i) {
            const int y = r.top() + qRound(pitch * i + pitch / 2) - 1;
            if (i == 5) {
                m_g.fillRect(QRect(r.left(), y + 1, r.width(), 1), pick(m_p, "PanelBorder"));
                continue;
            }
            const bool ask = i < 5;
            // Gives widths between 15 and 39 percent of the panel in a fixed, mixed order; for i =
            // 1 the remainder is 2 and the bar takes 27 percent. The bar is drawn before the
            // figures and grows from the right edge, so the figures stay on top where they meet.
            const double w = r.width() * (0.15 + 0.12 * ((i * 7) % 5) / 2.0);
            m_g.fillRect(QRectF(r.right() + 1 - w, y - 1, w, 5), faded(ask ? "DOWN" : "UP", 0.25));
            m_g.setPen(Qt::NoPen);
            m_g.setBrush(faded("PanelText", 0.5));
            m_g.drawRoundedRect(QRectF(r.left(), y, r.width() * 0.16, 3), 1.5, 1.5);
            m_g.setBrush(pick(m_p, ask ? "DOWN" : "UP"));
            m_g.drawRoundedRect(QRectF(r.left() + r.width() * 0.3, y, r.width() * 0.2, 3), 1.5, 1.5);
        }
    }

    // Two fields and the buy and sell buttons.
    void orderForm(const QRect &r)
    {
        const int field = 12, gap = 6;
        for (int i = 0; i < 2; ++i) {
            const QRectF f(r.left() + 0.5, r.top() + i * (field + gap) + 0.5, r.width() - 1, field);
            m_g.setPen(QPen(pick(m_p, "PopupBorder"), 1));
            m_g.setBrush(pick(m_p, "PanelItemBg"));
            m_g.drawRoundedRect(f, 2, 2);
            m_g.setPen(Qt::NoPen);
            m_g.setBrush(faded("PanelText", 0.5));
            m_g.drawRoundedRect(QRectF(f.left() + 5, f.center().y() - 1.5, f.width() * 0.3, 3), 1.5, 1.5);
        }
        // The buttons start below both fields: 2 x (12 + 6) + 2 = 38 px under the top of the
        // client. Their height is 16 px or less if the panel ends sooner. They are drawn with the
        // pen still switched off from the loop above.
        const int top = r.top() + 2 * (field + gap) + 2;
        const int w = (r.width() - gap) / 2;
        const int h = qMin(16, r.bottom() - top);
        m_g.setBrush(pick(m_p, "UP"));
        m_g.drawRoundedRect(QRectF(r.left(), top, w, h), 2, 2);
        m_g.setBrush(pick(m_p, "DOWN"));
        m_g.drawRoundedRect(QRectF(r.left() + w + gap, top, w, h), 2, 2);
    }

    void document(const QRect &r)
    {
        m_g.setPen(Qt::NoPen);
        m_g.setBrush(faded("PanelTitle", 0.8));
        m_g.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * 0.45, 4), 2, 2);
        // One text line per 9 px after the heading, and at least one even in a very low panel. A
        // client 67 px high holds (67 - 10) / 9 = 6 lines, the last starting 57 px down.
        const int lines = qMax(1, (r.height() - 10) / 9);
        for (int i = 0; i < lines; ++i) {
            // Every fourth line is short, at 0.55 of the width, like the end of a paragraph. The
            // others vary between 0.92, 0.86 and 0.80, so the block looks like running text.
            const double w = (i % 4 == 3) ? 0.55 : 0.92 - 0.06 * (i % 3);
            m_g.setBrush(faded("PanelText", 0.4));
            m_g.drawRoundedRect(QRectF(r.left(), r.top() + 12 + i * 9, r.width() * w, 3), 1.5, 1.5);
        }
    }

private:
    // Height of the tab strip in pixels. The constructor draws with it and panel() starts its area
    // below it, so both follow when it changes.
    static constexpr int kBar = 14;

    // Replaces the alpha of the palette colour rather than multiplying it, so any transparency
    // stored in the palette entry is dropped.
    QColor faded(const char *key, double alpha) const
    {
        QColor c = pick(m_p, key);
        c.setAlphaF(alpha);
        return c;
    }

    void gridLines(const QRect &r, int count)
    {
        for (int i = 1; i <= count; ++i)
            m_g.fillRect(QRect(r.left(), r.top() + r.height() * i / (count + 1), r.width(), 1),
                         pick(m_p, "PanelBorder"));
    }

    QPainter &m_g;
    const Palette &m_p;
    QSize m_size;
};

void paintPage(QPainter &g, Glyph glyph, const QSize &size, const Palette &p)
{
    // In each case panel() is called as an argument, so the frame of a panel is painted before its
    // content is drawn into the client it returns. The fractions of one page meet exactly and
    // together cover 0 to 1 in both directions; moving a border means changing it in each panel
    // that touches it.
    PageSketch page(g, p, size);
    switch (glyph) {
    case Glyph::PageTrade:
        page.lineChart(page.panel(0, 0, 0.62, 0.58));
        page.table(page.panel(0, 0.58, 0.62, 1), 3);
        page.orderForm(page.panel(0.62, 0, 1, 0.45));
        page.orderBook(page.panel(0.62, 0.45, 1, 1));
        break;
    case Glyph::PageWatch:
        page.rows(page.panel(0, 0, 0.6, 1), 9, true);
        page.lineChart(page.panel(0.6, 0, 1, 0.55));
        page.rows(page.panel(0.6, 0.55, 1, 1), 4, false);
        break;
    // Stands for the research page, the remaining one of the three page glyphs that paintFree
    // passes on.
    default:
        page.candles(page.panel(0, 0, 0.64, 0.68));
        page.document(page.panel(0, 0.68, 0.64, 1));
        page.document(page.panel(0.64, 0, 1, 0.5));
        page.table(page.panel(0.64, 0.5, 1, 1), 3);
        break;
    }
}

// A glyph set on a tile or a badge (see Decor).
void paintDecorated(QPainter &g, const ImageSpec &spec, int state, const Palette &p)
{
    const QRectF box(0, 0, spec.width, spec.height);
    const QColor tint = pick(p, spec.tint);
    const double radius = qMin(spec.width, spec.height) * 0.22;
    // A copy, because the entries changed below are meant for this one image; the caller's palette
    // also serves the frames and images that follow.
    Palette glyphs = p;
    g.setPen(Qt::NoPen);
    if (spec.decor == Decor::Tile) {
        QColor back = tint;
        back.setAlphaF(0.16);
        g.setBrush(back);
        g.drawRoundedRect(box, radius, radius);
        // On a tile the glyph takes the tint through the accent entry. The tiles in the table use
        // the Pressed state, for which glyphColor returns the accent, so glyph and pale background
        // show the same hue.
        glyphs.insert(QStringLiteral("ImageAccent"), tint);
    } else {
        g.setBrush(tint);
        g.drawRoundedRect(box, radius, radius);
        // On a solid badge the normal, hover and accent colours all become white, so the glyph
        // stands out from the tint whichever of these states the table gives.
        for (const char *key : {"ImageGlyph", "ImageGlyphHover", "ImageAccent"})
            glyphs.insert(QString::fromLatin1(key), QColor(Qt::white));
    }
    const double side = spec.decor == Decor::Tile ? kTileGlyph : kBadgeGlyph;
    // The shift comes before the scaling, so it is measured in image pixels: (30 - 18) / 2 = 6 for
    // a tile and (32 - 20) / 2 = 6 for a badge. The scale then maps the 16-unit grid to 18 or 20
    // px. In the reverse order the margin would be enlarged as well.
    g.translate((spec.width - side) / 2.0, (spec.height - side) / 2.0);
    g.scale(side / 16.0, side / 16.0);
    drawGlyph(g, spec.glyph, state, glyphs);
}

// Glyphs drawn at their own size rather than on the 16 x 16 grid.
bool paintFree(QPainter &g, const ImageSpec &spec, int state, const Palette &p)
{
    // The result tells paintImage whether the glyph was handled here. On false nothing has been
    // drawn and the transform is unchanged, so the grid route can follow directly. A glyph added
    // to this switch has to return true, or the grid version would be painted over it.
    const QRectF box(0, 0, spec.width, spec.height);
    const QColor fg = glyphColor(p, state);
    switch (spec.glyph) {
    case Glyph::DownArrow:
        g.setPen(Qt::NoPen);
        g.setBrush(fg);
        g.drawPolygon(QPolygonF({{0, 0.5}, {box.width(), 0.5}, {box.width() / 2, box.height()}}));
        return true;
    case Glyph::Eye:
    case Glyph::EyeOpen: {
        const bool open = spec.glyph == Glyph::EyeOpen;
        const QColor c = open ? pick(p, "ImageAccent") : fg;
        // Two curves with control points outside the image form the lids. A quadratic curve
        // reaches half way to its control point, so with h = 11 the upper lid peaks at (5.5 -
        // 2.75) / 2 = 1.375 and the lower one at 9.625, both inside the image.
        QPainterPath eye;
        const double w = box.width(), h = box.height();
        eye.moveTo(1, h / 2);
        eye.quadTo(w / 2, -h * 0.25, w - 1, h / 2);
        eye.quadTo(w / 2, h * 1.25, 1, h / 2);
        g.setPen(strokePen(c, 1.2));
        g.setBrush(Qt::NoBrush);
        g.drawPath(eye);
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawEllipse(QPointF(w / 2, h / 2), 2.2, 2.2);
        if (!open) {
            g.setPen(strokePen(c, 1.2));
            g.drawLine(QPointF(3, h - 1), QPointF(w - 3, 1));
        }
        return true;
    }
    case Glyph::SwitchOn:
    case Glyph::SwitchOff: {
        const bool on = spec.glyph == Glyph::SwitchOn;
        // For 33 x 15 the pill is 32 x 14 and the knob 14 - 3 = 11 wide, with 1.5 px of margin
        // around it. The knob starts at x = 32.5 - 1.5 - 11 = 20 when on and at 2 when off.
        // QRectF::right() is the true edge, so no + 1 is needed here.
        const QRectF pill = box.adjusted(0.5, 0.5, -0.5, -0.5);
        g.setPen(Qt::NoPen);
        g.setBrush(on ? pick(p, "ImageOk") : pick(p, "ImageDisabled"));
        g.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        g.setBrush(Qt::white);
        const double d = pill.height() - 3;
        const double x = on ? pill.right() - 1.5 - d : pill.left() + 1.5;
        g.drawEllipse(QRectF(x, pill.top() + 1.5, d, d));
        return true;
    }
    case Glyph::LoginButton: {
        // Hover and pressed shades are derived from the accent colour, whereas disabled has a
        // palette entry of its own. Just the button's surface is painted; the image carries no
        // caption.
        QColor c = pick(p, "ImageAccent");
        if (state == Hover)
            c = c.lighter(115);
        else if (state == Pressed)
            c = c.darker(115);
        else if (state == Disabled)
            c = pick(p, "ImageDisabled");
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        return true;
    }
    case Glyph::BarBackground: {
        QLinearGradient grad(0, 0, 0, box.height());
        grad.setColorAt(0, pick(p, "ImageBackStart"));
        grad.setColorAt(1, pick(p, "ImageBackEnd"));
        g.fillRect(box, grad);
        return true;
    }
    case Glyph::EmptyView: {
        QPen dash = strokePen(fg, 1.5);
        // Dash lengths count in pen widths: at 1.5 px, 6 and 4 mean 9 px of line and 6 px of
        // space. The round caps take 0.75 px from each end of a space, leaving about 4.5 px
        // visible.
        dash.setDashPattern({6, 4});
        g.setPen(dash);
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(box.adjusted(16, 16, -16, -16), 8, 8);
        g.setPen(strokePen(pick(p, "ImageAccent"), 4));
        const QPointF c = box.center();
        g.drawLine(c - QPointF(0, 28), c + QPointF(0, 28));
        g.drawLine(c - QPointF(28, 0), c + QPointF(28, 0));
        return true;
    }
    case Glyph::PageTrade:
    case Glyph::PageWatch:
    // The box was built from whole pixel sizes, so the conversion back loses nothing. The state is
    // not passed on: page pictures look the same in any state.
    case Glyph::PageResearch: paintPage(g, spec.glyph, box.size().toSize(), p); return true;
    case Glyph::ItemBackground:
        g.setPen(Qt::NoPen);
        g.setBrush(pick(p, "ImageBackPressed"));
        g.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        return true;
    // Leaves all other glyphs to the 16 x 16 grid in drawGlyph.
    default: return false;
    }
}

} // namespace

// Frames lie side by side from left to right, so "setting" with three frames of 16 x 16 becomes
// one image of 48 x 16.
QImage paintImage(const ImageSpec &spec, const Palette &palette)
{
    QImage image(spec.width * spec.frames, spec.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn with
    // partial coverage.
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    for (int frame = 0; frame < spec.frames; ++frame) {
        // In a strip the frame number itself serves as the state and the state from the table is
        // ignored; the numeric order of the states therefore fixes the order of the frames. A
        // single image uses the state from its row.
        const int state = spec.frames > 1 ? frame : spec.state;
        g.save();
        // After the shift each frame draws as if it started at 0, and the clip is set in those
        // same coordinates. The order matters: the clip keeps thick strokes from running into the
        // neighbouring frame. The restore at the end of the loop removes shift, clip, scale, pen,
        // brush and font together.
        g.translate(frame * spec.width, 0);
        g.setClipRect(QRect(0, 0, spec.width, spec.height));
        if (spec.decor != Decor::Plain) {
            paintDecorated(g, spec, state, palette);
        } else if (!paintFree(g, spec, state, palette)) {
            // The grid is square, so it is fitted to the shorter side and centred: a 12 x 16 image
            // gets a scale of 0.75 and a shift of 2 px down. This keeps circles round, at the cost
            // of empty margins on the longer side.
            const double side = qMin(spec.width, spec.height);
            g.translate((spec.width - side) / 2.0, (spec.height - side) / 2.0);
            g.scale(side / 16.0, side / 16.0);
            drawGlyph(g, spec.glyph, state, palette);
        }
        g.restore();
    }
    g.end();
    // The frame count travels with the image as text, since the size alone does not reveal it: a
    // 48 x 16 image could be three frames or a single wide one. File formats that store text, such
    // as PNG, can keep it when the image is saved.
    image.setText(QStringLiteral("frames"), QString::number(spec.frames));
    return image;
}

} // namespace SkinGen
