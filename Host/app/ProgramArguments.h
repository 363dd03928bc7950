#pragma once
// The arguments the application is made with: the process's own, then what the program adds
// for the web engine (its plug-in and its process model, StartupSteps). The program, its web
// engine tests and its benchmarks make their application from one, so that the engine runs as
// the program runs it. It must outlive the application, which keeps the count and the values.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class CProgramArguments
{
public:
    CProgramArguments(int argc, char **argv);
    Q_DISABLE_COPY(CProgramArguments)

    // For QApplication's constructor.
    int &count() { return m_count; }
    char **values() { return m_values.data(); }

private:
    QByteArray m_plugin;
    QByteArray m_process;
    // Null-terminated, as argv is.
    std::vector<char *> m_values;
    int m_count = 0;
};
