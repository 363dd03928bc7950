#include "core/XmlParse.h"

#include <SaveFile.h>

#include <QFile>

namespace {

// More than the longest UTF-8 sequence, so the overlong copy stays in zeros.
constexpr int kPadding = 8;

} // namespace

bool parseXmlText(TiXmlDocument &doc, const QByteArray &text, TiXmlEncoding encoding)
{
    QByteArray padded;
    padded.reserve(text.size() + kPadding);
    padded.append(text);
    padded.append(kPadding, '\0');
    doc.Clear();
    doc.ClearError();
    doc.Parse(padded.constData(), nullptr, encoding);
    return !doc.Error() && doc.RootElement();
}

bool loadXmlFile(TiXmlDocument &doc, const QString &path, TiXmlEncoding encoding, QString *error)
{
    QByteArray data;
    QString readError;
    switch (SaveFile::readFile(path, data, &readError)) {
    case SaveFile::ReadStatus::Missing:
        if (error)
            *error = QStringLiteral("No such file");
        return false;
    case SaveFile::ReadStatus::Unreadable:
        if (error)
            *error = readError;
        return false;
    case SaveFile::ReadStatus::Read:
        break;
    }
    // A zero byte would end the text early, as in the library's own loader.
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    doc.SetValue(QFile::encodeName(path).constData());
    if (parseXmlText(doc, data, encoding))
        return true;
    if (error)
        *error = doc.Error() ? QString::fromUtf8(doc.ErrorDesc()) : QStringLiteral("no root element");
    return false;
}
