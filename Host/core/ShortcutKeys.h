#pragma once
// The framework's shortcut table looked up by key text. Every key press of the program asks
// which shortcut its key text stands for, several times over (each main window's filter, the
// current panel, the link-group picker): the table is indexed by key text once and again only
// after it changed, so a key costs the same whatever the table holds.
//
// The framework hands the table out as a live map that the settings dialog edits in place and
// a reload refills. The index keeps a copy of the map it was built from; Qt's maps share their
// data until one of them changes, so a copy still shared with the live map is the proof that
// the index is current, found in constant time at each lookup. GUI thread only.

#include <Quillon/QuillonTypes.h>

#include <QHash>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <QVector>

namespace Quillon {
class CSystemConfig;
}

class CShortcutKeys
{
public:
    explicit CShortcutKeys(Quillon::CSystemConfig &config);

    // Reads the table (the framework reads its file at the first use) and indexes it now: the
    // start pays for a large file, not the user's first key press.
    void prepare() const;

    // The lowest identifier whose key text is text (compared as it is, case and all), as a
    // walk of the table in identifier order finds it first; 0 when none. The empty text (a key
    // without a name) finds nothing, so shortcuts left without a key never fire.
    int first(const QString &text) const;
    // The same among the identifiers from low to high.
    int firstIn(const QString &text, int low, int high) const;

    // What finding keys has cost so far: table entries read (and their key texts converted) to
    // index them, and lookups made. For tests: once the index stands, a key press reads no
    // entry, and makes as many lookups whatever the table holds.
    quint64 entriesIndexed() const { return m_entriesIndexed; }
    quint64 lookups() const { return m_lookups; }

private:
    // The index made again when the live table is no longer the one indexed.
    void refresh() const;
    // The identifiers of text, ascending; null when none.
    const QVector<int> *idsOf(const QString &text) const;

    Quillon::CSystemConfig &m_config;
    // The table the index was built from, sharing the live table's data while that is unchanged.
    mutable QMap<Quillon::ShortCut, Quillon::ShortCutContent> m_indexed;
    mutable bool m_built = false;
    mutable QHash<QString, QVector<int>> m_ids;
    mutable quint64 m_entriesIndexed = 0;
    mutable quint64 m_lookups = 0;
};
