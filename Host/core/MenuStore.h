#pragma once
// The menu entries a user can pick for the common-menu strip: the defaults from
// the framework's menu tree and the user's own choice ("comm_menu.dat").

#include <QCoreApplication>
#include <QStringList>

namespace Quillon {
class CSystemConfig;
}

class CSaveFailure;

class CMenuStore
{
    Q_DECLARE_TR_FUNCTIONS(CMenuStore)

public:
    explicit CMenuStore(Quillon::CSystemConfig &config);

    // The most names read from comm_menu.dat: each is a button of the common-menu strip, and the
    // menu tree they name holds tens of entries. Past it the rest is told once and the file kept
    // whole beside it by its next save. A file larger than the bound's names may take
    // (MaxCustomMenuItemBytes each) is not read at all, and kept whole the same way.
    static constexpr int MaxCustomMenuItems = 200;
    // A menu item's name and its separator: names of the menu tree are a few words.
    static constexpr qint64 MaxCustomMenuItemBytes = 256;

    // Every command entry of the menu tree, depth first, each node before its children.
    void collectDefaultMenuItems();
    QStringList defaultMenuItems() const { return m_defaultMenuItems; }
    // The user's entries, else the defaults.
    QStringList customMenuItems() const { return m_customMenuItems.isEmpty() ? m_defaultMenuItems : m_customMenuItems; }

    bool loadCustomMenuItems();
    // Replaces the user's list and writes it. Refused, the list and the file as they were, when
    // the next start would not read the names back as they are (refusal); a write that failed
    // leaves the list in effect for this run. False either way, failure (when given) saying why.
    bool setCustomMenuItems(QStringList names, CSaveFailure *failure = nullptr);
    bool saveCustomMenuItems(CSaveFailure *failure = nullptr);
    // Why the next start would not read these names back as they are: more names or bytes than
    // it reads, or a name it skips (empty), splits (holding ";") or takes for damage; nothing
    // failed when it would.
    CSaveFailure refusal(const QStringList &names) const;
    void clear();

private:
    // Whether the names are refused, logged and handed to failure.
    bool refuses(const QStringList &names, CSaveFailure *failure) const;
    bool write(CSaveFailure *failure);
    // What the user is told of the file not written, and why.
    static CSaveFailure notSaved(const QString &cause);

    Quillon::CSystemConfig &m_config;
    QStringList m_defaultMenuItems;
    QStringList m_customMenuItems;
};
