#pragma once
// Helpers shared by the layout-engine tests: framework folders pointed at the built
// program folder and a temporary user folder, XML snippets and the sample layout file.

#include "core/XmlParse.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <tinyxml.h>

#include <memory>

namespace LayoutFixture {

inline void useFolders(const QTemporaryDir &userDir)
{
    Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    Quillon::CSystemConfig::setUserConfigDir(userDir.path());
    Quillon::CSystemConfig::reload();
}

// Each test case reads the program folder's system files and its own user folder,
// with unexpected warnings failing the test.
inline void startTestCase(const QTemporaryDir &userDir)
{
    TestSupport::WarningGuard::install();
    QVERIFY(userDir.isValid());
    useFolders(userDir);
}

inline void writeUserFile(const QTemporaryDir &userDir, const QString &name, const QJsonObject &content)
{
    QFile file(QDir(userDir.path()).absoluteFilePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(content).toJson());
}

// The first element of an XML text, detached from its document.
inline std::unique_ptr<TiXmlElement> element(const char *xml)
{
    TiXmlDocument doc;
    parseXmlText(doc, QByteArray(xml), TIXML_ENCODING_UTF8);
    const TiXmlElement *root = doc.RootElement();
    if (!root)
        return nullptr;
    return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement *>(root->Clone()));
}

// A layout engine and the widget it builds into; both go away with it.
struct Built
{
    std::unique_ptr<QWidget> host{new QWidget};
    std::unique_ptr<CLayoutImplement> engine{new CLayoutImplement(nullptr)};
    bool ok = false;

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return host->findChild<T *>(QString::fromUtf8(name));
    }
};

// The sample layout file of the program folder.
class SampleLayout
{
public:
    SampleLayout()
    {
        const QString path = TestSupport::programDir() + QStringLiteral("/quillon/system/layout.xml");
        m_loaded = loadXmlFile(m_doc, path, TIXML_ENCODING_UTF8);
    }
    bool loaded() const { return m_loaded; }
    TiXmlElement *find(const char *kind, int id)
    {
        TiXmlElement *root = m_doc.RootElement();
        for (TiXmlElement *e = root ? root->FirstChildElement(kind) : nullptr; e; e = e->NextSiblingElement(kind)) {
            int value = 0;
            if (e->QueryIntAttribute("id", &value) == TIXML_SUCCESS && value == id)
                return e;
        }
        return nullptr;
    }
    TiXmlElement *view(int id) { return find("View", id); }
    TiXmlElement *dialog(int id) { return find("Dialog", id); }

private:
    TiXmlDocument m_doc;
    bool m_loaded = false;
};

inline Quillon::tagCodeWithName stock(int market, const char *code)
{
    Quillon::tagCodeWithName s;
    Quillon::GetStock(short(market), code, s);
    return s;
}

inline QString code(const Quillon::tagCodeWithName &s)
{
    return QString::fromUtf8(s.code);
}

} // namespace LayoutFixture
