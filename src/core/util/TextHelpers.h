#pragma once

#include <QString>

namespace orvane {

// Every occurrence of search replaced by replacement, left to right, not
// overlapping, case-sensitive; an empty search leaves text unchanged.
QString ReplaceStr(const QString& text, const QString& search, const QString& replacement);

// text with "0" prepended until it is length characters long.
QString PadZero(const QString& text, int length);

// The index-th field (from 1) of text cut at separator, at most 100 fields.
// One blank (" ") stands for "no such field": when the text is empty, when
// index is below 1, above 100 or not below the text's length, or when the
// text has fewer than index - 1 separators. A separator at the very start of
// the text is dropped before cutting. Callers test for " ".
QString GetToken(const QString& separator, const QString& text, int index);

// GetToken with ":" as the separator and at most 20 fields.
QString GetColonField(const QString& text, int index);

// A new GUID in braces, upper case: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
QString NewGUIDString();

// A caption as text to read: its "&" marks the keyboard accelerator and is
// dropped; "&&" stands for one "&". "S&QL Query" -> "SQL Query".
QString captionText(const QString& caption);

}  // namespace orvane
