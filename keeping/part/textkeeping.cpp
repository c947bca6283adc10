#include "textkeeping.h"

#include "commands.h"
#include "currentsettings.h"
#include "editingcommands.h"
#include "error.h"
#include "filecommands.h"
#include "featurecontext.h"
#include "errorreport.h"
#include "keepingsettings.h"
#include "keptfolder.h"
#include "recenttexts.h"
#include "statefile.h"
#include "suggester.h"
#include "textarea.h"
#include "textkeeper.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

using shell::StateKey;

namespace {

// When a window last ended with an empty text (ISO 8601, UTC).
const StateKey emptyEndedAtKey{"emptyEndedAt"};

} // namespace

TextKeeping::TextKeeping(FeatureContext &context, FileCommands *files, EditingCommands *editing)
    : QObject(context.window)
    , m_context(context)
    , m_text(context.text)
    , m_state(context.state)
    , m_window(context.window)
{
    TextArea *text = m_text;
    const QString folder = m_state.path().isEmpty() ? QString() : QFileInfo(m_state.path()).path();
    m_keeper = new keeping::TextKeeper(folder, [text] { return text->snapshot(); }, this);
    // What the keeper keeps of a text taken away whole in one edit: it
    // learns whether this edit took all there was, and, before, that all of
    // it is selected or Undo is asked for (the next edit may take it away).
    connect(text, &TextArea::changed, m_keeper, [this, text](int position, int removed, int added) {
        const int before = text->length() - added + removed;
        m_keeper->textChanged({.tookAll = position == 0 && removed > 0 && removed == before,
                               .typing = text->isTypingChange()});
    });
    connect(text, &TextArea::selectionChanged, m_keeper, [this, text] {
        const TextRange selected = text->selection();
        if (selected.start == 0 && selected.end == text->length() && selected.end > 0)
            m_keeper->mayBeTakenWhole();
    });
    connect(editing, &EditingCommands::undoing, m_keeper, &keeping::TextKeeper::mayBeTakenWhole);
    connect(m_keeper, &keeping::TextKeeper::problemFound, this,
            [](const QString &message) { ErrorReport::report(std::make_exception_ptr(Error(message))); });
    // The desktop session ending asks first; so does SIGTERM, through close().
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { keepNow(); });
    Commands &commands = context.commands;
    commands.add({.name = "FileSeparator1", .in = shell::groups::FileRecent, .caption = u"-"});
    // The kept texts are listed above the separator when the submenu opens.
    commands.addMenu(shell::menus::RecentTexts, {.in = shell::groups::FileRecent, .caption = u"Recent Texts"});
    commands.add({.name = "RecentSeparator", .in = shell::menus::RecentTexts, .caption = u"-"});
    commands.add({.name = "ForgetRecentTexts", .in = shell::menus::RecentTexts, .caption = u"Forget Recent Texts"},
                 [this] { forgetRecentTexts(); });
    m_recentMenu = commands.submenu(shell::menus::RecentTexts);
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { ErrorReport::run([this] { fillRecentTexts(); }); });

    // A text about to be replaced by a file is kept first, and the file's
    // text is kept only once it changes; what was cleared stays in Recent Texts.
    connect(files, &FileCommands::replacing, this, &TextKeeping::keepBeforeReplacing);
    connect(files, &FileCommands::replaced, this, [this](const QString &path) { replaced(path); });
    connect(editing, &EditingCommands::clearing, this, &TextKeeping::keepBeforeReplacing);
    connect(editing, &EditingCommands::cleared, this, [this] { replaced(); });
    connect(&context.settings, &CurrentSettings::changed, this, &TextKeeping::followSettings);
    applySetting(context.settings.get().isOn(keeping::setting::keepTexts));
    if (m_keeper->isEnabled())
        showKeptTextHint();
}

void TextKeeping::followSettings()
{
    applySetting(m_context.settings.get().isOn(keeping::setting::keepTexts));
}

