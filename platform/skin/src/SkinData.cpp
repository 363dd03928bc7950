/*
 * Reads a skin folder from disk into a SkinIndex and one SkinTheme per skin. CSkin::Load calls
 * readIndex first and then readTheme for the entries it found. Both build a local result and
 * assign it to the caller's object at the very end, so a failure leaves that object untouched and
 * puts the reason in *error. Images are listed by path and not opened here. Colours must be read
 * before the style sheet, because its tokens are replaced with their values.
 */
#include "SkinData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace QuillonSkin {
namespace detail {

namespace {

// `out` is written on success alone. A file whose root is an array parses without error, which is
// why isObject is checked too.
bool readJsonObject(const QString &path, QJsonObject *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("not a JSON object: ") + path;
        return false;
    }
    *out = doc.object();
    return true;
}

// Names in the index become paths: keep them to one plain path component.
bool isPlainName(const QString &name)
{
    // "dark_2" passes; "..", "a/b" and an empty name do not. The check is applied to a skin's
    // folder, while its display name may be any non-empty text.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(name).hasMatch();
}

bool isPlainRelativeFile(const QString &path)
{
    // "styles/large.json" passes; "../x.json", "/x.json" and "a//b.json" do not, since a dot is
    // accepted just before "json".
    static const QRegularExpression plain(QStringLiteral("^([A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\\.json$"));
    return plain.match(path).hasMatch();
}

// Adds to the map without clearing it, so readTheme can read two files into one map. On failure
// the fonts read so far stay in it, hence the caller passes a map it can discard.
bool readFonts(const QString &path, KeyMap<FontSpec> *fonts, QString *error)
{
    QJsonObject object;
    if (!readJsonObject(path, &object, error))
        return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonObject spec = it.value().toObject();
        FontSpec font;
        font.family = spec.value(QStringLiteral("family")).toString();
        // A missing or non-numeric size becomes 12, while an explicit 0 or negative one is refused
        // below. An entry that is not an object has no family and is refused as well.
        font.pixelSize = spec.value(QStringLiteral("pixelSize")).toDouble(12);
        font.bold = spec.value(QStringLiteral("bold")).toBool(false);
        if (font.family.isEmpty() || font.pixelSize <= 0) {
            *error = QStringLiteral("bad font \"%1\" in %2").arg(it.key(), path);
            return false;
        }
        fonts->insert(it.key(), font);
    }
    return true;
}

