#include "core/XmlParse.h"

#include <SaveFile.h>

#include <QFile>

#include <cctype>
#include <cstring>

namespace {

// More than the longest UTF-8 sequence, so the overlong copy stays in zeros.
constexpr int kPadding = 8;

bool startsWith(const char *p, const char *end, const char *word)
{
    const size_t length = std::strlen(word);
    return size_t(end - p) >= length && std::memcmp(p, word, length) == 0;
}

// Past the first word at or after p; end when there is none.
const char *pastWord(const char *p, const char *end, const char *word)
{
    const size_t length = std::strlen(word);
    for (; size_t(end - p) >= length; ++p) {
        if (std::memcmp(p, word, length) == 0)
            return p + length;
    }
    return end;
}

// Past the '>' that ends the tag at p; quoted values count only in element tags.
const char *pastTag(const char *p, const char *end, bool quotes, bool *selfClosing)
{
    char quote = 0;
    for (const char *q = p + 1; q < end; ++q) {
        if (quote) {
            if (*q == quote)
                quote = 0;
        } else if (quotes && (*q == '"' || *q == '\'')) {
            quote = *q;
        } else if (*q == '>') {
            *selfClosing = q[-1] == '/';
            return q + 1;
        }
    }
    return end;
}

// What TinyXML takes for the start of an element after '<'.
bool startsElement(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

} // namespace

bool xmlNestsDeeperThan(const QByteArray &text, int limit)
{
    const char *p = text.constData();
    const char *const end = p + text.size();
    int depth = 0;
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        if (!p)
            break;
        if (startsWith(p, end, "<!--")) {
            p = pastWord(p + 4, end, "-->");
            continue;
        }
        if (startsWith(p, end, "<![CDATA[")) {
            p = pastWord(p + 9, end, "]]>");
            continue;
        }
        const bool element = p + 1 < end && startsElement(p[1]);
        const bool closing = p + 1 < end && p[1] == '/';
        bool selfClosing = false;
        p = pastTag(p, end, element, &selfClosing);
        if (closing) {
            depth = qMax(0, depth - 1);
        } else if (element) {
            // An empty element is a level of its own too, only one that ends at once.
            if (depth + 1 > limit)
                return true;
            if (!selfClosing)
                ++depth;
        }
    }
    return false;
}

bool parseXmlText(TiXmlDocument &doc, const QByteArray &text, TiXmlEncoding encoding, QString *error)
{
    doc.Clear();
    doc.ClearError();
    if (xmlNestsDeeperThan(text, MaxXmlDepth)) {
        if (error)
            *error = QStringLiteral("elements nested deeper than %1 levels").arg(MaxXmlDepth);
        return false;
    }
    QByteArray padded;
    padded.reserve(text.size() + kPadding);
    padded.append(text);
    padded.append(kPadding, '\0');
    doc.Parse(padded.constData(), nullptr, encoding);
    if (doc.Error()) {
        if (error)
            *error = QString::fromUtf8(doc.ErrorDesc());
        return false;
    }
    if (!doc.RootElement()) {
        if (error)
            *error = QStringLiteral("no root element");
        return false;
    }
    return true;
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
    case SaveFile::ReadStatus::TooLarge:
        if (error)
            *error = readError;
        return false;
    case SaveFile::ReadStatus::Read: break;
    }
    return parseXmlFile(doc, path, data, encoding, error);
}

bool parseXmlFile(TiXmlDocument &doc, const QString &path, QByteArray data, TiXmlEncoding encoding, QString *error)
{
    // A zero byte would end the text early, as in the library's own loader.
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    doc.SetValue(QFile::encodeName(path).constData());
    return parseXmlText(doc, data, encoding, error);
}
