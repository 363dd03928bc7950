#pragma once
// The user's templates' file and the copies kept of it, made from a short description, for the
// tests of what names a template picture.

#include "support/ConfigFolders.h"
#include "support/FifoGuard.h"

#include <SaveFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <memory>
#include <vector>

namespace TemplateFiles {

// The picture name of "P<n>", in the program's form; what follows "P<n>" (".korvex-save-...")
// stays.
inline QString picture(const QString &key)
{
    const int end = key.indexOf(QLatin1Char('.'));
    const int n = key.mid(1, end < 0 ? -1 : end - 1).toInt();
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))
           + (end < 0 ? QString() : key.mid(end));
}

// Files made from descriptions, and what keeps them as described (unreadable, FIFOs) while
// it lives. A description: "list:P1 - P2" (templates "T0", "T1", ... naming those pictures in
// order, "-" none), "text:..." (as it stands, each "P<n>" a picture's name), "link:<name>" (a
// link to that name beside it), "fifo", "folder", "large" (past the read bound); any of them
// after "unreadable:" (mode 0, and the calling thread without root's override, which threads
// it starts from then on inherit).
class Placed
{
public:
    void place(const QString &path, QString what)
    {
        const bool closed = what.startsWith(QLatin1String("unreadable:"));
        if (closed)
            what = what.section(QLatin1Char(':'), 1);
        const QString kind = what.section(QLatin1Char(':'), 0, 0);
        const QString value = what.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("list")) {
            QJsonArray list;
            for (const QString &key : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                QJsonObject view{{"label", QStringLiteral("T%1").arg(list.size())}, {"page", QJsonArray{1}}};
                if (key != QLatin1String("-"))
                    view.insert("icon", picture(key));
                list.append(view);
            }
            TestConfig::writeFile(path, QJsonDocument(list).toJson());
        } else if (kind == QLatin1String("text")) {
            static const QRegularExpression key(QStringLiteral("P[0-9]+"));
            QString text = value;
            for (auto match = key.match(text); match.hasMatch(); match = key.match(text, match.capturedStart()))
                text.replace(match.capturedStart(), match.capturedLength(), picture(match.captured()));
            TestConfig::writeFile(path, text.toUtf8());
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(value, path));
        } else if (kind == QLatin1String("fifo")) {
            m_fifos.push_back(std::make_unique<TestSupport::FifoGuard>(QStringList{path}));
            QVERIFY(m_fifos.back()->made());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QCOMPARE(kind, QStringLiteral("large"));
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.write("[") == 1);
            QVERIFY(large.resize(SaveFile::MaxReadBytes + 1));
        }
        if (closed)
            m_unreadable.push_back(std::make_unique<TestConfig::UnreadableFile>(path));
    }

    // Readable again, the override back.
    void open() { m_unreadable.clear(); }

    // What opened a FIFO, as FifoGuard::faults tells it; empty when nothing did.
    QString fifoFaults() const
    {
        QString faults;
        for (const auto &fifo : m_fifos)
            faults += fifo->faults();
        return faults;
    }

private:
    std::vector<std::unique_ptr<TestConfig::UnreadableFile>> m_unreadable;
    std::vector<std::unique_ptr<TestSupport::FifoGuard>> m_fifos;
};

} // namespace TemplateFiles
