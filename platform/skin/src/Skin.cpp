/*
 * Resolves skin keys to colours, fonts and images and paints with them. Load reads the index and
 * the themes of its skins up front, so ChangeSkin and ChangeStyle merely move an index, re-apply
 * the application's palette and sheet, and then emit skinChanged. Lookups go through
 * Private::theme(), which is null before the first Load and after Cleanup; that null is what turns
 * them into fallbacks. Images are decoded on first use into a cache that belongs to the current
 * skin. Const lookups write to that cache and to the set of reported keys without a lock, so they
 * too must stay on the GUI thread.
 */
#include "Skin.h"

#include "SkinData.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QStyle>
#include <QWidget>

Q_LOGGING_CATEGORY(lcSkin, "quillon.skin")

namespace QuillonSkin {

using namespace detail;

namespace {

// Loud on purpose: a missing key must be seen on screen, not guessed at.
const QColor kFallbackColor(0xff, 0x00, 0xff);
const QSize kFallbackImageSize(16, 16);

void installFontSubstitutions()
{
    const QStringList cjk = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), cjk);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), cjk);
}

// Null without an application object, and also when the program runs a plain QCoreApplication or
// QGuiApplication; palette and sheet are then left alone.
QApplication *widgetApp()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

} // namespace

// Invariants: `skin` and `style` are -1 or valid positions in the index, themes.at(i) belongs to
// index.skins.at(i), and `images` and `reported` describe the current skin alone. Code that
// changes `skin` or `themes` must clear both.
struct CSkin::Private
{
    // Held by value, so handles point into this object; a holder must not delete one.
    CSkinImplement implement;
    bool loaded = false;
    QString root;
    SkinIndex index;
    QVector<SkinTheme> themes; // one per skin of the index
    int skin = -1;
    int style = -1;
    bool appSheetSet = false;
    bool appPaletteSet = false;
    // Meaningful while appPaletteSet is true: the palette the application had before the first
    // skin was applied.
    QPalette savedPalette;
    mutable QHash<QString, QImage> images; // decoded on first use
    mutable QSet<QString> reported;        // keys already reported missing

    // The pointer goes into `themes`, so it must not be kept across Load or Cleanup.
    const SkinTheme *theme() const { return skin >= 0 && skin < themes.size() ? &themes.at(skin) : nullptr; }
    double fontScale() const { return style >= 0 ? index.styles.at(style).fontScale : 1.0; }
    double rowScale() const { return style >= 0 ? index.styles.at(style).rowScale : 1.0; }

    void reportMissing(const char *kind, const QString &key) const
    {
        // The kind is part of the id, so a colour and a font that share a name are reported
        // separately, as "colour:Title" and "font:Title".
        const QString id = QLatin1String(kind) + QLatin1Char(':') + key;
        if (reported.contains(id))
            return;
        reported.insert(id);
        qCDebug(lcSkin) << "skin has no" << kind << key;
    }

    // The decoded image of a key, or a null image (reported once) when the skin lacks it.
    QImage image(const QString &name) const
    {
        const QString key = normalizeKey(name); // same key, same file: the cache may keep case
        auto cached = images.constFind(key);
        if (cached != images.constEnd())
            return cached.value();
        QImage result;
        if (const SkinTheme *t = theme()) {
            if (const QString *file = t->images.find(key))
                result = QImage(*file);
        }
        if (result.isNull())
            reportMissing("image", name);
        // Null results are cached too, so a missing or undecodable image costs one attempt and not
        // one per paint. The entry stays until Load, ChangeSkin or Cleanup clears the cache.
        images.insert(key, result);
        return result;
    }

    void applyApplicationSheet()
    {
        if (QApplication *app = widgetApp()) {
            const SkinTheme *t = theme();
            // The palette gives every plain dialog the skin's window and text colours without a
            // style sheet background, which would paint under widgets that paint themselves.
            if (t) {
                // Taken once, before the first skin's colours go in. Taking it again on a skin
                // change would save the old skin's colours as if they were the application's own.
                if (!appPaletteSet)
                    savedPalette = QApplication::palette();
                // Starts from the saved palette, so a role the new skin does not define returns to
                // the application's colour and does not keep the previous skin's.
                QApplication::setPalette(skinPalette(*t, savedPalette));
                appPaletteSet = true;
            }
            app->setStyleSheet(t ? t->styleSheet : QString());
            appSheetSet = t != nullptr;
        }
    }

