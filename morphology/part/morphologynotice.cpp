#include "morphologynotice.h"

#include "featurecontext.h"
#include "morphdictionary.h"
#include "noticebar.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>

MorphologyNotice &MorphologyNotice::of(FeatureContext &context)
{
    if (auto *made = context.window->findChild<MorphologyNotice *>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new MorphologyNotice(context.window, context.notice);
}

MorphologyNotice::MorphologyNotice(QObject *window, NoticeBar *notice)
    : QObject(window)
    , m_notice(notice)
{
}

void MorphologyNotice::whenOpened(QObject *receiver,
                                  std::function<void(const std::shared_ptr<const morphology::Dictionary> &)> opened)
{
    using Opened = std::shared_ptr<const morphology::Dictionary>;
    auto *watcher = new QFutureWatcher<Opened>(receiver);
    connect(watcher, &QFutureWatcherBase::finished, receiver,
            [watcher, notice = QPointer<MorphologyNotice>(this), opened = std::move(opened)] {
                watcher->deleteLater();
                const Opened dictionary = watcher->result();
                if (!dictionary)
                    return;
                if (!dictionary->isOpen()) {
                    if (notice)
                        notice->tell(*dictionary);
                    return;
                }
                if (opened)
                    opened(dictionary);
            });
    watcher->setFuture(morphology::Dictionary::sharedOpening());
}

std::shared_ptr<const morphology::Dictionary> MorphologyNotice::openedNow()
{
    std::shared_ptr<const morphology::Dictionary> opened = morphology::Dictionary::sharedIfOpened();
    if (!opened) {
        const QFuture<std::shared_ptr<const morphology::Dictionary>> opening = morphology::Dictionary::sharedOpening();
        if (!opening.isFinished()) {
            QFutureWatcher<std::shared_ptr<const morphology::Dictionary>> watcher;
            QEventLoop wait;
            connect(&watcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
            watcher.setFuture(opening);
            if (!opening.isFinished())
                wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        opened = opening.result();
    }
    if (opened && !opened->isOpen())
        tell(*opened);
    return opened;
}

QString MorphologyNotice::messageFor(const morphology::Dictionary &refused)
{
    const QString file = refused.path().isEmpty() ? QStringLiteral("ru.morph") : refused.path();
    return QStringLiteral("The Russian morphology cannot be used (%1: %2): Check Grammar's Russian rules, agreement "
                          "in Word Suggestions and Look Up's forms are off until it is there. %3")
        .arg(file, refused.problem(), morphology::Dictionary::howToGet());
}

void MorphologyNotice::tell(const morphology::Dictionary &refused)
{
    if (m_told)
        return;
    m_told = true;
    // Beside what the bar says already ("checking on this computer only").
    const QString shown = m_notice->message();
    const QString message = messageFor(refused);
    m_notice->tell(shown.isEmpty() ? message : shown + u'\n' + message);
}
