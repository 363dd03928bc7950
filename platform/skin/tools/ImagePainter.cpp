#include "ImagePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace SkinGen {

const QVector<ImageSpec> &imageTable()
{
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
        {"panel/EmptyView", 48, 48, 1, Glyph::EmptyView, Normal},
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
    };
    return table;
}

namespace {

QColor pick(const Palette &palette, const char *key)
{
    return palette.value(QString::fromLatin1(key), QColor(Qt::magenta));
}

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

void drawCandles(QPainter &g, const QRectF &box, const Palette &p)
{
    g.setPen(Qt::NoPen);
    g.setBrush(pick(p, "ImageAccent"));
    g.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
    const double u = box.width() / 16.0;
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
    const QColor fg = glyphColor(p, state);
    g.setPen(strokePen(fg));
    g.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Logo:
    case Glyph::AppLogo:
        drawCandles(g, QRectF(0, 0, 16, 16), p);
        break;
    case Glyph::Clock:
        g.setPen(strokePen(pick(p, "ImageAccent"), 1.5));
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        g.setPen(strokePen(fg, 1.4));
        g.drawPolyline(QPolygonF({{8, 4.5}, {8, 8}, {10.8, 9.6}}));
        break;
    case Glyph::Minimize:
        g.drawLine(QPointF(3, 8.5), QPointF(13, 8.5));
        break;
    case Glyph::Maximize:
        g.drawRect(QRectF(3, 3, 10, 10));
        break;
    case Glyph::Restore:
        g.drawRect(QRectF(3, 5.5, 7.5, 7.5));
        g.drawPolyline(QPolygonF({{5.5, 5.5}, {5.5, 3}, {13, 3}, {13, 10.5}, {10.5, 10.5}}));
        break;
    case Glyph::CloseX:
        if (state == Hover || state == Pressed)
            g.setPen(strokePen(pick(p, "ImageDanger"), 1.6));
        g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Glyph::CloseRound:
        if (state != Normal) {
            g.setPen(Qt::NoPen);
            g.setBrush(state == Pressed ? pick(p, "ImageDanger").darker(120) : pick(p, "ImageDanger"));
            g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            g.setPen(strokePen(Qt::white, 1.5));
        }
        g.drawLine(QPointF(5, 5), QPointF(11, 11));
        g.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Glyph::Check:
        filledCircleMark(g, pick(p, "ImageOk"), true);
        break;
    case Glyph::Cross:
        filledCircleMark(g, pick(p, "ImageDanger"), false);
        break;
    case Glyph::ConnectOk:
        signalBars(g, pick(p, "ImageOk"), 4);
        break;
    case Glyph::ConnectError:
        signalBars(g, pick(p, "ImageWarn"), 2);
        break;
    case Glyph::Disconnected:
        signalBars(g, pick(p, "ImageDisabled"), 4);
        g.setPen(strokePen(pick(p, "ImageDanger"), 1.6));
        g.drawLine(QPointF(2, 2.5), QPointF(14, 14));
        break;
    case Glyph::HqConnect:
    case Glyph::HqDisconnect: {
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
        g.drawArc(QRectF(6.3, 12, 3.4, 3), 180 * 16, 180 * 16);
        break;
    }
    case Glyph::Menu:
        for (double y : {4.0, 8.0, 12.0})
            g.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case Glyph::Refresh: {
        g.setPen(strokePen(fg, 1.4));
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
    case Glyph::EmptyView: {
        QPen dash = strokePen(fg, 0.5);
        dash.setDashPattern({3, 2});
        g.setPen(dash);
        g.drawRoundedRect(QRectF(1, 1, 14, 14), 1.5, 1.5);
        g.setPen(strokePen(pick(p, "ImageAccent"), 0.8));
        g.drawLine(QPointF(8, 5), QPointF(8, 11));
        g.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    }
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
    case Glyph::Penguin:
        letterCircle(g, pick(p, "ImageAccent"), QStringLiteral("Q"));
        break;
    case Glyph::Bird:
        letterCircle(g, pick(p, "ImageDanger"), QStringLiteral("W"));
        break;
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
        g.setPen(strokePen(state == Normal ? pick(p, "ImageAccent") : fg, 1.5));
        g.drawPolyline(QPolygonF({{3.5, 11}, {6.5, 7.5}, {9, 9.5}, {13.5, 4}}));
        break;
    case Glyph::Candles:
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
    case Glyph::Layout:
        g.setPen(strokePen(fg, 1.3));
        g.drawRoundedRect(QRectF(1.5, 2, 13, 12), 1.5, 1.5);
        g.drawLine(QPointF(6.5, 2), QPointF(6.5, 14));
        g.drawLine(QPointF(6.5, 8), QPointF(14.5, 8));
        break;
    default:
        break;
    }
}

// Glyphs drawn at their own size rather than on the 16 x 16 grid.
bool paintFree(QPainter &g, const ImageSpec &spec, int state, const Palette &p)
{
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
    case Glyph::ItemBackground:
        g.setPen(Qt::NoPen);
        g.setBrush(pick(p, "ImageBackPressed"));
        g.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        return true;
    default:
        return false;
    }
}

} // namespace

QImage paintImage(const ImageSpec &spec, const Palette &palette)
{
    QImage image(spec.width * spec.frames, spec.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    for (int frame = 0; frame < spec.frames; ++frame) {
        const int state = spec.frames > 1 ? frame : spec.state;
        g.save();
        g.translate(frame * spec.width, 0);
        g.setClipRect(QRect(0, 0, spec.width, spec.height));
        if (!paintFree(g, spec, state, palette)) {
            const double side = qMin(spec.width, spec.height);
            g.translate((spec.width - side) / 2.0, (spec.height - side) / 2.0);
            g.scale(side / 16.0, side / 16.0);
            drawGlyph(g, spec.glyph, state, palette);
        }
        g.restore();
    }
    g.end();
    image.setText(QStringLiteral("frames"), QString::number(spec.frames));
    return image;
}

} // namespace SkinGen
