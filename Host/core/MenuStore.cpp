#include "core/MenuStore.h"

#include "core/FileAccess.h"

#include <Quillon/SystemConfig.h>

#include <QDebug>
#include <QFile>
#include <QVector>

namespace {
const char *const kCommMenuFile = "comm_menu.dat";
}

CMenuStore::CMenuStore(Quillon::CSystemConfig &config)
    : m_config(config)
{
}

void CMenuStore::collectDefaultMenuItems()
{
    m_defaultMenuItems.clear();
    const Quillon::MenuItemConfig *root = m_config.getMenuConfig();
    if (!root)
        return;
    QVector<const Quillon::MenuItemConfig *> pending{root};
    while (!pending.isEmpty()) {
        const Quillon::MenuItemConfig *node = pending.takeLast();
        if (node->type == 1)
            m_defaultMenuItems.append(QString::fromStdString(node->name));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if (*it)
                pending.append(*it);
        }
    }
}

bool CMenuStore::loadCustomMenuItems()
{
    const QString path = m_config.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile));
    if (!QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << file.errorString();
        return false;
    }
    m_customMenuItems = QString::fromUtf8(file.readAll()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return true;
}

bool CMenuStore::setCustomMenuItems(QStringList names)
{
    m_customMenuItems = names;
    return saveCustomMenuItems();
}

bool CMenuStore::saveCustomMenuItems()
{
    const QString path = m_config.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile));
    return writeFileAtomically(path, m_customMenuItems.join(QLatin1Char(';')).toUtf8(), true);
}

void CMenuStore::clear()
{
    m_customMenuItems.clear();
}
