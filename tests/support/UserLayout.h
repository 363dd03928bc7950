#pragma once
// The user's layout.xml for as long as it lives, read as a start reads it; the layouts go
// back to the system's alone when it goes, so that later tests build what they expect.

#include "support/ConfigFolders.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestSupport {

class UserLayout
{
public:
    UserLayout(const QString &path, const QByteArray &content)
        : m_path(path)
    {
        TestConfig::writeFile(path, content);
        loaded = CHostContext::instance().layouts().loadLayoutXml();
    }
    ~UserLayout()
    {
        QFile::remove(m_path);
        CHostContext::instance().layouts().loadLayoutXml();
    }
    Q_DISABLE_COPY(UserLayout)

    bool loaded = false;

private:
    QString m_path;
};

} // namespace TestSupport
