#include "core/VersionText.h"

#include <QCoreApplication>

QString versionText;

void initVersionText()
{
    versionText = QCoreApplication::translate("versionText", "V1.3.4 2025年9月17日");
}
