#include "grammarcontroller.h"

#include "commands.h"
#include "currentsettings.h"
#include "errorreport.h"
#include "noticebar.h"
#include "featurecontext.h"
#include "grammarsettings.h"
#include "serviceaddress.h"
#include "morphdictionary.h"
#include "morphologynotice.h"
#include "statefile.h"
#include "textarea.h"
#include "text/characters.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using shell::StateKey;

namespace {

const StateKey checkGrammarKey{"checkGrammar"};
const StateKey ignoredRulesKey{"grammarIgnoredRules"}; // the rules Ignore This Rule hid, separated by ","
const StateKey consentKey{"grammarConsent"}; // the service address the user agreed to send text to
const StateKey localOnlyKey{"grammarLocalOnly"}; // the address the user chose not to send text to
const StateKey localOnlyToldKey{"grammarLocalOnlyTold"}; // "on" once the bar said text stays here

} // namespace

GrammarController::GrammarController(FeatureContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_window(context.window)
    , m_text(context.text)
    , m_state(context.state)
    , m_client(new grammar::GrammarClient(this))
{
    TextArea *text = m_text;
    using Layer = grammar::GrammarChecker::Layer;
    // The findings in a blue wave; the stretches checked and those awaiting
    // an answer are the checker's own record, not drawn.
    MarkKind *findings = text->addMarkKind(MarkLook::wave(QColor(0x1a, 0x5f, 0xd0)));
    MarkKind *checked = text->addMarkKind(MarkLook::unseen());
    MarkKind *pending = text->addMarkKind(MarkLook::unseen());
    const auto kind = [=](Layer layer) {
        switch (layer) {
        case Layer::Findings:
            return findings;
        case Layer::Checked:
            return checked;
        case Layer::Pending:
            break;
        }
        return pending;
    };
    m_checker = new grammar::GrammarChecker(
        m_client,
        {[text](int from, int to) { return text->text({from, to}); }, [text] { return text->visibleRange(); },
         [text] { return text->length(); },
         [kind](Layer layer) { return kind(layer)->marks(); },
         [kind](Layer layer, const QList<MarkedRange> &marks) { kind(layer)->set(marks); }},
        this);
    connect(text, &TextArea::changed, m_checker, &grammar::GrammarChecker::textChanged);
    connect(text, &TextArea::visibleRangeChanged, m_checker, &grammar::GrammarChecker::viewChanged);
    // Once closed, the bar stays closed until the service has answered and
    // then failed again.
    NoticeBar *notice = context.notice;
    connect(m_client, &grammar::GrammarClient::unreachable, this, [this, notice](const QString &message) {
        if (!m_unreachableClosed) {
            m_shownUnreachable = message;
            notice->tell(message);
        }
    });
    connect(notice, &NoticeBar::closedByUser, this, [this](const QString &message) {
        if (!m_shownUnreachable.isEmpty() && message == m_shownUnreachable)
            m_unreachableClosed = true;
    });
    connect(m_client, &grammar::GrammarClient::reachable, this, [this, notice] {
        m_unreachableClosed = false;
        if (!m_shownUnreachable.isEmpty() && notice->message() == m_shownUnreachable)
            notice->tell({});
        m_shownUnreachable.clear();
    });
    const QStringList ignored = m_state.value(ignoredRulesKey).split(u',', Qt::SkipEmptyParts);
    m_checker->setIgnoredRules(ignored);
    context.settings.setIgnoredGrammarRules(ignored);
    connect(&context.settings, &CurrentSettings::changed, this, &GrammarController::followSettings);
    // Rules brought back in the Settings window are checked again.
    connect(&context.settings, &CurrentSettings::ignoredGrammarRulesChanged, this, [this] {
        const QStringList rules = m_context.settings.ignoredGrammarRules();
        m_state.setValue(ignoredRulesKey, rules.join(u','));
        m_checker->setIgnoredRules(rules);
        if (m_checker->isEnabled())
            m_checker->recheck();
    });

    Commands &commands = context.commands;
    commands.add({.name = "LanguageSeparator3", .in = shell::groups::LanguageGrammar, .caption = u"-"});
    // Told once the window is up: it may ask first, or report a setting.
    commands.addSwitch({.name = "CheckGrammar", .in = shell::groups::LanguageGrammar, .caption = u"Check Grammar",
                        .checkable = true, .accessKey = 'G', .remembered = checkGrammarKey},
                       {.apply =
                            [this](bool on, bool chosen) {
                                try {
                                    return setEnabled(on, chosen);
                                } catch (...) {
                                    m_context.commands.switchOff(checkGrammarKey);
                                    throw;
                                }
                            },
                        .whenShown = true});
    // What the check does now, after it: off, here only, or also the server.
    m_status = commands.add({.name = "GrammarStatus", .in = shell::groups::LanguageGrammar,
                             .caption = u"Grammar: Off", .status = true});
    commands.addCorrections(shell::groups::CorrectionsGrammar, [this](QMenu &menu, int position) { return menuItems(menu, position); }, {'H', 'W'});
}

void GrammarController::followSettings()
{
    if (!m_checker->isEnabled())
        return;
    m_checker->setEnabled(false);
    m_context.notice->tell({});
    // With the new address, asking first where it goes elsewhere.
    m_context.commands.setOn(checkGrammarKey, true);
}

bool GrammarController::setEnabled(bool on, bool chosen)
{
    if (!on) {
        m_checker->setEnabled(false);
        m_context.notice->tell({});
        showStatus();
        // Turned on again, it asks again.
        if (chosen && !m_state.value(localOnlyKey).isEmpty())
            m_state.setValue(localOnlyKey, QString());
        return true;
    }
    const settings::Settings &settings = m_context.settings.get();
    // No service set: checked on this computer only, nothing asked.
    const QString address = settings.text(grammar::setting::grammarServerUrl).trimmed();
    const bool noService = address.isEmpty();
    const QUrl endpoint = noService ? QUrl() : grammar::checkedEndpoint(settings);
    if (!noService)
        grammar::checkAccount(settings);
    // No to sending: checked on this computer only, and not asked again
    // until the writer turns the check off and on again.
    const bool localOnly = noService || m_state.value(localOnlyKey) == address || !userAgrees(endpoint);
    if (!noService && (localOnly || !m_state.value(localOnlyKey).isEmpty()))
        m_state.setValue(localOnlyKey, localOnly ? address : QString());
    m_client->setAccount({endpoint, settings.text(grammar::setting::grammarUsername),
                          settings.text(grammar::setting::grammarApiKey),
                          settings.text(grammar::setting::grammarMotherTongue)});
    m_checker->setSending(!localOnly);
    // The Russian rules of our own, where the morphology was built; opened
    // when the check first goes on, not at every start, and off the
    // window's thread: they join the check once it is in.
    if (const auto morphology = morphology::Dictionary::sharedIfOpened(); morphology && morphology->isOpen()) {
        m_checker->setMorphology(morphology);
    } else {
        MorphologyNotice::of(m_context).whenOpened(
            m_checker, [checker = m_checker](const auto &opened) { checker->setMorphology(opened); });
    }
    m_checker->setEnabled(true);
    showStatus();
    // Said once; after that the Language menu's status tells it.
    if (localOnly && m_state.value(localOnlyToldKey) != u"on") {
        m_state.setValue(localOnlyToldKey, QStringLiteral("on"));
        m_context.notice->tell(QStringLiteral("Checking grammar on this computer only: nothing is sent."));
    }
    return true;
}

void GrammarController::showStatus()
{
    const QString host =
        QUrl(m_context.settings.get().text(grammar::setting::grammarServerUrl).trimmed()).host();
    QString caption = QStringLiteral("Grammar: Off");
    QString tip;
    if (m_checker->isEnabled() && m_checker->isSending()) {
        caption = QStringLiteral("Grammar: Also Sent to the Server");
        tip = QStringLiteral("Checked on this computer and by the grammar service at %1").arg(host);
    } else if (m_checker->isEnabled()) {
        caption = QStringLiteral("Grammar: Checked Here Only");
        tip = QStringLiteral("Checked on this computer only: nothing is sent");
    }
    m_status->setToolTip(tip);
    m_context.commands.setCaption(m_status, caption);
}

bool GrammarController::userAgrees(const QUrl &endpoint)
{
    if (network::isOnThisMachine(endpoint.host()))
        return true;
    const QString address = m_context.settings.get().text(grammar::setting::grammarServerUrl).trimmed();
    if (m_state.value(consentKey) == address)
        return true;
    // Each answer says what it does; either way the check goes on.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Check Grammar"),
                         QStringLiteral("Grammar is checked on this computer. The grammar service at %1 finds more, "
                                        "but to use it Check Grammar sends it the text on screen, and what you type "
                                        "while the check is on.\n\n"
                                        "Check Here Only: nothing leaves this computer.\n"
                                        "Also Send to the Server: your text goes to %1 too.")
                             .arg(endpoint.host()),
                         QMessageBox::NoButton, m_window);
    question.setObjectName(QStringLiteral("GrammarPrivacyQuestion"));
    QPushButton *here = question.addButton(QStringLiteral("Check &Here Only"), QMessageBox::RejectRole);
    here->setObjectName(QStringLiteral("CheckHereOnly"));
    QPushButton *send = question.addButton(QStringLiteral("Also &Send to the Server"), QMessageBox::AcceptRole);
    send->setObjectName(QStringLiteral("AlsoSendToTheServer"));
    question.setDefaultButton(here);
    question.setEscapeButton(here);
    question.setFont(m_window->font());
    question.exec();
    if (question.clickedButton() != send)
        return false;
    m_state.setValue(consentKey, address);
    return true;
}

