/*
 * Carries the parts of a list file that its store doesn't know through a save unchanged. The
 * file's text is remembered after a read, the store marks each entry as held or kept, and over
 * merges what the store wrote with the rest. Kept texts stand in the merged document as marker
 * strings, which Document::text replaces with the raw text, so they never pass through QJsonValue.
 * After writing, the document and its text have to be remembered again, since the next save starts
 * from them.
 */
#include "UnmodelledMembers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QRandomGenerator>

#include <algorithm>

namespace Quillon {

namespace {

// A marker no file can have been written with: made anew for each save.
QString freshMarker()
{
    // Two 64-bit numbers, each padded to 16 hex digits, make a repeat practically impossible. The
    // closing dash keeps them apart from the number of the text that follows.
    QRandomGenerator *random = QRandomGenerator::global();
    return QStringLiteral("korvex-kept-%1%2-")
        .arg(random->generate64(), 16, 16, QLatin1Char('0'))
        .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

UnmodelledMembers::UnmodelledMembers(const Model &model)
    : m_model(model)
{
}

void UnmodelledMembers::findSpans()
{
    // One scan serves until clear is called. Both remember functions call it, so a new text is
    // scanned afresh.
    if (m_spansFound)
        return;
    m_spansFound = true;
    JsonText::Span list;
    for (const JsonText::Member &member : JsonText::members(m_text, JsonText::whole(m_text))) {
        if (member.name == m_model.list)
            list = member.value;
        else if (!m_model.members.contains(member.name))
            m_members.insert(member.name, JsonText::textOf(m_text, member.value));
    }
    const QVector<JsonText::Span> spans = JsonText::elements(m_text, list);
    // Parsed or written, the text holds as many.
    m_entries.resize(std::min(m_entries.size(), spans.size()));
    // Entries taken over from a written document may still carry spans into the text before it;
    // here they get their places in the present one.
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].span = spans.at(i);
}

void UnmodelledMembers::remember(const QByteArray &text, const QJsonObject &document)
{
    // For an empty document this is all that happens, so the next save has nothing to merge.
    clear();
    if (document.isEmpty())
        return;
    m_text = text;
    const QJsonArray read = document.value(m_model.list).toArray();
    m_entries.resize(read.size());
    // An element that is no object leaves an empty object here but keeps its index, so that hold
    // and keepAsRead count as the list read does.
    for (int i = 0; i < read.size(); ++i)
        m_entries[i].object = read.at(i).toObject();
}

// The text must be the one made from this document, as entries and list elements are matched by
// position. The entries bring their marks along, so the store needn't hold or keep them again.
void UnmodelledMembers::remember(const Document &written, const QByteArray &text)
{
    clear();
    m_text = text;
    m_entries = written.m_entries;
}

void UnmodelledMembers::clear()
{
    m_text.clear();
    m_spansFound = false;
    m_members.clear();
    m_entries.clear();
}

void UnmodelledMembers::hold(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index].use = Entry::Use::Held;
}

void UnmodelledMembers::keepAsRead(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index].use = Entry::Use::AsRead;
}

int UnmodelledMembers::keptAsRead() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &entry) { return entry.use == Entry::Use::AsRead; }));
}

bool UnmodelledMembers::holdsUnmodelled(int index)
{
    // Runs before the index is checked, because it can shorten the list of entries.
    findSpans();
    return index >= 0 && index < m_entries.size() && !fieldsOf(m_entries.at(index)).isEmpty();
}

// Relies on the spans, so findSpans has to have run.
QMap<QString, QByteArray> UnmodelledMembers::fieldsOf(const Entry &entry) const
{
    QMap<QString, QByteArray> fields;
    for (const JsonText::Member &field : JsonText::members(m_text, entry.span)) {
        if (!m_model.fields.contains(field.name))
            fields.insert(field.name, JsonText::textOf(m_text, field.value));
    }
    return fields;
}

