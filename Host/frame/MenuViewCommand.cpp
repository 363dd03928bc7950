#include "frame/MenuViewCommand.h"

#include <QDebug>
#include <QStringList>

bool parseMenuViewCommand(const QString &text, Quillon::ViewCommand &cmd)
{
    if (!text.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
        return false;
    // The separator after "cmd" is skipped whatever it is.
    const QStringList parts = text.mid(4).split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() > 5) {
        qWarning().noquote() << QStringLiteral("parseMenuViewCommand() fail:cmd=") + text;
        return false;
    }
    std::int32_t *fields[] = {&cmd.type, &cmd.param1, &cmd.param2, &cmd.param3, &cmd.param4};
    for (int i = 0; i < parts.size(); ++i)
        *fields[i] = parts.at(i).toInt(nullptr, 10);
    return true;
}
