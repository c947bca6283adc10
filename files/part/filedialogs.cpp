#include "filedialogs.h"

#include "screenfit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

std::optional<QString> chosenFile(QFileDialog &dialog)
{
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
