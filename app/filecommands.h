#pragma once

// File > Open and File > Save, and a file named on the command line: where
// the dialogs start, the folder and the Save entry remembered, the text
// area replaced by the file or written to it.

#include <QString>

class QWidget;
class TextArea;
namespace shell {
class StateFile;
}

class FileCommands
{
public:
    // `window` owns the dialogs.
    FileCommands(QWidget *window, TextArea *text, shell::StateFile &state);

    void open();
    void openPath(const QString &path);
    void save();

private:
    QString folderToOpenFrom() const;
    void rememberFolderOf(const QString &path);

    QWidget *m_window;
    TextArea *m_text;
    shell::StateFile &m_state;
};
