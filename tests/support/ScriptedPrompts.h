#pragma once
// Answers the stores' questions from a list, one answer each, in order. What each
// question showed is kept in `seen`: "title|text" for a message (the application's
// name standing for an empty title), "name:" and the initial text for the name
// input, "file:" and the proposed path for a file choice, "open:" and the start for
// a file to open, "dir:" and the start for a directory choice. A question for which
// no answer is left is declined and counted. Installed for its lifetime.

#include "core/HostContext.h"
#include "core/IHostPrompts.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace TestSupport {

class ScriptedPrompts : public IHostPrompts
{
public:
    // true/false for a question; a text (or a null text for cancel) for a name or a file.
    using Answer = QVariant;

    explicit ScriptedPrompts(QList<Answer> answers = {})
        : m_answers(answers)
    {
        CHostContext::instance().setPrompts(this);
    }
    ~ScriptedPrompts() override { CHostContext::instance().setPrompts(nullptr); }

    QStringList seen;
    // The parent each message, question or choice was shown over, in the order of `seen`.
    QList<QWidget *> parents;
    int unexpected = 0;
    int left() const { return m_answers.size(); }

    static Answer cancel() { return QVariant(QString()); }

    bool confirm(QWidget *parent, const QString &text) override
    {
        record(parent, QCoreApplication::applicationName() + "|" + text);
        return next().toBool();
    }
    void warn(QWidget *parent, const QString &title, const QString &text) override
    {
        record(parent, (title.isEmpty() ? QCoreApplication::applicationName() : title) + "|" + text);
    }
    void inform(QWidget *parent, const QString &text) override
    {
        record(parent, QCoreApplication::applicationName() + "|" + text);
    }
    QString saveFileName(QWidget *parent, const QString &, const QString &proposed, const QString &) override
    {
        record(parent, "file:" + proposed);
        return next().toString();
    }
    bool inputName(QWidget *parent, const QString &, const QString &, const QString &initial, int,
                   QString &name) override
    {
        record(parent, "name:" + initial);
        const Answer answer = next();
        if (answer.toString().isNull())
            return false;
        name = answer.toString();
        return true;
    }
    QString existingDirectory(QWidget *parent, const QString &, const QString &start) override
    {
        record(parent, "dir:" + start);
        return next().toString();
    }
    QString openFileName(QWidget *parent, const QString &, const QString &start, const QString &) override
    {
        record(parent, "open:" + start);
        return next().toString();
    }

private:
    void record(QWidget *parent, const QString &what)
    {
        seen << what;
        parents << parent;
    }

    Answer next()
    {
        if (m_answers.isEmpty()) {
            ++unexpected;
            return Answer();
        }
        return m_answers.takeFirst();
    }

    QList<Answer> m_answers;
};

} // namespace TestSupport
