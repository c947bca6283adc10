#include "filecommands.h"

#include "busycursor.h"
#include "filedialogs.h"
#include "statefile.h"
#include "textarea.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

using shell::StateKey;

FileCommands::FileCommands(QWidget *window, TextArea *text, shell::StateFile &state)
    : m_window(window)
    , m_text(text)
    , m_state(state)
{
}

QString FileCommands::folderToOpenFrom() const
{
    // The executable's folder is a system folder and holds no texts.
    const QString last = m_state.value(StateKey::LastFolder);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void FileCommands::rememberFolderOf(const QString &path)
{
    m_state.setValue(StateKey::LastFolder, QFileInfo(path).absolutePath());
}

void FileCommands::open()
{
    if (const std::optional<QString> path = askFileToOpen(m_window, folderToOpenFrom()))
        openPath(*path);
}

void FileCommands::openPath(const QString &path)
{
    BusyCursor busy; // a large file takes a moment
    // LF breaks, as the widget keeps its lines: no second pass over a large text.
    QString text = files::loadTextFile(path, files::LineBreak::Lf);
    std::optional<QString> shown = files::textToShow(text, m_text->textWithLf());
    text = QString(); // the text area takes the one copy over
    if (shown)
        m_text->replaceAllText(std::move(*shown));
    m_text->setSelStart(0);
    rememberFolderOf(path);
}

void FileCommands::save()
{
    const files::SaveFormat last =
        files::saveFormatFromName(m_state.value(StateKey::SaveFormat)).value_or(files::SaveFormat::Utf16);
    const std::optional<SaveChoice> choice = askFileToSave(m_window, last);
    if (!choice)
        return;
    if (choice->format != last)
        m_state.setValue(StateKey::SaveFormat, files::saveFormatInfo(choice->format).nameText());
    BusyCursor busy;
    files::saveTextFile(choice->path, m_text->text(), choice->format);
    rememberFolderOf(choice->path);
}
