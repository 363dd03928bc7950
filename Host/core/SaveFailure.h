#pragma once
// A change the disk refused: what was not saved, in which file, and the system's reason
// ("No space left on device"). The stores hand one back; the caller that owns the window
// shows it in the one message box for such failures, parented to that window.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class IHostPrompts;
class QWidget;

class CSaveFailure
{
    Q_DECLARE_TR_FUNCTIONS(CSaveFailure)

public:
    // Nothing failed.
    CSaveFailure() = default;
    CSaveFailure(const QString &what, const QString &file, const QString &cause);

    bool failed() const { return m_failed; }
    // Its line of the message; empty when nothing failed.
    QString item() const;
    // The message box for this failure alone; none when nothing failed.
    void warn(IHostPrompts &prompts, QWidget *parent) const;

    // One line of the message: "<what> (<file>): <cause>".
    static QString item(const QString &what, const QString &file, const QString &cause);
    // Every line in one warning; none shown for no lines.
    static void warn(IHostPrompts &prompts, QWidget *parent, const QStringList &items);
    // That warning's text.
    static QString message(const QStringList &items);

    // Makes change (a bool callable taking a CSaveFailure *), then shows what it could
    // not save over parent; change's answer.
    template <typename Change>
    static bool warnAfter(IHostPrompts &prompts, QWidget *parent, Change change)
    {
        CSaveFailure failure;
        const bool done = change(&failure);
        failure.warn(prompts, parent);
        return done;
    }

private:
    bool m_failed = false;
    QString m_what;
    QString m_file;
    QString m_cause;
};
