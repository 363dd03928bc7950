/*
 * Lookups go through idsOf, which refreshes the index if needed and returns the ascending
 * identifiers of a key text, from which the callers pick one.
 */
#include "core/ShortcutKeys.h"

#include <Quillon/SystemConfig.h>

#include <algorithm>

CShortcutKeys::CShortcutKeys(Quillon::CSystemConfig &config)
    : m_config(config)
{
}

void CShortcutKeys::prepare() const
{
    refresh();
}

void CShortcutKeys::refresh() const
{
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> &live = m_config.getShortCut();
    if (m_built && m_indexed.isSharedWith(live))
        return;
    m_indexed = live;
    m_built = true;
    m_ids.clear();
    // The map walks in identifier order: each list comes out ascending.
    for (auto it = m_indexed.cbegin(); it != m_indexed.cend(); ++it) {
        ++m_entriesIndexed;
        if (!it->key.isEmpty())
            m_ids[QString::fromUtf8(it->key)].append(it.key());
    }
}

const QVector<int> *CShortcutKeys::idsOf(const QString &text) const
{
    ++m_lookups;
    if (text.isEmpty())
        return nullptr;
    refresh();
    const auto found = m_ids.constFind(text);
    // Points into the index, so it holds only until the next rebuild.
    return found == m_ids.cend() ? nullptr : &found.value();
}

int CShortcutKeys::first(const QString &text) const
{
    const QVector<int> *ids = idsOf(text);
    if (!ids)
        return 0;
    // A list is created only by appending to it, so it has a first element.
    return ids->first();
}

int CShortcutKeys::firstIn(const QString &text, int low, int high) const
{
    const QVector<int> *ids = idsOf(text);
    if (!ids)
        return 0;
    // With identifiers 3, 12 and 40, the range 10 to 20 gives 12, while 13 to 20 stops at 40 and
    // gives 0.
    const auto it = std::lower_bound(ids->cbegin(), ids->cend(), low);
    return it != ids->cend() && *it <= high ? *it : 0;
}
