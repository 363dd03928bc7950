#include "frame/MenuViewCommand.h"

#include "core/RepeatedWarning.h"

#include <QDebug>
#include <QStringList>

namespace {

// Of a command text quoted in the log: it may come from a page, any length.
const int MaxQuotedCommand = 128;

} // namespace

bool parseMenuViewCommand(const QString &text, Quillon::ViewCommand &cmd, CRepeatedWarning *warnings)
{
    if (!text.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
        return false;
    // The separator after "cmd" is skipped whatever it is.
    const QStringList parts = text.mid(4).split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() > 5) {
        const QString warning = QStringLiteral("parseMenuViewCommand() fail:cmd=") + text.left(MaxQuotedCommand);
        if (warnings)
            HOST_REPEATED_WARNING(*warnings, warning);
        else
            qWarning().noquote() << warning;
        return false;
    }
    std::int32_t *fields[] = {&cmd.type, &cmd.param1, &cmd.param2, &cmd.param3, &cmd.param4};
    for (int i = 0; i < parts.size(); ++i)
        *fields[i] = parts.at(i).toInt(nullptr, 10);
    return true;
}
