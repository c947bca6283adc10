#pragma once

#include "candidates.h"

#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace spelling {

// The words around a marked word that grammar reads: up to three before it
// in its sentence and the one after (lower case, spaces only between).
struct Neighbours {
    QStringList before;
    QString after;
};

// How well a correction fits its neighbours: 1 where nothing is known,
// more where it fits, less where it should and does not.
using FitOf = std::function<double(const QString &correction)>;

// The corrections, likeliest first: near in learnerDistance, common in
// the texts, fitting the words around where `fitOf` is given; without
// duplicates or the typed word itself, at most `count`.
QStringList rankCorrections(QStringView typed, const std::vector<Correction> &corrections, int count,
                            const FitOf &fitOf = {});

} // namespace spelling
