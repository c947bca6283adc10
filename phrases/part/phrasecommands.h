#pragma once

// The Common Phrases menu: a submenu per group, an item per phrase, each
// inserting its Russian phrase at the caret.

#include <QObject>

struct FeatureContext;

class PhraseCommands : public QObject
{
    Q_OBJECT

public:
    explicit PhraseCommands(FeatureContext &context);
};
