/*
 * Lines up the process's own arguments, the web engine's and a closing null; the first two entries
 * added point into member byte arrays, which must stay unchanged.
 */
#include "app/ProgramArguments.h"

#include "app/StartupSteps.h"

#include <QString>

CProgramArguments::CProgramArguments(int argc, char **argv)
    : m_values(argv, argv + argc)
{
    if (argc > 0 && argv[0])
        m_plugin = webEnginePluginArgument(QString::fromLocal8Bit(argv[0])).toLocal8Bit();
    if (!m_plugin.isEmpty())
        m_values.push_back(m_plugin.data());
    m_process = webEngineProcessArgument().toLocal8Bit();
    m_values.push_back(m_process.data());
    // Counted before the null is added, as argc leaves it out.
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}
