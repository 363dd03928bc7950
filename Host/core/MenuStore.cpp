#include "core/MenuStore.h"

#include "core/FileAccess.h"

#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QDebug>
#include <QStringRef>
#include <QTextCodec>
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
    QByteArray data;
    QString error;
    // Bounded by size as the framework's lists are: a larger file is not read at all.
    const QString what = QStringLiteral("%1 common-menu entries").arg(MaxCustomMenuItems);
    switch (SaveFile::readListFile(
        path, data, Quillon::UserListBounds::maxFileBytes(MaxCustomMenuItems, MaxCustomMenuItemBytes), what, &error)) {
    case SaveFile::ReadStatus::Missing: return true;
    case SaveFile::ReadStatus::TooLarge: return false;
    case SaveFile::ReadStatus::Unreadable:
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << error;
        return false;
    case SaveFile::ReadStatus::Read: break;
    }
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars > 0 || text.contains(QChar::Null)) {
        SaveFile::markDamaged(path, QStringLiteral("not UTF-8 text"));
        return false;
    }
    // Names are made only of the entries kept.
    const QVector<QStringRef> names = text.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_customMenuItems.clear();
    for (int i = 0; i < names.size() && i < MaxCustomMenuItems; ++i)
        m_customMenuItems.append(names.at(i).toString());
    const int dropped = names.size() - MaxCustomMenuItems;
    if (dropped > 0) {
        SaveFile::reportTrimmedList(
            path, QStringLiteral("%1 common-menu entries (at most %2)").arg(dropped).arg(MaxCustomMenuItems));
    }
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
