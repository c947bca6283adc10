#include "aboutbox.h"

#include "aboutplacement.h"
#include "formfont.h"
#include "modelfiles.h"
#include "morphdictionary.h"
#include "version.h"

#include <QGuiApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(446, 163);
    setModal(true);
    setFont(formFont());

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(0, 13, 129, 127);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap(QStringLiteral(":/pellavine/about.png")));

    auto *name = new QLabel(QStringLiteral("Pellavine " PELLAVINE_VERSION), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(formFont(12));
    name->move(168, 52);
    name->adjustSize();

    auto *notice = new QLabel(QStringLiteral("\u00A9 2026 the Pellavine developers"),
                              this);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->move(146, 77);
    notice->adjustSize();

    // The grammar's data is OpenCorpora's, whose licence asks for credit.
    if (QFile::exists(morphology::Dictionary::defaultPath())) {
        auto *credit = new QLabel(QStringLiteral("Russian grammar: OpenCorpora, CC BY-SA 3.0"), this);
        credit->setObjectName(QStringLiteral("MorphologyCredit"));
        credit->move(146, 97);
        credit->adjustSize();
    }
    // So are the subtitles' words the suggestions count (CC BY-SA 4.0).
    const std::vector<suggestions::ModelSource> sources = suggestions::findModelSources(suggestions::defaultDataFolders());
    if (std::any_of(sources.begin(), sources.end(),
                    [](const suggestions::ModelSource &s) { return s.kind == suggestions::ModelSource::Kind::Ranks; })) {
        auto *credit = new QLabel(QStringLiteral("Everyday words: FrequencyWords, CC BY-SA 4.0"), this);
        credit->setObjectName(QStringLiteral("WordsCredit"));
        credit->move(146, 111);
        credit->adjustSize();
    }

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(352, 127, 75, 25);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
}

void AboutBox::placeOver(const QWidget *mainWindow)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    // Placed before it is shown, the box has no frame yet: frameGeometry()
    // would be its client area alone and put it half a title bar low.
    const QRect mainFrame = mainWindow->frameGeometry();
    const QRect mainClient = mainWindow->geometry();
    // Each margin is the gap between frame and client on one side: a frame left at 100 and a
    // client left at 108 give 8. The main window's margins stand in for those the box will get.
    const QMargins decorations(mainClient.left() - mainFrame.left(), mainClient.top() - mainFrame.top(),
                               mainFrame.right() - mainClient.right(), mainFrame.bottom() - mainClient.bottom());
    // For a window, move() places the frame's corner, so the position must allow for the title bar
    // and borders.
    move(aboutBoxPosition(mainFrame, decorations, size(), screens));
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape, so the key is accepted here and not passed on.
    // Other keys must reach QDialog, which presses the default button on Enter.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