// Pairs the entries written with those held, then builds the list with the kept ones in their
// places. The marks stay as they were, so a save that fails can simply be tried again.
UnmodelledMembers::Document UnmodelledMembers::over(const QJsonObject &written)
{
    findSpans();
    // The entries held, by identity, in the order read; those kept as they stand, by the entry
    // held nearest before them (-1 for none).
    QHash<QString, QVector<int>> held;
    QHash<int, QVector<int>> keptAfter;
    int lastHeld = -1;
    // For a list of kept, held, kept, the first goes under -1 and the third under 1, the index of
    // the held one before it.
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (entry.use == Entry::Use::Held) {
            held[m_model.identity(entry.object)].append(i);
            lastHeld = i;
        } else if (entry.use == Entry::Use::AsRead) {
            keptAfter[lastHeld].append(i);
        }
    }
    const QJsonArray entries = written.value(m_model.list).toArray();
    // The held entry each written one takes the fields of (-1 for none).
    QVector<int> takes(entries.size(), -1);
    // Counts how many held entries of an identity are used up. If A was read at 1 and 4 and is
    // written three times, the three take 1, 4 and none.
    QHash<QString, int> taken;
    for (int j = 0; j < entries.size(); ++j) {
        if (!entries.at(j).isObject())
            continue;
        const QString identity = m_model.identity(entries.at(j).toObject());
        const auto found = held.constFind(identity);
        int &next = taken[identity];
        if (found != held.constEnd() && next < found->size())
            takes[j] = found->at(next++);
    }

    for (;;) {
        Document document;
        document.m_marker = freshMarker();
        const auto asRead = [&document](const QByteArray &text) {
            document.m_texts.append(text);
            return QJsonValue(document.m_marker + QString::number(document.m_texts.size() - 1));
        };
        QJsonArray list;
        QVector<bool> placed(m_entries.size(), false);
        // The list and the document's entries grow together here and below, so that equal
        // positions mean the same entry when the document is remembered.
        const auto keptAfterRead = [&](int index) {
            for (int kept : keptAfter.value(index)) {
                list.append(asRead(JsonText::textOf(m_text, m_entries.at(kept).span)));
                document.m_entries.append(m_entries.at(kept));
                placed[kept] = true;
            }
        };
        keptAfterRead(-1);
        for (int j = 0; j < entries.size(); ++j) {
            const QJsonValue value = entries.at(j);
            Entry entry;
            // What the store wrote that is no object is kept as it wrote it.
            entry.use = value.isObject() ? Entry::Use::Held : Entry::Use::AsRead;
            entry.object = value.toObject();
            QJsonObject object = entry.object;
            if (takes.at(j) >= 0) {
                const QMap<QString, QByteArray> fields = fieldsOf(m_entries.at(takes.at(j)));
                for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
                    // What the store wrote goes before what was read under the same name.
                    if (!object.contains(it.key()))
                        object.insert(it.key(), asRead(it.value()));
                }
            }
            list.append(value.isObject() ? QJsonValue(object) : value);
            document.m_entries.append(entry);
            if (takes.at(j) >= 0)
                keptAfterRead(takes.at(j));
        }
        // Those whose entry before them is no longer written, in the order read.
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).use == Entry::Use::AsRead && !placed.at(i)) {
                list.append(asRead(JsonText::textOf(m_text, m_entries.at(i).span)));
                document.m_entries.append(m_entries.at(i));
            }
        }

        QJsonObject members = written;
        for (auto it = m_members.constBegin(); it != m_members.constEnd(); ++it) {
            if (!members.contains(it.key()))
                members.insert(it.key(), asRead(it.value()));
        }
        // Comes last, to put the merged list in place of the one the store wrote.
        members.insert(m_model.list, list);
        document.m_document = members;
        // A string the store wrote that held the marker would be taken for one of the texts.
        const QByteArray plain = QJsonDocument(members).toJson(QJsonDocument::Compact);
        // Counts strings that begin with the marker, names included. With 3 texts and a count of
        // 4, one came from the store, and the whole document is built again with a new marker.
        if (plain.count('"' + document.m_marker.toLatin1()) == document.m_texts.size())
            return document;
    }
}

QByteArray UnmodelledMembers::Document::text(QJsonDocument::JsonFormat format) const
{
    const QByteArray plain = QJsonDocument(m_document).toJson(format);
    const QByteArray marker = '"' + m_marker.toLatin1();
    QByteArray text;
    text.reserve(plain.size());
    int from = 0;
    // Each round copies what stands before a marker string, then the text it stands for. The
    // string is replaced along with both its quotes, so a kept 1.0 comes out as a number. Kept
    // texts retain their own spacing whatever the format.
    for (int at = plain.indexOf(marker); at >= 0; at = plain.indexOf(marker, from)) {
        const int number = at + marker.size();
        const int end = plain.indexOf('"', number);
        bool ok = false;
        const int index = plain.mid(number, end - number).toInt(&ok);
        text.append(plain.constData() + from, at - from);
        // A string with no valid number after the marker is copied as it stands, closing quote
        // included.
        if (ok && index >= 0 && index < m_texts.size())
            text.append(m_texts.at(index));
        else
            text.append(plain.constData() + at, end + 1 - at);
        from = end + 1;
    }
    // The rest after the last marker string, or the whole document when nothing was kept.
    text.append(plain.constData() + from, plain.size() - from);
    return text;
}

} // namespace Quillon
