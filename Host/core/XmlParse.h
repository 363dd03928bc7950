#pragma once
// Every TinyXML parse of a file or a text goes through here. TinyXML 2.6 copies a
// UTF-8 sequence by the length its lead byte announces, so a lead byte just
// before the end of the text makes it read past the terminating zero: it is
// always handed a terminated copy with zero padding behind it.
//
// TinyXML also parses, copies and frees a document recursively, a level of the
// stack per level of elements, so a deep nest (a damaged or hostile file) would
// overflow the stack: a document nested deeper than MaxXmlDepth is refused
// before TinyXML sees it.

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

constexpr int MaxXmlDepth = 256;

// True when TinyXML would nest elements of text deeper than limit levels. Counted
// in one pass without recursion; where TinyXML would stop at an error the count
// may go on, so it never counts fewer levels than TinyXML would build.
bool xmlNestsDeeperThan(const QByteArray &text, int limit);

// Parses text into doc; false when the text nests too deeply, TinyXML reports an
// error or there is no root element. error (when given) gets the cause.
bool parseXmlText(TiXmlDocument &doc, const QByteArray &text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING,
                  QString *error = nullptr);

// Reads the whole file and parses it as TiXmlDocument::LoadFile would (line ends
// made "\n"); false when the file cannot be read or does not parse. error gets the cause.
bool loadXmlFile(TiXmlDocument &doc, const QString &path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING,
                 QString *error = nullptr);

// The parse of loadXmlFile, of data read from path already.
bool parseXmlFile(TiXmlDocument &doc, const QString &path, QByteArray data,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING, QString *error = nullptr);