void TextKeeping::applySetting(bool on)
{
    if (on == m_keeper->isEnabled() && on)
        return;
    m_keeper->setEnabled(on);
    if (m_suggester)
        m_suggester->setLearning(on);
    if (!on) {
        m_keeper->folder().forgetAll(); // a shared computer keeps nothing
        if (m_suggester)
            m_suggester->forgetLearned();
    }
}

void TextKeeping::showKeptTextHint()
{
    // Told, not asked: where the newest kept text is, unless a window has
    // ended with an empty text since it was kept.
    const QDateTime newest = m_keeper->folder().newest();
    const QDateTime emptyEnded = QDateTime::fromString(m_state.value(emptyEndedAtKey), Qt::ISODate);
    if (!newest.isValid() || (emptyEnded.isValid() && emptyEnded >= newest))
        return;
    m_text->setHint(QStringLiteral("Your text from %1 is kept: File > Recent Texts")
                        .arg(QLocale::c().toString(newest, QStringLiteral("d MMM HH:mm"))));
    // It goes with the first character typed.
    connect(m_text, &TextArea::changed, this, [this] { m_text->setHint({}); }, Qt::SingleShotConnection);
}

void TextKeeping::keepNow()
{
    m_keeper->keepNow();
    if (m_suggester)
        m_suggester->saveLearned();
    if (m_keeper->isEnabled() && m_text->isEmpty())
        m_state.setValue(emptyEndedAtKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

void TextKeeping::keepBeforeReplacing()
{
    m_keeper->keepNow();
}

void TextKeeping::replaced(const QString &source)
{
    m_keeper->restored(source);
}

void TextKeeping::fillRecentTexts()
{
    QMenu *menu = m_recentMenu;
    for (QAction *item : std::as_const(m_recentItems))
        delete item;
    m_recentItems.clear();
    QAction *separator = menu->actions().value(0);
    // The text on screen is not offered back to itself.
    std::vector<keeping::KeptText> texts = m_keeper->folder().list(21);
    std::erase_if(texts, [this](const keeping::KeptText &t) { return t.id == m_keeper->currentId(); });
    if (texts.size() > 20)
        texts.resize(20);
    // Named by when and their first words, or by their file; two that
    // would read alike are told apart.
    const QStringList captions = keeping::recentTextCaptions(texts);
    int number = 0;
    for (const keeping::KeptText &kept : texts) {
        ++number;
        // Numbered as access keys: &1 … &9, then 1&0; later ones have
        // none, as a digit shared with an earlier item would only cycle.
        const QString key = number < 10 ? QStringLiteral("&%1").arg(number)
                            : number == 10 ? QStringLiteral("1&0")
                                           : QString::number(number);
        QString caption = captions.at(number - 1);
        caption.replace(u'&', QLatin1String("&&"));
        auto *item = new QAction(key + u' ' + caption, menu);
        item->setObjectName(QStringLiteral("RecentText%1").arg(number));
        connect(item, &QAction::triggered, this, [this, kept] { ErrorReport::run([&] { restoreKeptText(kept); }); });
        menu->insertAction(separator, item);
        m_recentItems << item;
    }
    if (texts.empty()) {
        auto *none = new QAction(QStringLiteral("(No kept texts)"), menu);
        none->setObjectName(QStringLiteral("NoRecentTexts"));
        none->setEnabled(false);
        menu->insertAction(separator, none);
        m_recentItems << none;
    }
}

void TextKeeping::restoreKeptText(const keeping::KeptText &kept)
{
    const QString text = m_keeper->folder().read(kept);
    // The text there now is kept first, so it is in the list in its turn.
    m_keeper->keepNow();
    m_text->replaceAllTextAsOneEdit(text);
    m_keeper->restored(kept.source);
}

void TextKeeping::forgetRecentTexts()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Forget Recent Texts"),
                         QStringLiteral("Delete every kept text from this computer? This cannot be undone."),
                         QMessageBox::Yes | QMessageBox::No, m_window);
    question.setObjectName(QStringLiteral("ForgetQuestion"));
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() == QMessageBox::Yes) {
        m_keeper->folder().forgetAll();
        if (m_suggester)
            m_suggester->forgetLearned(); // the words learned from those texts too
    }
}
