#pragma once

// The Russian morphology as the window's features ask for it (Check Grammar's
// own rules, Word Suggestions' agreement, Look Up's forms): opened on a
// thread of its own the first time a feature that reads it asks, never on
// the window's thread, and handed to that feature once it is in. Where it is
// missing or refused, the bar over the text says so once for the window:
// which file, why, and how to get it.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct FeatureContext;
class NoticeBar;
namespace morphology {
class Dictionary;
}

class MorphologyNotice : public QObject
{
    Q_OBJECT

public:
    // The window's one.
    static MorphologyNotice &of(FeatureContext &context);

    // Opens the morphology if it is not yet open and calls `opened` with
    // it on the window's thread, while `receiver` lives, once it is in;
    // not when it was refused (the bar tells that instead).
    void whenOpened(QObject *receiver,
                    std::function<void(const std::shared_ptr<const morphology::Dictionary> &)> opened = {});

    // The morphology for a command that needs it now (Place Stress Marks):
    // opened off the window's thread if it is not yet, the window painting
    // but taking no input meanwhile (a moment: the file is read in place).
    // Refused, it is returned so (isOpen() false) and the bar says why.
    std::shared_ptr<const morphology::Dictionary> openedNow();

    // What the bar says for a file that cannot be used.
    static QString messageFor(const morphology::Dictionary &refused);

private:
    MorphologyNotice(QObject *window, NoticeBar *notice);
    void tell(const morphology::Dictionary &refused);

    NoticeBar *m_notice;
    bool m_told = false;
};
