// skingen <data folder> <output skin folder>
// Lays out the program's skin folder: copies the index, colours, fonts, styles and style
// sheet, and paints every image of the table in each skin's colours. The index is written
// last, so its presence marks a complete folder.

#include "ImagePainter.h"

#include <SaveFile.h>

#include <cstdio>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds a complete skin folder from a data folder in a single pass, with main running the steps
// in order and the helpers only reporting success or failure. The index is parsed before the
// output folder is emptied, and its skin entries later drive the painting: each names a folder
// whose colours become the palette for the whole image table. The first failed step ends the run,
// because main returns the 1 that comes back from here as the exit code.
int fail(const QString &message)
{
    std::fprintf(stderr, "skingen: %s\n", qPrintable(message));
    return 1;
}

// Gives true only for a file that opens, parses and has an object at its top level; an array
// counts as failure. On failure the target object is left as it was.
bool readJson(const QString &path, QJsonObject *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *out = doc.object();
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return SaveFile::writeFile(path, bytes);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QGuiApplication constructor, which picks the platform plugin. Painting
    // then needs no display, while a platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: skingen <data folder> <output skin folder>"));
    const QDir data(args.at(1));
    // Cleaning drops a trailing slash, after which fileName would be empty: "out/skin/" ends in
    // "skin" and passes the check.
    const QString out = QDir::cleanPath(QFileInfo(args.at(2)).absoluteFilePath());
    // Everything below this folder is deleted further down, so a mistyped path with another last
    // part is refused here.
    if (QFileInfo(out).fileName() != QLatin1String("skin"))
        return fail(QStringLiteral("the output folder must be named \"skin\": ") + out);

    QJsonObject index;
    if (!readJson(data.filePath(QStringLiteral("skin.json")), &index))
        return fail(QStringLiteral("cannot read the index in ") + data.path());

    // Start from an empty folder so renamed or dropped images do not linger.
    QDir(out).removeRecursively();
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot create ") + out);

    QDirIterator it(data.path(), {QStringLiteral("*.json"), QStringLiteral("*.qss")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = data.relativeFilePath(source);
        // Compares the whole relative path, so a skin.json in a subfolder is still copied.
        if (relative == QLatin1String("skin.json"))
            continue;
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly) || !writeBytes(out + QLatin1Char('/') + relative, file.readAll()))
            return fail(QStringLiteral("cannot copy ") + source);
    }

    const QJsonArray skins = index.value(QStringLiteral("skins")).toArray();
    for (const QJsonValue &entry : skins) {
        const QString folder = entry.toObject().value(QStringLiteral("folder")).toString();
        QJsonObject colors;
        // An empty folder name would make the path start with a slash, and filePath returns
        // absolute paths unchanged, leading out of the data folder.
        if (folder.isEmpty() || !readJson(data.filePath(folder + QStringLiteral("/colors.json")), &colors))
            return fail(QStringLiteral("cannot read the colours of skin folder ") + folder);
        SkinGen::Palette palette;
        for (auto c = colors.begin(); c != colors.end(); ++c)
            palette.insert(c.key(), QColor(c.value().toString()));
        for (const SkinGen::ImageSpec &spec : SkinGen::imageTable()) {
            const QString path =
                out + QLatin1Char('/') + folder + QStringLiteral("/images/") + spec.key + QStringLiteral(".png");
            // Keys may contain subfolders, and QImage::save does not create them.
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!SkinGen::paintImage(spec, palette).save(path, "PNG"))
                return fail(QStringLiteral("cannot write ") + path);
        }
    }

    QFile indexFile(data.filePath(QStringLiteral("skin.json")));
    if (!indexFile.open(QIODevice::ReadOnly) || !writeBytes(out + QStringLiteral("/skin.json"), indexFile.readAll()))
        return fail(QStringLiteral("cannot write the index"));
    return 0;
}
