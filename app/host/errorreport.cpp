#include "errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace ErrorReport {

namespace {

Presenter &presenter()
{
    static Presenter instance;
    return instance;
}

// The active window, else the main window while it is not active yet (a
// file named on the command line fails before the window manager gives
// it the focus).
QWidget *ownerWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QMainWindow") && window->isVisible())
            return window;
    }
    return nullptr;
}

bool showBox(const QString &text, const QString &remedyLabel)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle, text, QMessageBox::Ok, ownerWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    QPushButton *remedy = remedyLabel.isEmpty() ? nullptr : box.addButton(remedyLabel, QMessageBox::AcceptRole);
    // With a second button the box finds no escape of its own: Escape and
    // the close button answer OK.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return remedy && box.clickedButton() == remedy;
}

} // namespace

QString displayText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.shownMessage();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void report(std::exception_ptr error)
{
    // A button held down when the error struck must not stay captured
    // under the message box.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    QString remedyLabel;
    std::function<void()> remedy;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
        return; // the user's own doing: nothing to tell
    } catch (const Error &e) {
        remedyLabel = e.remedyLabel();
        remedy = e.remedy();
    } catch (...) {
    }
    const QString text = displayText(messageOf(error));
    const bool taken = presenter() ? presenter()(text, remedyLabel) : showBox(text, remedyLabel);
    if (taken && remedy)
        run(remedy);
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

} // namespace ErrorReport
