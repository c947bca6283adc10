#include "filedialogs.h"

#include "screenfit.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt's own dialog (not a platform's) wide enough for its columns: the
// names take what the size, type and date leave, and those are shown
// whole ("plain text document", a date with its time), as are the places
// on the left. Within the screen: fitToScreen() bounds it after.
void fitColumns(QFileDialog &dialog)
{
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return; // a platform's dialog sizes itself
    const QFontMetrics metrics = list->fontMetrics();
    const int padding = 3 * metrics.averageCharWidth();
    // What the longest entries of each column read: a size, a type and a
    // date as the file list writes them.
    const QString date = QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const int columns[] = {metrics.horizontalAdvance(QStringLiteral("1023 bytes")) + padding,
                           metrics.horizontalAdvance(QStringLiteral("plain text document")) + padding,
                           metrics.horizontalAdvance(date) + padding};
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    int width = metrics.horizontalAdvance(QLatin1Char('x')) * 32; // names
    for (int column = 1; column <= 3 && column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, columns[column - 1]);
        width += columns[column - 1];
    }
    int places = 0;
    if (auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        places = std::min(sidebar->sizeHintForColumn(0) + padding, 24 * metrics.averageCharWidth());
        if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
            splitter->setSizes({places, width});
    }
    // The margins, the scroll bar and the splitter's handle beside them.
    const int wanted = places + width + 8 * metrics.averageCharWidth();
    dialog.resize(std::max(dialog.sizeHint().width(), wanted), dialog.sizeHint().height());
}

std::optional<QString> chosenFile(QFileDialog &dialog)
{
    fitColumns(dialog);
    // Never larger than the screen: "Files of type" and the buttons in sight.
    fitToScreen(&dialog, dialog.parentWidget());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> askFileToOpen(QWidget *owner, const QString &folder)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    // The descriptions already name their patterns; show each once.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("Text files (*.txt) (*.txt)"), QStringLiteral("All files (*) (*)")});
    return chosenFile(dialog);
}

std::optional<SaveChoice> askFileToSave(QWidget *owner, files::SaveFormat format, const QString &file,
                                        const QString &asRead)
{
    QFileDialog dialog(owner, QStringLiteral("Save your text or word file"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const files::SaveFormatInfo &info : files::saveFormats())
        filters << info.captionText() + QStringLiteral(" (*.txt)");
    const QString asReadCaption = QStringLiteral("As it was read: %1").arg(asRead);
    const QString asReadFilter = asReadCaption + QStringLiteral(" (*.txt)");
    if (!asRead.isEmpty())
        filters << asReadFilter;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(asRead.isEmpty() ? filters.at(qsizetype(format)) : asReadFilter);
    // A file without an extension (notes, README) is saved back as itself.
    const bool keepsNoExtension = !file.isEmpty() && QFileInfo(file).suffix().isEmpty();
    if (!keepsNoExtension)
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (file.isEmpty()) {
        dialog.setDirectory(QDir::currentPath());
    } else {
        dialog.setDirectory(QFileInfo(file).absolutePath());
        dialog.selectFile(QFileInfo(file).fileName());
    }
    std::optional<QString> path = chosenFile(dialog);
    if (!path)
        return std::nullopt;
    // Native dialogs may not add the default extension themselves.
    if (QFileInfo(*path).suffix().isEmpty() && !keepsNoExtension)
        *path += QStringLiteral(".txt");
    // Without the details the dialog names the entry by its caption alone.
    const QString selected = dialog.selectedNameFilter();
    if (!asRead.isEmpty() && (selected == asReadFilter || selected == asReadCaption))
        return SaveChoice{*path, format, true};
    for (const files::SaveFormatInfo &info : files::saveFormats()) {
        if (selected == info.captionText() || selected == info.captionText() + QStringLiteral(" (*.txt)"))
            format = info.format;
    }
    return SaveChoice{*path, format};
}
