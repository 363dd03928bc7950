#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Quillon {
namespace JsonText {

namespace {

// The byte order mark the JSON parser skips.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Cursor
{
public:
    Cursor(const QByteArray &text, Span part)
        : m_text(text)
        , m_at(qBound(0, part.start, text.size()))
        , m_end(qBound(m_at, part.start + part.size, text.size()))
    {
        if (m_text.mid(m_at, kBom.size()) == kBom)
            m_at += kBom.size();
        skipSpace();
    }

    bool atEnd() const { return m_at >= m_end; }
    // Takes c, and the white space after it, when it comes next.
    bool take(char c)
    {
        if (atEnd() || m_text.at(m_at) != c)
            return false;
        ++m_at;
        skipSpace();
        return true;
    }

    // The value that comes next, as written, and the white space after it; empty when none does.
    Span value()
    {
        const int start = m_at;
        if (atEnd())
            return {start, 0};
        const char first = m_text.at(m_at);
        if (first == '"')
            skipString();
        else if (first == '{' || first == '[')
            skipContainer();
        else
            skipScalar();
        const Span span{start, m_at - start};
        skipSpace();
        return span;
    }

private:
    void skipSpace()
    {
        while (!atEnd() && isJsonSpace(m_text.at(m_at)))
            ++m_at;
    }

    // From an opening quote to past its closing one.
    void skipString()
    {
        for (++m_at; !atEnd(); ++m_at) {
            const char c = m_text.at(m_at);
            if (c == '"') {
                ++m_at;
                return;
            }
            // The escaped character, a quote or not, is the string's own.
            if (c == '\\')
                ++m_at;
        }
        m_at = m_end;
    }

    // From an opening bracket to past the one that closes it; what lies between is only
    // counted, never recursed into, however deep it nests.
    void skipContainer()
    {
        int depth = 0;
        while (!atEnd()) {
            const char c = m_text.at(m_at);
            if (c == '"') {
                skipString();
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return;
            }
        }
    }

    // A number or a literal: up to what ends it.
    void skipScalar()
    {
        while (!atEnd()) {
            const char c = m_text.at(m_at);
            if (c == ',' || c == '}' || c == ']' || isJsonSpace(c))
                return;
            ++m_at;
        }
    }

    const QByteArray &m_text;
    int m_at;
    // Where the part ends.
    int m_end;
};

// A member's name as QJsonObject holds it.
QString nameOf(const QByteArray &quoted)
{
    const QByteArray inner = quoted.mid(1, quoted.size() - 2);
    if (!inner.contains('\\'))
        return QString::fromUtf8(inner);
    // Escapes are the parser's to read.
    return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
}

// Each item of the object or array text holds, between open and close, taken from the cursor
// by take: false where what comes makes no sense.
template <typename Take>
void eachItem(const QByteArray &text, Span part, char open, char close, Take take)
{
    Cursor cursor(text, part);
    if (!cursor.take(open) || cursor.take(close))
        return;
    do {
        if (!take(cursor))
            return;
    } while (cursor.take(','));
}

} // namespace

QVector<Member> members(const QByteArray &text, Span object)
{
    QVector<Member> all;
    eachItem(text, object, '{', '}', [&all, &text](Cursor &cursor) {
        const Span name = cursor.value();
        if (name.size < 2 || text.at(name.start) != '"' || !cursor.take(':'))
            return false;
        const Span value = cursor.value();
        if (value.size == 0)
            return false;
        all.append({nameOf(textOf(text, name)), value});
        return true;
    });
    return all;
}

QVector<Span> elements(const QByteArray &text, Span array)
{
    QVector<Span> all;
    eachItem(text, array, '[', ']', [&all](Cursor &cursor) {
        const Span value = cursor.value();
        if (value.size == 0)
            return false;
        all.append(value);
        return true;
    });
    return all;
}

} // namespace JsonText
} // namespace Quillon
