#include "errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace ErrorReport {

namespace {

Presenter &presenter()
{
    static Presenter instance;
    return instance;
}

QString ownMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CommandError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

std::exception_ptr nestedOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception &nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

void showBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    box.exec();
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
    std::exception_ptr innermost = error;
    while (std::exception_ptr inner = nestedOf(innermost))
        innermost = inner;
    const QString innerMessage = ownMessage(innermost);
    return innerMessage.isEmpty() ? ownMessage(error) : innerMessage;
}

void report(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return;
    } catch (...) {
    }

    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QString text = displayText(messageOf(error));
    if (presenter())
        presenter()(text);
    else
        showBox(text);
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

} // namespace ErrorReport
