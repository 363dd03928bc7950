#pragma once
// Prompts for tests that nobody answers: every question is declined, every choice
// cancelled, and warnings are kept for the test to read. Tests that answer or record
// more override those questions.

#include "core/IHostPrompts.h"

#include <QStringList>

namespace TestSupport {

class SilentPrompts : public IHostPrompts
{
public:
    bool confirm(QWidget *, const QString &) override { return false; }
    void warn(QWidget *parent, const QString &title, const QString &text) override
    {
        warnings << text;
        warningParents << parent;
        warningTitles << title;
    }
    void inform(QWidget *, const QString &) override {}
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    bool inputName(QWidget *, const QString &, const QString &, const QString &, int, QString &) override
    {
        return false;
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return QString(); }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }

    QStringList warnings;
    QList<QWidget *> warningParents;
    QStringList warningTitles;
};

} // namespace TestSupport