    void restoreApplicationPalette()
    {
        if (appPaletteSet && widgetApp())
            QApplication::setPalette(savedPalette);
        // With the flag cleared, the next Load saves the palette afresh.
        appPaletteSet = false;
    }

    // Uses find and not GetColor: a key the skin lacks leaves the colour of the palette passed in,
    // and magenta does not spread over plain dialogs.
    static QPalette skinPalette(const SkinTheme &t, QPalette palette)
    {
        const struct
        {
            QPalette::ColorRole role;
            const char *key;
            const char *disabledKey;
        } roles[] = {
            {QPalette::Window, "PopupClient", nullptr},
            {QPalette::WindowText, "PanelText", "PlaceholderText"},
            {QPalette::Base, "PanelClient", "PanelItemBg"},
            {QPalette::AlternateBase, "PanelItemBg", nullptr},
            {QPalette::Text, "PanelTitle", "PlaceholderText"},
            {QPalette::Button, "ToolButtonBG", nullptr},
            {QPalette::ButtonText, "ToolButtonFG", "PlaceholderText"},
            {QPalette::Highlight, "MultiTreeViewSelectBackground", nullptr},
            {QPalette::HighlightedText, "MultiTreeViewSelectForeground", nullptr},
            {QPalette::ToolTipBase, "PopupClient", nullptr},
            {QPalette::ToolTipText, "PanelTitle", nullptr},
            {QPalette::Link, "LinkColor", nullptr},
            {QPalette::PlaceholderText, "PlaceholderText", nullptr},
        };
        for (const auto &entry : roles) {
            if (const QColor *c = t.colors.find(QString::fromLatin1(entry.key)))
                palette.setColor(entry.role, *c);
            // Must follow the setColor above, which writes all colour groups. WindowText, for
            // example, first becomes PanelText everywhere and then PlaceholderText in the Disabled
            // group.
            if (entry.disabledKey) {
                if (const QColor *c = t.colors.find(QString::fromLatin1(entry.disabledKey)))
                    palette.setColor(QPalette::Disabled, entry.role, *c);
            }
        }
        return palette;
    }
};

CSkin::CSkin()
    : d(new Private)
{
}

CSkin::~CSkin()
{
    // Frees memory and leaves the application's palette and sheet as they are; Cleanup is what
    // puts them back, while the application still exists.
    delete d;
}

CSkin &CSkin::Instance()
{
    static CSkin instance;
    return instance;
}

CSkinImplement *CSkin::implement()
{
    return &d->implement;
}

// Reads everything into locals and touches `d` after the last file has passed, which is how a
// failed load keeps the previous state. Image files are opened later through paths built on
// skinFolder as given, so a relative folder would break if the working directory changed. No
// skinChanged is emitted here.
bool CSkin::Load(const QString &skinFolder)
{
    installFontSubstitutions();
    QString error;
    SkinIndex index;
    QVector<SkinTheme> themes;
    bool ok = readIndex(skinFolder, &index, &error);
    // The loop stops at the first broken skin. Themes are appended in index order, which keeps
    // their positions equal to those in index.skins.
    for (int i = 0; ok && i < index.skins.size(); ++i) {
        SkinTheme theme;
        ok = readTheme(skinFolder, index.skins.at(i), &theme, &error);
        themes.append(theme);
    }
    if (!ok) {
        qCWarning(lcSkin).noquote() << "cannot load the skin:" << error;
        return false;
    }
    d->root = QFileInfo(skinFolder).absoluteFilePath();
    d->index = index;
    d->themes = themes;
    // A reload goes back to the index's defaults, whatever ChangeSkin or ChangeStyle had chosen.
    d->skin = index.defaultSkin;
    d->style = index.defaultStyle;
    d->images.clear();
    d->reported.clear();
    d->loaded = true;
    d->applyApplicationSheet();
    return true;
}

void CSkin::Cleanup()
{
    if (d->appSheetSet && widgetApp())
        widgetApp()->setStyleSheet(QString());
    d->appSheetSet = false;
    d->restoreApplicationPalette();
    d->loaded = false;
    d->root.clear();
    d->index = SkinIndex();
    d->themes.clear();
    // From here theme() is null and both scales are 1.0. Widgets are not told: no skinChanged is
    // emitted.
    d->skin = -1;
    d->style = -1;
    d->images.clear();
    d->reported.clear();
}

