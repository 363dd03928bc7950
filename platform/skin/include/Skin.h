#pragma once
// Skin library: colours, fonts, images and the drawing helpers behind every painted widget.
// All calls go through CSkin::Instance() on the GUI thread. Every lookup is total: an
// unknown key gives a visible fallback (magenta colour, application font, crossed box
// image) and one debug line per key. Keys ignore a leading "/" and a trailing ".png"; they are
// matched as written first and then ignoring case ("Close" and "close.png" are two images).

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <Qt>

#include "SkinImplement.h"

class QPainter;
class QPaintDevice;
class QWidget;

namespace QuillonSkin {

class CSkin
{
public:
    static CSkin &Instance();

    // Loads the folder "skin" of the program folder (absolute path): its index "skin.json",
    // every skin and style it names. False when the folder or its index is missing or broken;
    // the previous state is kept then. Also installs the font substitutions of the Windows
    // families ("微软雅黑", "Microsoft YaHei") and sets the application style sheet.
    bool Load(const QString &skinFolder);
    // Drops everything loaded and the application style sheet; lookups fall back afterwards.
    void Cleanup();
    bool isLoaded() const;

    // Skins and styles, by the names the index gives them, in the index's order.
    QString skinName() const;
    QString styleName() const;
    QStringList SupportSkinTypes() const;
    QStringList SupportSkinStyles() const;
    // Switch to a named skin / style. False for an unknown name (nothing changes, no signal).
    // A real change re-applies the application style sheet and emits CSkinImplement::skinChanged;
    // naming the current one returns true and emits nothing.
    bool ChangeSkin(const QString &name);
    bool ChangeStyle(const QString &name);
    // Re-polishes the widget with the current style sheet, unless the widget or its window
    // carries the property "__disable_style_sheet__" = true.
    void setStyleSheet(QWidget *widget);
    QString styleSheet() const;

    // Fills.
    void fillRect(QPainter *painter, const QRectF &rect, const QString &colorKey);
    // Linear gradient from startKey at `start` to endKey at `end`, corners rounded by radius.
    void fillRect(QPainter *painter, const QRectF &rect, double radius, const QString &startKey, const QString &endKey,
                  const QPointF &start, const QPointF &end);
    void fillRectAlpha(QPainter *painter, const QRectF &rect, const QString &colorKey, double opacity);
    void fillRoundRect(QPainter *painter, const QRectF &rect, double radius, const QString &colorKey);
    // Note the order: colour before radius in this form.
    void fillRoundRect(QPainter *painter, const QRectF &rect, const QColor &color, double radius);

    // Outlines.
    void drawRect(QPainter *painter, const QRectF &rect, const QString &colorKey, Qt::PenStyle style = Qt::SolidLine,
                  double width = 1.0);
    void drawRoundRect(QPainter *painter, const QRectF &rect, double radius, const QString &colorKey,
                       Qt::PenStyle style = Qt::SolidLine, double width = 1.0);
    void drawRoundRect(QPainter *painter, const QRectF &rect, const QColor &color, double radius,
                       Qt::PenStyle style = Qt::SolidLine, double width = 1.0);
    void drawLine(QPainter *painter, const QString &colorKey, const QPointF &from, const QPointF &to,
                  Qt::PenStyle style = Qt::SolidLine, double width = 1.0);

    // Images. The named image is cut into frameCount equal frames laid out left to right and
    // frame frameIndex (from 0) is drawn. Rectangle form: scaled into the rectangle, keeping the
    // aspect ratio (centred) when keepAspect; smooth scaling when smooth. Point form: unscaled
    // with its top-left corner at the point. An empty name draws nothing.
    void drawImage(QPainter *painter, const QRectF &rect, const QString &name, int frameCount = 1, int frameIndex = 0,
                   bool keepAspect = false, bool smooth = false);
    void drawImage(QPainter *painter, const QPointF &topLeft, const QString &name, int frameCount = 1,
                   int frameIndex = 0, bool keepAspect = false, bool smooth = false);
    // Size of the whole image (all frames); 16 x 16 for an unknown name, (0, 0) for an empty one.
    QSize GetBitmapSize(const QString &name) const;
    // Icon of an image's first frame; with allStates a 4-frame strip also gives the
    // active (frame 1), selected (frame 2) and disabled (frame 3) modes.
    QIcon GetIcon(const QString &name, bool allStates = false) const;

    // Text. Colour key before font key. Returns the size the text takes.
    QSizeF drawText(QPainter *painter, const QRectF &rect, int alignment, const QString &colorKey,
                    const QString &fontKey, const QString &text);
    QSizeF textSize(QPaintDevice *device, const QString &fontKey, const QString &text) const;

    QColor GetColor(const QString &key) const;
    // The font of a key, scaled by the current style; resolved for the device when given.
    QFont GetFont(const QString &key, QPaintDevice *device = nullptr) const;

    // What the current style does to the height of list rows and table lines (1 when none is loaded).
    double rowScale() const;

    // Whether the current skin defines a key (no fallback involved).
    bool hasColor(const QString &key) const;
    bool hasFont(const QString &key) const;
    bool hasImage(const QString &key) const;

    // The normalised form of a key: no leading "/", no trailing ".png", case kept.
    static QString normalizeKey(const QString &key);

    CSkin(const CSkin &) = delete;
    CSkin &operator=(const CSkin &) = delete;

private:
    friend class CSkinImplement;
    CSkinImplement *implement();
    CSkin();
    ~CSkin();
    struct Private;
    Private *d;
};

} // namespace QuillonSkin
