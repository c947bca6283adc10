// Prints where the program would read the morphology from, as a copy of it
// placed elsewhere sees it (tst_morphologyfile).
#include "morphdictionary.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(morphology::Dictionary::defaultPath()));
    return 0;
}
