// A switch user typing a text by scanning the on-screen keys, with one
// switch (the highlight steps by itself) and with two (Step and Pick),
// without and with word suggestions (the strip's words and symbols are
// scanned first). Each press is priced by driving the program's own
// scanner to it from the start of the rows. Prints, per mode, switch
// presses per character and seconds per character at the default step
// time; two switches are taken at one press per step time.
//   bench_scanning FILE   (UTF-8 text; line breaks are Enter)

#include "formcache.h"
#include "keyrows.h"
#include "modelfiles.h"
#include "scanner.h"
#include "suggester.h"
#include "symbolkeys.h"
#include "typingwalk.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <map>

using handsfree::Scanner;

namespace {

constexpr double stepSeconds = 1.0; // the default step time

struct Cost {
    qint64 presses = 0;
    qint64 steps = 0; // step times spent
};

// The switch presses and step times to reach (row, key) and press it,
// from where scanning starts again after a press.
Cost reach(Scanner::Switches switches, const std::vector<int> &rows, int row, int key)
{
    Scanner scanner;
    scanner.setSwitches(switches);
    scanner.setRows(rows);
    Cost cost;
    const bool one = switches == Scanner::Switches::One;
    // Each move: a step time passing (one switch) or a Step press (two).
    const auto move = [&] {
        if (one) {
            scanner.tick();
        } else {
            scanner.step();
            ++cost.presses;
        }
        ++cost.steps;
    };
    const auto pick = [&] {
        ++cost.presses;
        ++cost.steps; // one switch: the pick comes within the step shown
        return scanner.pick();
    };
    while (scanner.highlight().row != row)
        move();
    pick();
    while (scanner.highlight().key != key)
        move();
    if (!pick())
        qFatal("the scanner pressed nothing at row %d, key %d", row, key);
    return cost;
}

struct Mode {
    Scanner::Switches switches;
    Cost cost;
};

struct Run {
    qsizetype characters = 0;
    Mode modes[2] = {{Scanner::Switches::One, {}}, {Scanner::Switches::Two, {}}};
    QSet<QChar> untypeable;
};

Run typeText(const QString &text, suggestions::Suggester *suggester)
{
    const auto keyRows = handsfree::keyRows();
    std::map<const keyboard::Key *, std::pair<int, int>> places;
    const int first = suggester ? 1 : 0; // the strip's words come first, its symbols after the keys
    std::vector<int> rows(std::size_t(first), 0);
    for (std::size_t r = 0; r < keyRows.size(); ++r) {
        for (std::size_t k = 0; k < keyRows[r].size(); ++k)
            places[keyRows[r][k]] = {first + int(r), int(k)};
        rows.push_back(int(keyRows[r].size()));
    }
    const int symbolRow = int(rows.size());
    if (suggester)
        rows.push_back(int(keyboard::symbolKeys().size()));

    Run run;
    typingwalk::Walk walk;
    walk.suggester = suggester;
    walk.press = [&](const typingwalk::Press &press) {
        std::pair<int, int> place;
        switch (press.kind) {
        case typingwalk::Press::Kind::Key:
            place = places.at(press.key);
            break;
        case typingwalk::Press::Kind::Candidate:
            place = {0, press.index};
            break;
        case typingwalk::Press::Kind::Symbol:
            place = {symbolRow, press.index};
            break;
        case typingwalk::Press::Kind::Unavailable:
            run.untypeable.insert(press.character);
            return;
        }
        if (suggester)
            rows[0] = press.candidatesShown;
        for (Mode &mode : run.modes) {
            const Cost cost = reach(mode.switches, rows, place.first, place.second);
            mode.cost.presses += cost.presses;
            mode.cost.steps += cost.steps;
        }
    };
    walk.run(text);
    run.characters = walk.characters;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1 || arguments.front().startsWith(u'-')) {
        std::fprintf(stderr, "usage: bench_scanning FILE\n");
        return 2;
    }
    QFile file(arguments.front());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.front()));
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    // Learns in memory only.
    suggestions::Suggester suggester(suggestions::defaultDataFolders(), QString(), suggestions::defaultCacheFolder());
    suggester.setEnabled(true);
    suggester.waitUntilLoaded();

    const Run plain = typeText(text, nullptr);
    const Run suggested = typeText(text, &suggester);
    std::printf("text: %s, %lld characters; step time %.1f s\n", qPrintable(arguments.front()),
                qlonglong(plain.characters), stepSeconds);
    double saved[2] = {};
    for (int m = 0; m < 2; ++m) {
        const char *switches = m == 0 ? "one switch " : "two switches";
        double presses[2] = {};
        for (int s = 0; s < 2; ++s) {
            const Run &run = s == 0 ? plain : suggested;
            const Cost &cost = run.modes[m].cost;
            presses[s] = double(cost.presses) / double(run.characters);
            std::printf("%s, %s: %.2f presses per character, %.2f s per character\n", switches,
                        s == 0 ? "without suggestions" : "with suggestions   ", presses[s],
                        double(cost.steps) * stepSeconds / double(run.characters));
        }
        saved[m] = 100.0 * (1.0 - presses[1] / presses[0]);
    }
    std::printf("suggestions cut presses per character by %.1f %% (one switch), %.1f %% (two switches)\n", saved[0],
                saved[1]);
    QString untypeable;
    for (QChar c : plain.untypeable)
        untypeable += c;
    std::printf("characters no key types without the strip (left out): %s\n",
                untypeable.isEmpty() ? "none" : qPrintable(untypeable));
    return 0;
}