bool CSkin::isLoaded() const
{
    return d->loaded;
}

QString CSkin::skinName() const
{
    return d->skin >= 0 ? d->index.skins.at(d->skin).name : QString();
}

QString CSkin::styleName() const
{
    return d->style >= 0 ? d->index.styles.at(d->style).name : QString();
}

// ChangeSkin uses a position in this list as the index into `themes`, so the list must stay in
// index order, unsorted and unfiltered.
QStringList CSkin::SupportSkinTypes() const
{
    QStringList names;
    for (const SkinEntry &skin : d->index.skins)
        names << skin.name;
    return names;
}

QStringList CSkin::SupportSkinStyles() const
{
    QStringList names;
    for (const StyleEntry &style : d->index.styles)
        names << style.name;
    return names;
}

bool CSkin::ChangeSkin(const QString &name)
{
    // The match is exact and case-sensitive, and of two skins with one name the first is taken.
    // With nothing loaded the list is empty, so no name is found.
    const int target = SupportSkinTypes().indexOf(name);
    if (target < 0) {
        qCDebug(lcSkin) << "no skin named" << name;
        return false;
    }
    if (target == d->skin)
        return true;
    d->skin = target;
    // Cache keys carry no skin name; an entry left here would show the previous skin's picture.
    d->images.clear();
    d->reported.clear();
    d->applyApplicationSheet();
    // Emitted last, so that slots which look up colours or images already find the new skin.
    emit d->implement.skinChanged();
    return true;
}

bool CSkin::ChangeStyle(const QString &name)
{
    const int target = SupportSkinStyles().indexOf(name);
    if (target < 0) {
        qCDebug(lcSkin) << "no style named" << name;
        return false;
    }
    if (target == d->style)
        return true;
    // A style brings just the font and row scales, so cached images and reported keys remain
    // valid.
    d->style = target;
    d->applyApplicationSheet();
    emit d->implement.skinChanged();
    return true;
}

void CSkin::setStyleSheet(QWidget *widget)
{
    if (!widget)
        return;
    const char *optOut = "__disable_style_sheet__";
    // An unset property reads as false. Checking the window as well lets one property on a dialog
    // opt out everything inside it.
    if (widget->property(optOut).toBool() || widget->window()->property(optOut).toBool())
        return;
    // The sheet is the application's; re-polishing picks up changed colours and properties.
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

QString CSkin::styleSheet() const
{
    const SkinTheme *t = d->theme();
    return t ? t->styleSheet : QString();
}

void CSkin::fillRect(QPainter *painter, const QRectF &rect, const QString &colorKey)
{
    if (painter)
        painter->fillRect(rect, GetColor(colorKey));
}

void CSkin::fillRect(QPainter *painter, const QRectF &rect, double radius, const QString &startKey,
                     const QString &endKey, const QPointF &start, const QPointF &end)
{
    if (!painter)
        return;
    // The two points use the same coordinates as rect; they are not fractions of it. Beyond them
    // the gradient goes on in its end colours.
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, GetColor(startKey));
    gradient.setColorAt(1, GetColor(endKey));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radius > 0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    if (radius > 0)
        painter->drawRoundedRect(rect, radius, radius);
    else
        painter->drawRect(rect);
    painter->restore();
}

void CSkin::fillRectAlpha(QPainter *painter, const QRectF &rect, const QString &colorKey, double opacity)
{
    if (!painter)
        return;
    painter->save();
    // Multiplies with the painter's own opacity: a painter at 0.5 and an opacity of 0.5 paint at
    // 0.25. Out of range values are clamped, so 1.7 counts as 1.
    painter->setOpacity(painter->opacity() * qBound(0.0, opacity, 1.0));
    painter->fillRect(rect, GetColor(colorKey));
    painter->restore();
}

void CSkin::fillRoundRect(QPainter *painter, const QRectF &rect, double radius, const QString &colorKey)
{
    fillRoundRect(painter, rect, GetColor(colorKey), radius);
}

