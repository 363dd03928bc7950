#pragma once
// What the user's templates name as their pictures ("icon"): in the templates' file and in
// every copy of it the program kept beside it (".bad", ".full" and their numbered copies),
// every template of each. A file is read whole or not at all, and one that cannot be read
// names every picture: known() is false then, and no picture may go. Plain data, thread
// agnostic: the picture sweep reads it on a thread of its own, the store on the GUI thread.

#include <QByteArray>
#include <QMultiHash>
#include <QString>

#include <atomic>

class QJsonArray;

class CPictureNames
{
public:
    // The templates' file: nothing in its place names nothing; otherwise it is read whole
    // (through a link to a regular file) and must be a JSON list. A link that leads nowhere or
    // to itself, a file that cannot be read, one past the read bound or no list is unknown.
    void addTemplatesFile(const QString &path);
    // Every copy kept beside the templates' file, each read whole: a list names the pictures
    // of all its templates; anything else (the damaged file a ".bad" copy keeps) every picture
    // name its text holds. A copy that cannot be read is unknown. Stops between copies once
    // stop (when given) is set, unknown then.
    void addKeptCopies(const QString &templatesFile, const std::atomic<bool> *stop = nullptr);
    // One file read as a kept copy is: the damaged templates' file its next save keeps.
    void addKeptCopy(const QString &path);

    bool known() const { return m_known; }
    // The first file that could not be read, and why; empty while known.
    QString unknownFile() const { return m_unknownFile; }
    QString unknownCause() const { return m_unknownCause; }

    // Whether a template read names the picture.
    bool names(const QString &picture) const { return m_labels.contains(picture); }
    // Whether a template of another label than label names it (text that is no list names
    // its pictures under no label: another's).
    bool namesApartFrom(const QString &picture, const QString &label) const;

private:
    // What a file that is no JSON list names: every picture (the templates' file), or what its
    // text holds (a kept copy).
    enum class NotAList { Unknown, NamesItsText };
    void add(const QString &path, NotAList notAList);
    // The whole file in data, or false: unknown unless nothing is in its place.
    bool readWhole(const QString &path, QByteArray &data);
    void addList(const QJsonArray &list);
    void addText(const QByteArray &text);
    void setUnknown(const QString &file, const QString &cause);

    bool m_known = true;
    QString m_unknownFile;
    QString m_unknownCause;
    // Picture -> label of each template that names it.
    QMultiHash<QString, QString> m_labels;
};
