#pragma once

#include <QByteArray>
#include <QRawFont>

#include <vector>

namespace orvane::reports::pdf {

class PdfObjectWriter;

// One font file embedded in the document, drawn by glyph id: a Type0 font
// with the Identity-H encoding over a CID font whose CIDs are the font's
// glyph ids. It goes in once, whatever sizes it is drawn at, with the
// outlines of the glyphs drawn only. A ToUnicode map gives every glyph drawn
// its character back, so that the text can be searched and copied.
class PdfEmbeddedFont {
public:
    // `font` at any pixel size; `number` counts the document's fonts from 1
    // (the page's operators call it F1, F2...), `objectId` is the number of
    // its font object.
    PdfEmbeddedFont(const QRawFont& font, int number, int objectId);

    const QByteArray& resourceName() const { return resourceName_; }
    int objectId() const { return objectId_; }
    // Compact (CFF) outlines: embedded as an OpenType file, a PDF 1.6 feature.
    bool openType() const { return !trueType_; }

    // The advance of `glyph` in thousandths of the em, as the font's
    // width table in the file states it.
    int width(quint32 glyph) const;
    // Marks `glyph` as drawn: its width and characters go in the file.
    void use(quint32 glyph);

    // Writes the font's objects.
    void write(PdfObjectWriter& out) const;

private:
    QByteArray fontFile() const;
    QByteArray widthArray() const;
    QByteArray toUnicode() const;

    QRawFont font_;
    QByteArray resourceName_;
    int objectId_;
    QByteArray baseName_;
    bool trueType_;  // glyf outlines; else compact font format (CFF) outlines
    double unitsPerEm_;
    std::vector<int> widths_;
    std::vector<bool> used_;
};

}  // namespace orvane::reports::pdf