void GrammarController::ignoreRule(const QString &rule)
{
    QStringList rules = m_context.settings.ignoredGrammarRules();
    if (!rules.contains(rule))
        rules << rule;
    m_context.settings.setIgnoredGrammarRules(rules);
}

QList<QAction *> GrammarController::menuItems(QMenu &menu, int position)
{
    if (!m_checker->isEnabled() || position < 0)
        return {};
    const std::optional<grammar::GrammarChecker::Placed> placed = m_checker->findingAt(position);
    if (!placed)
        return {};
    const auto item = [&menu](const QString &name, const QString &text) {
        auto *action = new QAction(text, &menu);
        action->setObjectName(name);
        return action;
    };
    QList<QAction *> items;
    const TextRange range = placed->range;
    const QStringList replacements = placed->finding.replacements;
    for (qsizetype i = 0; i < replacements.size() && i < 5; ++i) {
        const QString replacement = replacements.at(i);
        QString caption = replacement.isEmpty() ? QStringLiteral("(delete)") : replacement;
        caption.replace(u'&', QLatin1String("&&"));
        QAction *action = item(QStringLiteral("GrammarReplacement%1").arg(i + 1), caption);
        QFont bold = menu.font();
        bold.setBold(true);
        action->setFont(bold);
        connect(action, &QAction::triggered, m_text, [this, range, replacement] {
            ErrorReport::run([&] {
                m_text->correctRange(range, replacement);
            });
        });
        items << action;
    }
    QString message = placed->finding.message;
    message.replace(u'&', QLatin1String("&&"));
    QAction *said = item(QStringLiteral("GrammarMessage"), message.left(120));
    said->setEnabled(false);
    items << said;
    const QString rule = placed->finding.ruleId;
    QAction *ignore = item(QStringLiteral("IgnoreGrammarRule"), Commands::withKey(QStringLiteral("Ignore This Rule"), 'H'));
    connect(ignore, &QAction::triggered, this, [this, rule] { ignoreRule(rule); });
    ignore->setEnabled(!rule.isEmpty());
    items << ignore;
    // The forms of the Russian word clicked in the mark, or of its last
    // word: the form the mark asks for among them.
    const QString marked = m_text->text(range);
    text::Span word = text::wordAt(marked, position - range.start, text::WordPurpose::LookUp);
    if (word.isEmpty()) {
        const std::vector<text::Span> words = text::wordsIn(marked, text::WordPurpose::LookUp);
        if (!words.empty())
            word = words.back();
    }
    const QString asked = text::withoutStressMarks(word.in(marked));
    if (std::any_of(asked.begin(), asked.end(), text::isRussianLetter)) {
        // withKey doubles a literal "&" itself.
        const QString caption = QStringLiteral("Word Forms of \u201C%1\u201D").arg(asked);
        QAction *forms = item(QStringLiteral("GrammarWordForms"), Commands::withKey(caption, 'W'));
        connect(forms, &QAction::triggered, this, [this, asked] { emit wordFormsAsked(asked); });
        items << forms;
    }
    auto *separator = item(QStringLiteral("GrammarSeparator"), QString());
    separator->setSeparator(true);
    items << separator;
    return items;
}
