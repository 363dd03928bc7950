#pragma once
// What a list file of the user's folder holds besides what its store models, so that a save
// writes it back as it was read: the document's other members, each entry's other fields (a
// later version's "version", a stock's "note"), and the entries the store does not take as its
// own (an account without a name, a price notice without its identifier, a stock the code table
// lacks). All of it is kept as the text it was read as and written back as that text: no
// number of it is rounded (9007199254740993, -0, 1.0 stay so), however QJsonValue would hold it.
//
// An entry the store holds takes, when written, the other fields of the entry read with the
// same identity; of entries read with one identity, the first written takes the first held,
// the second the second. An entry kept as it stands goes back after the entry held nearest
// before it in the file, at the start when none was, at the end when that one is no longer
// written. What the store models it writes itself or leaves out on purpose, and that never
// comes back from the read: a password the user asked to forget stays forgotten. An entry the
// store no longer writes goes with all its fields, and so does one it neither held nor kept (its
// store told why, and had the file kept beside it: SaveFile::reportTrimmedList). Once written,
// the file holds what was written, which the next save starts from.

#include "JsonText.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Quillon {

class UnmodelledMembers
{
public:
    // What a list's store models.
    struct Model
    {
        // The members of the document it writes, its list among them.
        QStringList members;
        // The list's member.
        QString list;
        // The fields of an entry it writes.
        QStringList fields;
        // What tells one entry of the list from another (a shortcut's identifier, a user's name).
        QString (*identity)(const QJsonObject &entry);
    };

private:
    struct Entry
    {
        enum class Use { Dropped, Held, AsRead };
        Use use = Use::Dropped;
        // Held: the entry as the store reads its identity from.
        QJsonObject object;
        // Where the entry stands in the file's text (findSpans). Its fields the store does not
        // model are looked up there when a save needs them.
        JsonText::Span span;
    };

public:
    // A save's document: what the store wrote over what the file held besides it.
    class Document
    {
    public:
        // The file's content in that form, what is kept spliced in as it was written.
        QByteArray text(QJsonDocument::JsonFormat format) const;
        // The entries of its list, those kept as they stand among them.
        int entries() const { return m_entries.size(); }

    private:
        friend class UnmodelledMembers;
        // Each text kept stands here as a string of the marker and its number, which no
        // other string of the document holds.
        QJsonObject m_document;
        QString m_marker;
        QVector<QByteArray> m_texts;
        // Each entry of the list written: how the store took it, and what tells its identity.
        QVector<Entry> m_entries;
    };

    explicit UnmodelledMembers(const Model &model);

    // The file as read: its text and the document parsed from it; an empty document for a
    // missing or damaged file. Every entry of its list goes with the next save until its
    // store holds or keeps it.
    void remember(const QByteArray &text, const QJsonObject &document);
    // The document as written, in the text written: the file holds it now.
    void remember(const Document &written, const QByteArray &text);
    void clear();
    // The document's member that holds the list.
    const QString &listMember() const { return m_model.list; }

    // The store took the index-th entry of the list read as one of its own.
    void hold(int index);
    // The store does not take the index-th entry: it is written back as it stands, in its place.
    void keepAsRead(int index);
    // The entries written back as they stand.
    int keptAsRead() const;
    // Whether the index-th entry of the list read holds fields its store does not model.
    bool holdsUnmodelled(int index);

    // The document to write: what the store wrote (its members, its list's entries) over what
    // the file held besides it.
    Document over(const QJsonObject &written);

private:
    // Finds in the file's text, once, its members the store does not model and where the
    // entries of its list stand: on the first save or look at an entry's fields, not with the
    // read, which the start waits for.
    void findSpans();
    // The entry's fields the store does not model, as written, by name.
    QMap<QString, QByteArray> fieldsOf(const Entry &entry) const;

    Model m_model;
    QByteArray m_text;
    bool m_spansFound = false;
    // The document's members the store does not model, as written, by name.
    QMap<QString, QByteArray> m_members;
    QVector<Entry> m_entries;
};

} // namespace Quillon
