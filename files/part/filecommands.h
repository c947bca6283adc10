#pragma once

// File > Open, Reopen With Encoding and Save, and a file named on the
// command line: where the dialogs start, the folder and the Save entry
// remembered, the text area replaced by the file or written to it, and what
// the window should tell about the file (bytes kept, a byte dropped).

#include "saveformat.h"
#include "textcodec.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct FeatureContext;
class QAction;
class QWidget;
class TextArea;
namespace shell {
class StateFile;
}

class FileCommands : public QObject
{
    Q_OBJECT

public:
    // A text cleared by `editing` is a new text: saved under a new name.
    FileCommands(FeatureContext &context, class EditingCommands *editing);

    void open();
    void openPath(const QString &path);
    // Reads the file last opened (or saved) again as `encoding`, as one edit;
    // asks first when the text was changed since.
    void reopenAs(files::ChosenEncoding encoding);
    void save();

    // The file the text came from (opened or saved), or empty.
    QString filePath() const { return m_origin ? m_origin->path : QString(); }

signals:
    // Around every replacement of the text by a file: the text there before
    // is kept first; the file's text is on disk as it is.
    void replacing();
    void replaced(const QString &path);

private:
    struct Origin {
        QString path;
        files::SaveFormat format; // the Save entry that writes the file as it was read
        // The file's own format, where no entry writes it so.
        std::optional<files::FileFormat> asRead;
        // The encoding it was read as, checked in Reopen With Encoding.
        std::optional<files::ChosenEncoding> readAs;
    };

    void load(const QString &path, std::optional<files::ChosenEncoding> as, bool asOneEdit);
    QString folderToOpenFrom() const;
    void rememberFolderOf(const QString &path);

    // Something to tell over the text; an empty message takes the last away.
    void tell(const QString &message);
    void fileChanged();

    FeatureContext &m_context;
    QWidget *m_window;
    TextArea *m_text;
    shell::StateFile &m_state;
    std::optional<Origin> m_origin;
    bool m_changedSinceRead = false;
    QAction *m_reopen = nullptr;
    std::vector<std::pair<files::ChosenEncoding, QAction *>> m_encodingItems;
};
