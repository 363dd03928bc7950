#pragma once
// Typed access to the attributes of TinyXML elements.
//
// TinyXML's own Attribute(name, int*) reads decimal only; these readers take
// base prefixes ("0x" hexadecimal, a leading "0" octal) and saturate at the
// range of their type. They carry names of their own so that a call can never
// silently fall back to the library's decimal reader.
//
// Every typed reader returns the attribute's text (null when the attribute or
// the element is missing) and writes out only when the attribute exists and
// out is not null, so callers set out to their default first.

#include <string>

class TiXmlElement;

// The attribute's text, or def when the element has no such attribute.
const char *xmlAttribute(const TiXmlElement *element, const char *name, const char *def = nullptr);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name);

// true unless the text is empty, "0" or "false" in any case.
const char *xmlAttributeBool(const TiXmlElement *element, const char *name, bool *out);
const std::string *xmlAttributeBool(const TiXmlElement *element, const std::string &name, bool *out);

// Integers: base 0 (decimal, "0x" hex, leading "0" octal), leading blanks and
// a sign accepted, conversion stops at the first character that does not fit,
// no leading number gives 0. int and unsigned are 32-bit and saturate at
// their 32-bit limits; a negative text read as unsigned wraps like strtoul
// ("-1" gives 4294967295).
const char *xmlAttribute(const TiXmlElement *element, const char *name, int *out);
const char *xmlAttribute(const TiXmlElement *element, const char *name, unsigned *out);
const char *xmlAttribute(const TiXmlElement *element, const char *name, long long *out);
const char *xmlAttribute(const TiXmlElement *element, const char *name, unsigned long long *out);
// Floating point, always with "." as the decimal point whatever the process locale.
const char *xmlAttribute(const TiXmlElement *element, const char *name, float *out);
const char *xmlAttribute(const TiXmlElement *element, const char *name, double *out);

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, int *out);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, unsigned *out);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, long long *out);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, unsigned long long *out);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, float *out);
const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, double *out);

// The conversions behind the readers, for text that does not come from an element.
bool xmlTextToBool(const char *text);
int xmlTextToInt(const char *text);
unsigned xmlTextToUnsigned(const char *text);
long long xmlTextToInt64(const char *text);
unsigned long long xmlTextToUInt64(const char *text);
float xmlTextToFloat(const char *text);
double xmlTextToDouble(const char *text);

// Writers: replace an existing attribute of that name or add one at the end.
// Booleans are written "true"/"false", numbers in decimal.
void xmlSetAttribute(TiXmlElement *element, const char *name, bool value);
void xmlSetAttribute(TiXmlElement *element, const char *name, int value);
void xmlSetAttribute(TiXmlElement *element, const char *name, unsigned value);
void xmlSetAttribute(TiXmlElement *element, const char *name, long long value);
void xmlSetAttribute(TiXmlElement *element, const char *name, unsigned long long value);
void xmlSetAttribute(TiXmlElement *element, const std::string &name, bool value);
void xmlSetAttribute(TiXmlElement *element, const std::string &name, int value);
void xmlSetAttribute(TiXmlElement *element, const std::string &name, unsigned value);
void xmlSetAttribute(TiXmlElement *element, const std::string &name, long long value);
void xmlSetAttribute(TiXmlElement *element, const std::string &name, unsigned long long value);
// Text goes through TiXmlElement::SetAttribute; without these a string literal would become "true".
void xmlSetAttribute(TiXmlElement *element, const char *name, const char *value) = delete;
void xmlSetAttribute(TiXmlElement *element, const std::string &name, const char *value) = delete;
