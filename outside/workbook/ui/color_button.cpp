/*
 * Keeps a colour as a COLORREF, shows it as the button's background and opens a colour dialog on a
 * click.
 */
#include "color_button.h"
#include "cell_painter.h"
#include <QColorDialog>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setFixedWidth(60);
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(ColorOf(color), this);
        // A cancelled dialog returns an invalid colour, and the old one stays.
        if (chosen.isValid())
            SetColor(static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
                     static_cast<uint32_t>(chosen.blue()) << 16);
    });
    SetColor(0);
}

void ColorButton::SetColor(uint32_t colorRef)
{
    // Drops the top byte, so Color returns only the three colour bytes.
    color = colorRef & 0xFFFFFF;
    setStyleSheet(QString("background-color: %1").arg(ColorOf(color).name()));
}
