// A button that shows a colour and lets the user pick another.
#pragma once
#include <QPushButton>
#include <cstdint>

class ColorButton : public QPushButton {
public:
    explicit ColorButton(QWidget *parent);
    uint32_t Color() const { return color; }   // COLORREF
    void SetColor(uint32_t colorRef);

private:
    uint32_t color = 0;
};
