#include "core/MenuStore.h"

#include "core/FileAccess.h"
#include "core/LayoutBounds.h"
#include "core/SaveFailure.h"

#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QDebug>
#include <QStringRef>
#include <QTextCodec>
#include <QVector>

namespace {
const char *const kCommMenuFile = "comm_menu.dat";
// The file's bound, which its reader and its writer both hold to.
constexpr qint64 kMaxFileBytes =
    Quillon::UserListBounds::maxFileBytes(CMenuStore::MaxCustomMenuItems, CMenuStore::MaxCustomMenuItemBytes);

// The file's text as a start reads it; false when it is none: not UTF-8, or holding a null.
bool readText(const QByteArray &data, QString &text)
{
    QTextCodec::ConverterState state;
    text = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    return state.invalidChars == 0 && !text.contains(QChar::Null);
}

// The names of that text as a start takes them apart.
QVector<QStringRef> namesOf(const QString &text)
{
    return text.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QByteArray contentOf(const QStringList &names)
{
    return names.join(QLatin1Char(';')).toUtf8();
}

// Whether a start reads the name alone as itself: a list of such names, joined, is read back
// as it is.
bool readsBackAsItIs(const QString &name)
{
    QString text;
    if (!readText(name.toUtf8(), text))
        return false;
    const QVector<QStringRef> read = namesOf(text);
    return read.size() == 1 && read.first() == name;
}
} // namespace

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
    switch (SaveFile::readListFile(path, data, kMaxFileBytes, what, &error)) {
    case SaveFile::ReadStatus::Missing: return true;
    case SaveFile::ReadStatus::TooLarge: return false;
    case SaveFile::ReadStatus::Unreadable:
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << error;
        return false;
    case SaveFile::ReadStatus::Read: break;
    }
    QString text;
    if (!readText(data, text)) {
        SaveFile::markDamaged(path, QStringLiteral("not UTF-8 text"));
        return false;
    }
    // Names are made only of the entries kept.
    const QVector<QStringRef> names = namesOf(text);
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

bool CMenuStore::setCustomMenuItems(QStringList names, CSaveFailure *failure)
{
    if (refuses(names, failure))
        return false;
    // A file that cannot be written leaves the list in effect for this run.
    m_customMenuItems = names;
    return write(failure);
}

bool CMenuStore::saveCustomMenuItems(CSaveFailure *failure)
{
    return !refuses(m_customMenuItems, failure) && write(failure);
}

CSaveFailure CMenuStore::refusal(const QStringList &names) const
{
    if (names.size() > MaxCustomMenuItems) {
        return notSaved(tr("保存后将有%1项，超过下次启动能读取的%2项。请减少一些菜单项。")
                            .arg(names.size())
                            .arg(MaxCustomMenuItems));
    }
    const qint64 bytes = contentOf(names).size();
    if (bytes > kMaxFileBytes) {
        return notSaved(tr("保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。")
                            .arg(bytes)
                            .arg(kMaxFileBytes));
    }
    for (const QString &name : names) {
        if (readsBackAsItIs(name))
            continue;
        if (name.isEmpty())
            return notSaved(tr("有一项没有名称，下次启动读不到它。"));
        const QString shown = LayoutBounds::shownName(name);
        if (name.contains(QLatin1Char(';')))
            return notSaved(tr("菜单项“%1”含有分隔符“;”，下次启动会把它读成几项。").arg(shown));
        return notSaved(tr("菜单项“%1”含有下次启动读不回的字符。").arg(shown));
    }
    return CSaveFailure();
}

bool CMenuStore::refuses(const QStringList &names, CSaveFailure *failure) const
{
    const CSaveFailure refused = refusal(names);
    if (!refused.failed())
        return false;
    // The names themselves are the user's box's: a log line takes them badly.
    qWarning().noquote() << QStringLiteral("%1: not written: %2 names in %3 bytes, which its next start would not "
                                           "read back as they are; the file stays as it was")
                                .arg(m_config.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile)))
                                .arg(names.size())
                                .arg(contentOf(names).size());
    if (failure)
        *failure = refused;
    return true;
}

bool CMenuStore::write(CSaveFailure *failure)
{
    const QString path = m_config.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile));
    QString cause;
    if (writeFileAtomically(path, contentOf(m_customMenuItems), true, &cause))
        return true;
    if (failure)
        *failure = notSaved(cause);
    return false;
}

CSaveFailure CMenuStore::notSaved(const QString &cause)
{
    return CSaveFailure(tr("常用菜单"), QLatin1String(kCommMenuFile), cause);
}

void CMenuStore::clear()
{
    m_customMenuItems.clear();
}
