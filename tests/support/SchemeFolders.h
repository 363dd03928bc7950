#pragma once
// Folders for the screen-scheme tests: a user folder without a scheme file, the scheme
// store read afresh from it, and schemes made to order.

#include "support/ConfigFolders.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace TestConfig {

// A scheme of that many windows, each showing no view.
inline QJsonObject schemeNamed(const QString &name, int frames = 1)
{
    QJsonArray list;
    for (int i = 0; i < frames; ++i)
        list.append(QJsonObject{{"views", QJsonArray()}, {"screen", i}, {"current", 0}, {"menus", QJsonObject()}});
    return QJsonObject{{"name", name}, {"frames", list}};
}

class SchemeFolders : public Folders
{
protected:
    static CSchemeStore &schemes() { return CHostContext::instance().schemes(); }

    // Fresh folders for one test: no scheme file, scheme saving switched by `saveSetting`,
    // the windows saved under "方案一".
    void resetFolders(bool saveSetting)
    {
        for (const QString &name : QDir(m_userDir.path()).entryList(QDir::Files))
            QFile::remove(userFile(name));
        writeFile(systemFile("quillon.json"), QJsonDocument(QJsonObject{{"saveScheme", saveSetting}}).toJson());
        useFolders();
        QVERIFY(schemes().loadSchemeConfigure());
        schemes().setAutoSaveSchemeFlag(true);
        schemes().setSchemeName(QStringLiteral("方案一"));
    }
};

} // namespace TestConfig
