#pragma once
// What a list file of the user's folder holds besides what its store models, so that a save
// writes it back as it was read: the document's other members, and each entry's other fields
// (a later version's "version", a stock's "note"). An entry the store writes takes the other
// fields of the entry read with the same identity; of entries read with one identity, the
// first written takes the first read, the second the second. What the store models it writes
// itself or leaves out on purpose, and that never comes back from the read: a password the
// user asked to forget stays forgotten. An entry the store no longer writes goes with all its
// fields. Once written, the file holds what was written, which the next save starts from.

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

    explicit UnmodelledMembers(const Model &model);

    // The document as read, or as last written; an empty one for a missing or damaged file.
    void remember(const QJsonObject &document);
    void clear() { m_document = QJsonObject(); }
    // The document's member that holds the list.
    const QString &listMember() const { return m_model.list; }

    // The document to write: what the store wrote (its members, its list's entries) over what
    // the file held besides it.
    QJsonObject over(const QJsonObject &written) const;

private:
    Model m_model;
    QJsonObject m_document;
};

} // namespace Quillon
