/*
 * Formats failed saves as lines of text and shows them through IHostPrompts in one warning; an
 * object without a failure yields an empty line and shows nothing.
 */
#include "core/SaveFailure.h"

#include "core/IHostPrompts.h"

CSaveFailure::CSaveFailure(const QString &what, const QString &file, const QString &cause)
    : m_failed(true)
    , m_what(what)
    , m_file(file)
    , m_cause(cause)
{
}

QString CSaveFailure::item() const
{
    return m_failed ? item(m_what, m_file, m_cause) : QString();
}

void CSaveFailure::warn(IHostPrompts &prompts, QWidget *parent) const
{
    if (m_failed)
        warn(prompts, parent, {item()});
}

QString CSaveFailure::item(const QString &what, const QString &file, const QString &cause)
{
    // All three values go in with one arg() call, so a "%2" inside a file name or cause stays as
    // it is instead of being replaced.
    return QStringLiteral("%1 (%2): %3").arg(what, file, cause);
}

void CSaveFailure::warn(IHostPrompts &prompts, QWidget *parent, const QStringList &items)
{
    if (items.isEmpty())
        return;
    prompts.warn(parent, QString(), message(items));
}

QString CSaveFailure::message(const QStringList &items)
{
    return tr("以下内容未能保存：\n%1").arg(items.join(QLatin1Char('\n')));
}
