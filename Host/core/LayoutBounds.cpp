#include "core/LayoutBounds.h"

#include <QDataStream>
#include <QDebug>
#include <QList>

namespace LayoutBounds {

namespace {

// QSplitter's marker and the newest state version it reads.
constexpr qint32 SplitterMarker = 0xff;
constexpr qint32 SplitterVersion = 1;

// What stands for the cut end of a name.
const QChar Ellipsis(0x2026);
// The most digits of a number at a name's end that a cut keeps: an int's, and far less than a name shows.
constexpr int MaxNumberDigits = 10;

// "(n)" at the end of name, as numbered pages and copies have it; empty when there is none.
QString numberAtEnd(const QString &name)
{
    if (!name.endsWith(QLatin1Char(')')))
        return QString();
    int open = name.size() - 2;
    while (open >= 0 && name.at(open).isDigit() && name.at(open).unicode() < 0x80)
        --open;
    const int digits = name.size() - 2 - open;
    if (open < 0 || name.at(open) != QLatin1Char('(') || digits < 1 || digits > MaxNumberDigits)
        return QString();
    return name.mid(open);
}

QString longNameText(const QString &name)
{
    return QStringLiteral("\"%1\" (%2 characters)").arg(shownName(name)).arg(name.size());
}

} // namespace

int bounded(int value, int least, int most, const char *key)
{
    if (value >= least && value <= most)
        return value;
    const int result = qBound(least, value, most);
    qWarning().noquote() << QStringLiteral("layout: %1 = %2 out of range [%3, %4], %5 used")
                                .arg(QLatin1String(key))
                                .arg(value)
                                .arg(least)
                                .arg(most)
                                .arg(result);
    return result;
}

QMargins margins(const QMargins &value, const char *key)
{
    return QMargins(bounded(value.left(), 0, MaxSpacing, key), bounded(value.top(), 0, MaxSpacing, key),
                    bounded(value.right(), 0, MaxSpacing, key), bounded(value.bottom(), 0, MaxSpacing, key));
}

QByteArray splitterState(const QByteArray &state)
{
    QDataStream in(state);
    qint32 marker = 0;
    qint32 version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != SplitterMarker || version < 0 || version > SplitterVersion)
        return QByteArray();
    // The sizes one by one: Qt's own reading reserves room for whatever count the state claims.
    quint32 count = 0;
    in >> count;
    QList<int> sizes;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 length = 0;
        in >> length;
        sizes.append(bounded(length, 0, MaxSize, "splitter_state size"));
    }
    bool collapsible = false;
    qint32 handle = 0;
    bool opaque = false;
    qint32 orientation = 0;
    bool opaqueSet = false;
    in >> collapsible >> handle >> opaque >> orientation;
    if (version >= 1)
        in >> opaqueSet;
    if (in.status() != QDataStream::Ok)
        return QByteArray();

    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    out << marker << version << sizes << collapsible << bounded(handle, 0, MaxSpacing, "splitter_state handle")
        << opaque << (orientation == Qt::Vertical ? qint32(Qt::Vertical) : qint32(Qt::Horizontal));
    if (version >= 1)
        out << opaqueSet;
    return result;
}

QString shownName(const QString &name, const char *what)
{
    if (name.size() <= MaxNameLength)
        return name;
    const QString number = numberAtEnd(name);
    int kept = MaxNameLength - 1 - number.size();
    // Never half of a character outside the BMP.
    if (name.at(kept - 1).isHighSurrogate())
        --kept;
    if (what)
        qWarning().noquote() << QStringLiteral("%1 shown cut to %2 characters: %3")
                                    .arg(QLatin1String(what))
                                    .arg(MaxNameLength)
                                    .arg(longNameText(name));
    return name.left(kept) + Ellipsis + number;
}

int reportLongNames(const QStringList &names, const char *what, const QString &file)
{
    int count = 0;
    QString first;
    for (const QString &name : names) {
        if (name.size() <= MaxNameLength)
            continue;
        if (count++ == 0)
            first = name;
    }
    if (count > 0)
        qWarning().noquote() << QStringLiteral("%1: %2 %3 longer than %4 characters, shown cut; the first: %5")
                                    .arg(file)
                                    .arg(count)
                                    .arg(QLatin1String(what))
                                    .arg(MaxNameLength)
                                    .arg(longNameText(first));
    return count;
}

} // namespace LayoutBounds
