#pragma once

#include <QPushButton>

namespace orvane {

// A push button with room on both sides of its caption: captions that mix
// Thai and Latin letters are measured short by the style and would touch
// the button's edges.
inline QPushButton* makeExportButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumWidth(button->sizeHint().width() + 2 * button->fontMetrics().averageCharWidth());
    return button;
}

}  // namespace orvane
