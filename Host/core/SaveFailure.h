#pragma once
// The one message box for changes the disk refused: what was not saved, in which
// file, and the system's reason ("No space left on device").

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class IHostPrompts;
class QWidget;

class CSaveFailure
{
    Q_DECLARE_TR_FUNCTIONS(CSaveFailure)

public:
    // One line of the message: "<what> (<file>): <cause>".
    static QString item(const QString &what, const QString &file, const QString &cause);
    // Every line in one warning; none shown for no lines.
    static void warn(IHostPrompts &prompts, QWidget *parent, const QStringList &items);
};