void CSkin::fillRoundRect(QPainter *painter, const QRectF &rect, const QColor &color, double radius)
{
    if (!painter)
        return;
    // A zero or negative radius means square corners, and this path changes no painter state.
    if (radius <= 0) {
        painter->fillRect(rect, color);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRoundedRect(rect, radius, radius);
    painter->restore();
}

void CSkin::drawRect(QPainter *painter, const QRectF &rect, const QString &colorKey, Qt::PenStyle style, double width)
{
    if (!painter)
        return;
    painter->save();
    // The pen is centred on the outline, so half its width lies outside rect. To keep the stroke
    // inside, inset the rectangle by half the width, as drawPlaceholder does. Antialiasing stays
    // as the caller set it.
    painter->setPen(QPen(GetColor(colorKey), width, style));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

void CSkin::drawRoundRect(QPainter *painter, const QRectF &rect, double radius, const QString &colorKey,
                          Qt::PenStyle style, double width)
{
    drawRoundRect(painter, rect, GetColor(colorKey), radius, style, width);
}

void CSkin::drawRoundRect(QPainter *painter, const QRectF &rect, const QColor &color, double radius, Qt::PenStyle style,
                          double width)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radius > 0);
    painter->setPen(QPen(color, width, style));
    painter->setBrush(Qt::NoBrush);
    if (radius > 0)
        painter->drawRoundedRect(rect, radius, radius);
    else
        painter->drawRect(rect);
    painter->restore();
}

void CSkin::drawLine(QPainter *painter, const QString &colorKey, const QPointF &from, const QPointF &to,
                     Qt::PenStyle style, double width)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(GetColor(colorKey), width, style));
    painter->drawLine(from, to);
    painter->restore();
}

namespace {

// The source rectangle of one frame of a strip laid out left to right.
QRect frameRect(const QImage &image, int frameCount, int frameIndex)
{
    // Bad arguments are clamped. In a 64 pixel strip of 4 frames, index 2 starts at x = 32, and
    // index 9 becomes frame 3 at x = 48.
    const int count = qMax(1, frameCount);
    const int index = qBound(0, frameIndex, count - 1);
    // Whole-number division: 66 pixels in 4 frames give 16 each, and the last 2 pixels belong to
    // no frame.
    const int width = image.width() / count;
    return QRect(index * width, 0, width, image.height());
}

void drawPlaceholder(QPainter *painter, const QRectF &rect)
{
    painter->save();
    painter->setPen(QPen(kFallbackColor, 1));
    painter->setBrush(Qt::NoBrush);
    // Inset by half the pen width: a 16 x 16 box at the origin is outlined from 0.5 to 15.5, so
    // the stroke stays within 0 to 16.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->drawRect(r);
    painter->drawLine(r.topLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomLeft());
    painter->restore();
}

} // namespace

