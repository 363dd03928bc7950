#pragma once
// The menu entries a user can pick for the common-menu strip: the defaults from
// the framework's menu tree and the user's own choice ("comm_menu.dat").

#include <QStringList>

namespace Quillon {
class CSystemConfig;
}

class CMenuStore
{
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
    bool setCustomMenuItems(QStringList names);
    bool saveCustomMenuItems();
    void clear();

private:
    Quillon::CSystemConfig &m_config;
    QStringList m_defaultMenuItems;
    QStringList m_customMenuItems;
};
