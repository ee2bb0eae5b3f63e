#pragma once

#include <QWidget>

// The base of the program's custom-drawn bars, such as the Document Bar.
class TCVControl : public QWidget
{
    Q_OBJECT

public:
    explicit TCVControl(QWidget* owner = nullptr) : QWidget(owner) {}
};
