#include "filecommands.h"

#include "busycursor.h"
#include "commands.h"
#include "editingcommands.h"
#include "encodings.h"
#include "filedialogs.h"
#include "noticebar.h"
#include "featurecontext.h"
#include "statefile.h"
#include "textarea.h"
#include "textfile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

using shell::StateKey;

namespace {

const StateKey saveFormatKey{"saveFormat"};   // the Save dialog's entry chosen last
const StateKey lastFolderKey{"lastFolder"};   // the folder of the file opened or saved last

// The menu's items; their captions are the encodings' own (files/encodings).
struct EncodingItem {
    const char *name;
    char accessKey;
    files::ChosenEncoding encoding;
};
constexpr EncodingItem encodingItems[] = {
    {"ReopenUtf8", 'U', files::ChosenEncoding::Utf8},
    {"ReopenWindows1251", 'W', files::ChosenEncoding::Windows1251},
    {"ReopenKoi8R", 'K', files::ChosenEncoding::Koi8R},
    {"ReopenCp866", 'C', files::ChosenEncoding::Cp866},
    {"ReopenIso8859_5", 'I', files::ChosenEncoding::Iso8859_5},
    {"ReopenMacCyrillic", 'M', files::ChosenEncoding::MacCyrillic},
    {"ReopenUtf16Le", '1', files::ChosenEncoding::Utf16LittleEndian},
    {"ReopenUtf16Be", 'B', files::ChosenEncoding::Utf16BigEndian},
};

// The Save entry that writes a file back as it was read: its mark and its
// line breaks; a legacy Cyrillic file is offered as UTF-8.
files::SaveFormat formatOf(const files::DecodedText &decoded)
{
    using files::Encoding;
    using files::SaveFormat;
    switch (decoded.encoding) {
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
        return SaveFormat::Utf16;
    case Encoding::Utf8:
        return decoded.crLfBreaks ? SaveFormat::Utf8WithMarkWindowsBreaks : SaveFormat::Utf8WithMark;
    case Encoding::Ansi:
    case Encoding::Utf8WithoutMark:
    case Encoding::Legacy:
        break;
    }
    return decoded.crLfBreaks ? SaveFormat::Utf8WindowsBreaks : SaveFormat::Utf8;
}

QString noticeFor(const files::DecodedText &decoded)
{
    QStringList parts;
    if (decoded.keptBytes > 0)
        parts << (decoded.keptBytes == 1
                      ? QStringLiteral("1 byte of this file is not UTF-8; it is shown as \u201C\uFFFD\u201D and kept: "
                                       "saving as UTF-8 writes it back as it was.")
                      : QStringLiteral("%1 bytes of this file are not UTF-8; they are shown as \u201C\uFFFD\u201D and "
                                       "kept: saving as UTF-8 writes them back as they were.")
                            .arg(decoded.keptBytes));
    if (decoded.droppedBytes > 0)
        parts << QStringLiteral("The file ends in the middle of a character: its last %1 dropped.")
                     .arg(decoded.droppedBytes == 1 ? QStringLiteral("byte was")
                                                    : QStringLiteral("%1 bytes were").arg(decoded.droppedBytes));
    return parts.join(u' ');
}

} // namespace

FileCommands::FileCommands(FeatureContext &context, EditingCommands *editing)
    : QObject(context.window)
    , m_context(context)
    , m_window(context.window)
    , m_text(context.text)
    , m_state(context.state)
{
    connect(m_text, &TextArea::changed, this, [this] { m_changedSinceRead = true; });
    Commands &commands = context.commands;
    commands.add({.name = "Open1", .in = shell::groups::FileOpenSave, .caption = u"Open", .shortcut = "Ctrl+O"},
                 [this] { open(); });
    // The file last opened, read again as the encoding chosen.
    m_reopen = commands.addMenu(shell::menus::ReopenWithEncoding,
                                {.in = shell::groups::FileOpenSave, .caption = u"Reopen With Encoding", .accessKey = 'W'});
    // The encoding the file was read in is checked.
    for (const EncodingItem &item : encodingItems) {
        QAction *action = commands.add({.name = item.name,
                                        .in = shell::menus::ReopenWithEncoding,
                                        .caption = files::encodingName(item.encoding).menuCaption,
                                        .checkable = true,
                                        .accessKey = item.accessKey},
                                       [this, encoding = item.encoding] {
                                           reopenAs(encoding);
                                           fileChanged(); // the marks as they are, also after a No
                                       });
        m_encodingItems.emplace_back(item.encoding, action);
    }
    commands.add({.name = "Save1", .in = shell::groups::FileOpenSave, .caption = u"Save", .shortcut = "Ctrl+S"},
                 [this] { save(); });
    // A text cleared is a new one: saved under a new name, in the working folder.
    connect(editing, &EditingCommands::cleared, this, [this] {
        m_origin.reset();
        m_changedSinceRead = false;
        fileChanged();
    });
    fileChanged();
}