void CSkin::drawImage(QPainter *painter, const QRectF &rect, const QString &name, int frameCount, int frameIndex,
                      bool keepAspect, bool smooth)
{
    if (!painter || name.isEmpty() || rect.isEmpty())
        return;
    const QImage image = d->image(name);
    if (image.isNull()) {
        drawPlaceholder(painter, rect);
        return;
    }
    const QRect source = frameRect(image, frameCount, frameIndex);
    QRectF target = rect;
    if (keepAspect && !source.isEmpty()) {
        // The largest size that fits: a 32 x 16 frame in a 100 x 100 rectangle becomes 100 x 50
        // and is then placed 25 down.
        const QSizeF size = QSizeF(source.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(
            QPointF(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2),
            size);
    }
    painter->save();
    // Set for false as well, so a hint left on the caller's painter does not decide the scaling.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->drawImage(target, image, source);
    painter->restore();
}

void CSkin::drawImage(QPainter *painter, const QPointF &topLeft, const QString &name, int frameCount, int frameIndex,
                      bool keepAspect, bool smooth)
{
    // This form does not scale, so neither flag has any effect.
    Q_UNUSED(keepAspect)
    Q_UNUSED(smooth)
    if (!painter || name.isEmpty())
        return;
    const QImage image = d->image(name);
    if (image.isNull()) {
        drawPlaceholder(painter, QRectF(topLeft, QSizeF(kFallbackImageSize)));
        return;
    }
    painter->drawImage(topLeft, image, frameRect(image, frameCount, frameIndex));
}

QSize CSkin::GetBitmapSize(const QString &name) const
{
    if (name.isEmpty())
        return QSize(0, 0);
    const QImage image = d->image(name);
    return image.isNull() ? kFallbackImageSize : image.size();
}

QIcon CSkin::GetIcon(const QString &name, bool allStates) const
{
    if (name.isEmpty())
        return QIcon();
    const QImage image = d->image(name);
    if (image.isNull()) {
        QPixmap placeholder(kFallbackImageSize);
        // The pixels of a new pixmap are undefined until it is filled.
        placeholder.fill(Qt::transparent);
        QPainter painter(&placeholder);
        drawPlaceholder(&painter, QRectF(QPointF(0, 0), QSizeF(kFallbackImageSize)));
        painter.end();
        return QIcon(placeholder);
    }
    // The frame count comes from the image's own "frames" text entry, not from the caller. A
    // missing or non-numeric entry gives 0, hence 1 frame, and the whole image becomes the icon.
    const int frames = qMax(1, image.text(QStringLiteral("frames")).toInt());
    QIcon icon(QPixmap::fromImage(image.copy(frameRect(image, frames, 0))));
    if (allStates && frames == 4) {
        icon.addPixmap(QPixmap::fromImage(image.copy(frameRect(image, 4, 1))), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(image.copy(frameRect(image, 4, 2))), QIcon::Selected);
        icon.addPixmap(QPixmap::fromImage(image.copy(frameRect(image, 4, 3))), QIcon::Disabled);
    }
    return icon;
}

QSizeF CSkin::drawText(QPainter *painter, const QRectF &rect, int alignment, const QString &colorKey,
                       const QString &fontKey, const QString &text)
{
    // Without a painter the result is the invalid size (-1, -1), not a zero size.
    if (!painter)
        return QSizeF();
    painter->save();
    painter->setFont(GetFont(fontKey, painter->device()));
    painter->setPen(GetColor(colorKey));
    QRectF bounds;
    // `bounds` receives the room the text needs, which can be larger than rect when the text does
    // not fit.
    painter->drawText(rect, alignment, text, &bounds);
    painter->restore();
    return bounds.size();
}

QSizeF CSkin::textSize(QPaintDevice *device, const QString &fontKey, const QString &text) const
{
    // Flags of 0 keep line breaks but wrap no words, so the width is that of the longest line.
    // Drawing with Qt::TextWordWrap can give another size.
    return QFontMetricsF(GetFont(fontKey, device), device).size(0, text);
}

QColor CSkin::GetColor(const QString &key) const
{
    if (const SkinTheme *t = d->theme()) {
        if (const QColor *color = t->colors.find(key))
            return *color;
    }
    d->reportMissing("colour", key);
    return kFallbackColor;
}

double CSkin::rowScale() const
{
    return d->rowScale();
}

QFont CSkin::GetFont(const QString &key, QPaintDevice *device) const
{
    // The fallback keeps the application font's own size; the style's scale applies to fonts the
    // skin defines.
    QFont font = QGuiApplication::font();
    const SkinTheme *t = d->theme();
    if (const FontSpec *it = t ? t->fonts.find(key) : nullptr) {
        font = QFont(it->family);
        // 12 pixels at a scale of 1.25 give 15. The floor of 1 keeps a tiny size from rounding to
        // 0, which setPixelSize rejects.
        font.setPixelSize(qMax(1, qRound(it->pixelSize * d->fontScale())));
        font.setBold(it->bold);
    } else {
        d->reportMissing("font", key);
    }
    return device ? QFont(font, device) : font;
}

// Unlike GetColor this reports nothing as missing, so optional keys can be probed quietly.
bool CSkin::hasColor(const QString &key) const
{
    const SkinTheme *t = d->theme();
    return t && t->colors.contains(key);
}

bool CSkin::hasFont(const QString &key) const
{
    const SkinTheme *t = d->theme();
    return t && t->fonts.contains(key);
}

// True means a file was listed for the key when the skin was loaded; decoding it may still fail.
bool CSkin::hasImage(const QString &key) const
{
    const SkinTheme *t = d->theme();
    return t && t->images.contains(key);
}

QString CSkin::normalizeKey(const QString &key)
{
    // The qualifier matters: a bare normalizeKey would find this member and call itself without
    // end.
    return detail::normalizeKey(key);
}

} // namespace QuillonSkin