QString cssColor(const QColor &c)
{
    // name() gives "#rrggbb" and drops alpha, so it serves opaque colours alone. Half-transparent
    // red becomes "rgba(255,0,0,128)", with alpha from 0 to 255 as Qt style sheets accept it.
    if (c.alpha() == 255)
        return c.name();
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A file that cannot be opened reads as empty text, which makes both style.qss files optional.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString normalizeKey(const QString &key)
{
    // The order matters: trimming and turning backslashes round come first, so that leading ones
    // are stripped too. "\icons\Close.PNG" becomes "icons/Close". One suffix is removed, so
    // "a.png.png" keeps "a.png".
    QString k = key.trimmed();
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.startsWith(QLatin1Char('/')))
        k.remove(0, 1);
    if (k.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        k.chop(4);
    return k;
}

bool readIndex(const QString &root, SkinIndex *index, QString *error)
{
    if (!QFileInfo(root).isDir()) {
        *error = QStringLiteral("no skin folder ") + root;
        return false;
    }
    QJsonObject object;
    if (!readJsonObject(QDir(root).filePath(QStringLiteral("skin.json")), &object, error))
        return false;

    SkinIndex result;
    for (const QJsonValue value : object.value(QStringLiteral("skins")).toArray()) {
        SkinEntry skin;
        skin.name = value.toObject().value(QStringLiteral("name")).toString();
        skin.folder = value.toObject().value(QStringLiteral("folder")).toString();
        if (skin.name.isEmpty() || !isPlainName(skin.folder)) {
            *error = QStringLiteral("bad skin entry in the index");
            return false;
        }
        result.skins.append(skin);
    }
    for (const QJsonValue value : object.value(QStringLiteral("styles")).toArray()) {
        StyleEntry style;
        style.name = value.toObject().value(QStringLiteral("name")).toString();
        const QString file = value.toObject().value(QStringLiteral("file")).toString();
        QJsonObject styleObject;
        if (style.name.isEmpty() || !isPlainRelativeFile(file)
            || !readJsonObject(QDir(root).filePath(file), &styleObject, error)) {
            // readJsonObject may already have given a more exact reason, which is kept. This
            // relies on *error being empty when readIndex is called.
            if (error->isEmpty())
                *error = QStringLiteral("bad style entry in the index");
            return false;
        }
        style.fontScale = styleObject.value(QStringLiteral("fontScale")).toDouble(1.0);
        // Both limits are allowed, and a missing value counts as 1.0. Written as a negated range,
        // the test also refuses NaN.
        if (!(style.fontScale >= 0.5 && style.fontScale <= 2.0)) {
            *error = QStringLiteral("font scale out of range in ") + file;
            return false;
        }
        style.rowScale = styleObject.value(QStringLiteral("rowScale")).toDouble(1.0);
        if (!(style.rowScale >= 0.5 && style.rowScale <= 2.0)) {
            *error = QStringLiteral("row scale out of range in ") + file;
            return false;
        }
        result.styles.append(style);
    }
    // With at least one of each, position 0 is a valid default, and CSkin can index both lists
    // unchecked.
    if (result.skins.isEmpty() || result.styles.isEmpty()) {
        *error = QStringLiteral("the index names no skin or no style");
        return false;
    }
    const QJsonObject defaults = object.value(QStringLiteral("default")).toObject();
    const QString defaultSkin = defaults.value(QStringLiteral("skin")).toString();
    const QString defaultStyle = defaults.value(QStringLiteral("style")).toString();
    // An absent or unknown default name leaves the first skin. The loop has no break, so among
    // equal names the last one counts.
    result.defaultSkin = 0;
    for (int i = 0; i < result.skins.size(); ++i)
        if (result.skins.at(i).name == defaultSkin)
            result.defaultSkin = i;
    result.defaultStyle = 0;
    for (int i = 0; i < result.styles.size(); ++i)
        if (result.styles.at(i).name == defaultStyle)
            result.defaultStyle = i;
    *index = result;
    return true;
}

bool readTheme(const QString &root, const SkinEntry &skin, SkinTheme *theme, QString *error)
{
    const QDir rootDir(root);
    const QString folder = rootDir.filePath(skin.folder);
    SkinTheme result;

    QJsonObject colors;
    if (!readJsonObject(folder + QStringLiteral("/colors.json"), &colors, error))
        return false;
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        // A value that is not a string reads as empty text, which is no valid colour, so the whole
        // skin is refused.
        const QColor color(it.value().toString());
        if (!color.isValid()) {
            *error = QStringLiteral("bad colour \"%1\" in skin %2").arg(it.key(), skin.folder);
            return false;
        }
        result.colors.insert(it.key(), color);
    }

    if (!readFonts(rootDir.filePath(QStringLiteral("fonts.json")), &result.fonts, error))
        return false;
    // The shared fonts.json above is required; the skin's own is optional and read second into the
    // same map.
    const QString ownFonts = folder + QStringLiteral("/fonts.json");
    if (QFileInfo::exists(ownFonts) && !readFonts(ownFonts, &result.fonts, error))
        return false;

    const QDir images(folder + QStringLiteral("/images"));
    if (!images.exists()) {
        *error = QStringLiteral("no images in skin ") + skin.folder;
        return false;
    }
    QDirIterator it(images.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The key is the path below "images", so images/toolbar/Close.png is stored as
        // "toolbar/Close.png".
        result.images.insert(images.relativeFilePath(file), file);
    }

    // The shared sheet comes first, so the skin's rules win where both are equally specific.
    QString sheet =
        readText(rootDir.filePath(QStringLiteral("style.qss"))) + readText(folder + QStringLiteral("/style.qss"));
    static const QRegularExpression token(QStringLiteral("@([A-Za-z0-9_]+)@"));
    QString resolved;
    // End of the previous token; the text between tokens is copied from here.
    int last = 0;
    for (auto m = token.globalMatch(sheet); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        resolved += sheet.midRef(last, match.capturedStart() - last);
        const QString key = match.captured(1);
        const QColor *color = result.colors.find(key);
        // "Skin" is reserved for the skin's absolute folder, even if a colour has that name. Any
        // other unknown token becomes magenta.
        if (key == QLatin1String("Skin"))
            resolved += QDir(folder).absolutePath();
        else
            resolved += cssColor(color ? *color : QColor(Qt::magenta));
        last = match.capturedEnd();
    }
    // Copies what follows the last token, or the whole sheet when it has none.
    resolved += sheet.midRef(last);
    result.styleSheet = resolved;

    *theme = result;
    return true;
}

} // namespace detail
} // namespace QuillonSkin