void FileCommands::tell(const QString &message)
{
    m_context.notice->tell(message);
}

void FileCommands::fileChanged()
{
    // Reopen With Encoding needs a file to read again.
    m_reopen->setEnabled(m_origin.has_value());
    for (const auto &[encoding, action] : m_encodingItems)
        action->setChecked(m_origin && m_origin->readAs == encoding);
}

QString FileCommands::folderToOpenFrom() const
{
    // The executable's folder is a system folder and holds no texts.
    const QString last = m_state.value(lastFolderKey);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void FileCommands::rememberFolderOf(const QString &path)
{
    m_state.setValue(lastFolderKey, QFileInfo(path).absolutePath());
}

void FileCommands::open()
{
    if (const std::optional<QString> path = askFileToOpen(m_window, folderToOpenFrom()))
        openPath(*path);
}

void FileCommands::openPath(const QString &path)
{
    load(path, std::nullopt, false);
}

void FileCommands::reopenAs(files::ChosenEncoding encoding)
{
    if (!m_origin)
        return;
    const QString path = m_origin->path;
    if (m_changedSinceRead) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Reopen With Encoding"),
                             QStringLiteral("The text was changed since \"%1\" was read. Read the file again and "
                                            "replace the text? (The text as it is now stays in Recent Texts; Undo "
                                            "brings it back.)")
                                 .arg(QFileInfo(path).fileName()),
                             QMessageBox::Yes | QMessageBox::No, m_window);
        question.setObjectName(QStringLiteral("ReopenQuestion"));
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    load(path, encoding, true);
}

void FileCommands::load(const QString &path, std::optional<files::ChosenEncoding> as, bool asOneEdit)
{
    BusyCursor busy; // a large file takes a moment
    // LF breaks, as the widget keeps its lines: no second pass over a large text.
    files::DecodedText decoded = files::loadTextFile(path, files::LineBreak::Lf, as);
    std::optional<QString> shown = files::textToShow(decoded.text, m_text->textWithLf());
    decoded.text = QString(); // the text area takes the one copy over
    if (shown) {
        emit replacing();
        if (asOneEdit)
            m_text->replaceAllTextAsOneEdit(*shown);
        else
            m_text->replaceAllText(std::move(*shown));
        emit replaced(QFileInfo(path).absoluteFilePath());
    }
    m_text->setSelStart(0);
    m_origin = Origin{QFileInfo(path).absoluteFilePath(), formatOf(decoded), files::formatAsRead(decoded),
                      files::chosenEncodingOf(decoded)};
    m_changedSinceRead = false;
    rememberFolderOf(path);
    tell(noticeFor(decoded));
    fileChanged();
}

void FileCommands::save()
{
    using files::SaveFormat;
    const SaveFormat remembered =
        files::saveFormatFromName(m_state.value(saveFormatKey)).value_or(SaveFormat::Utf16);
    // A text from a file is saved where it came from, as it was read; a new
    // one in the working folder, in the entry chosen last.
    const SaveFormat offered = m_origin ? m_origin->format : remembered;
    const std::optional<files::FileFormat> asRead = m_origin ? m_origin->asRead : std::nullopt;
    const std::optional<SaveChoice> choice =
        askFileToSave(m_window, offered, filePath(), asRead ? files::describeFormat(*asRead) : QString());
    if (!choice)
        return;
    if (!choice->asRead && choice->format != offered && choice->format != remembered)
        m_state.setValue(saveFormatKey, files::saveFormatInfo(choice->format).nameText());
    BusyCursor busy;
    const QString text = m_text->text();
    if (choice->asRead) {
        files::saveTextFile(choice->path, text, *asRead);
        rememberFolderOf(choice->path);
        m_origin = Origin{QFileInfo(choice->path).absoluteFilePath(), offered, asRead, m_origin->readAs};
        m_changedSinceRead = false;
        fileChanged();
        tell({});
        return;
    }
    files::saveTextFile(choice->path, text, choice->format);
    rememberFolderOf(choice->path);
    m_origin = Origin{QFileInfo(choice->path).absoluteFilePath(), choice->format, std::nullopt,
                      files::isUtf8(choice->format) ? std::optional(files::ChosenEncoding::Utf8)
                                                    : std::optional(files::ChosenEncoding::Utf16LittleEndian)};
    m_changedSinceRead = false;
    fileChanged();
    if (const qsizetype lost = files::keptBytesLost(text, choice->format); lost > 0)
        tell(QStringLiteral("Saved as \"%1\", which cannot hold bytes that are not UTF-8: %2 written as "
                                   "\u201C\uFFFD\u201D. Save as \"%3\" to keep them.")
                        .arg(files::saveFormatInfo(choice->format).captionText(),
                             lost == 1 ? QStringLiteral("1 was") : QStringLiteral("%1 were").arg(lost),
                             files::saveFormatInfo(SaveFormat::Utf8).captionText()));
    else
        tell({});
}
