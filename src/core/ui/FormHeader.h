#pragma once

#include <QLabel>

namespace orvane {

// The large caption across the top of a dialog.
inline QLabel* makeFormHeader(const QString& text, QWidget* parent)
{
    auto* header = new QLabel(text, parent);
    QFont font = header->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    header->setFont(font);
    header->setContentsMargins(4, 4, 4, 8);
    return header;
}

}  // namespace orvane
