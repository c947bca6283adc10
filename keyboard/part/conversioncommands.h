#pragma once

// The context menu's conversions of the selection, or of the word before
// the caret: Fix Keyboard Layout and the two transliterations.

#include <QList>
#include <QObject>

struct FeatureContext;
class QAction;
class TextArea;

class ConversionCommands : public QObject
{
    Q_OBJECT

public:
    explicit ConversionCommands(FeatureContext &context);

private:
    // The selection, or else the word just before the caret, as one edit.
    void convert(QString (*conversion)(QStringView));

    TextArea *m_text;
    QList<QAction *> m_items; // enabled while there is text
};
