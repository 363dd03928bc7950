#pragma once
// The art of the shipped skins: one table of every image key and the painter that draws it.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

namespace SkinGen {

enum class Glyph {
    Logo,
    AppLogo,
    Clock,
    Minimize,
    Maximize,
    Restore,
    CloseX,
    CloseRound,
    Check,
    Cross,
    ConnectOk,
    ConnectError,
    Disconnected,
    HqConnect,
    HqDisconnect,
    TreeCollapsed,
    TreeExpanded,
    BoxUnchecked,
    BoxPartial,
    BoxChecked,
    DownArrow,
    Gear,
    Help,
    User,
    Message,
    Bell,
    Menu,
    Refresh,
    Group,
    Save,
    Toolbox,
    Plus,
    EmptyView,
    Trash,
    Export,
    Pencil,
    LoginButton,
    Power,
    Chat,
    Penguin,
    Bird,
    Swap,
    Eye,
    EyeOpen,
    SwitchOn,
    SwitchOff,
    Search,
    BarBackground,
    ItemBackground,
    LineChart,
    Candles,
    Document,
    Table,
    ListLines,
    Formula,
    Windows,
    Layout,
    Star,
    PageTrade,
    PageWatch,
    PageResearch,
};

// How a glyph is set on its image.
enum class Decor {
    Plain, // the glyph alone
    Tile,  // on a softly tinted rounded square, in the tint colour
    Badge, // white, on a rounded square filled with the tint colour
};

// Frame states of a strip, left to right.
enum FrameState { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

struct ImageSpec
{
    QString key; // path below images/ without ".png"
    int width;   // of one frame
    int height;
    int frames; // frames laid out left to right
    Glyph glyph;
    int state; // state of a single-frame image (a "selected" variant uses Hover)
    Decor decor = Decor::Plain;
    const char *tint = "ImageAccent"; // colour key of a tile or badge
};

const QVector<ImageSpec> &imageTable();

// Colours of one skin by key (its colors.json).
using Palette = QHash<QString, QColor>;

// Draws the whole strip of one image.
QImage paintImage(const ImageSpec &spec, const Palette &palette);

} // namespace SkinGen
