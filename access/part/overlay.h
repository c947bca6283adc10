#pragma once

#include <QWidget>

// A widget drawn over others that lets the pointer through to what is
// under it, hidden until shown (the hover fill, the scanning highlight).
class Overlay : public QWidget
{
public:
    Overlay(QWidget *parent, const QString &name)
        : QWidget(parent)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
};
