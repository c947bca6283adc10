#pragma once

#include <QDialog>

// The About box: name, version, picture and the maker's notice. Only OK,
// Enter, Space or the title bar's close button end it; Escape does not.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Centres the box on `mainWindow`, kept on the desktop.
    void placeOver(const QWidget *mainWindow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
