#include "core/VersionText.h"

#include <QCoreApplication>
#include <QLocale>

QString versionText;

QString programVersion()
{
    return QStringLiteral(HOST_VERSION);
}

QDate releaseDate()
{
    return QDate::fromString(QStringLiteral(HOST_RELEASE_DATE), Qt::ISODate);
}

void initVersionText()
{
    // The C locale's month names are English; the format itself is the translated part.
    const QString date =
        QLocale::c().toString(releaseDate(), QCoreApplication::translate("versionText", "yyyy年M月d日"));
    versionText = QStringLiteral("V%1 %2").arg(programVersion(), date);
}
