#include "grammarcontroller.h"

#include "accesskeys.h"
#include "errorreport.h"
#include "libretranslate.h"
#include "statefile.h"
#include "textarea.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

using shell::StateKey;

GrammarController::GrammarController(QWidget *window, TextArea *text, shell::StateFile &state, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_text(text)
    , m_state(state)
    , m_client(new grammar::GrammarClient(this))
{
    m_checker = new grammar::GrammarChecker(
        m_client,
        {[text](int from, int to) { return text->text({from, to}); }, [text] { return text->visibleRange(); },
         [text] { return text->length(); }},
        this);
    connect(m_checker, &grammar::GrammarChecker::marksChanged, text,
            [text](const QList<TextRange> &marks) { text->setMarks(TextArea::MarkStyle::Grammar, marks); });
    connect(text, &TextArea::changed, m_checker, &grammar::GrammarChecker::textChanged);
    connect(text, &TextArea::visibleRangeChanged, m_checker, &grammar::GrammarChecker::viewChanged);
    connect(m_client, &grammar::GrammarClient::unreachable, this, &GrammarController::status);
    connect(m_client, &grammar::GrammarClient::reachable, this, [this] { emit status({}); });
    const QString ignored = m_state.value(StateKey::GrammarIgnoredRules);
    m_checker->setIgnoredRules(ignored.split(u',', Qt::SkipEmptyParts));
}

void GrammarController::applySettings(const translate::Settings &settings)
{
    m_settings = settings;
    if (!m_checker->isEnabled())
        return;
    m_checker->setEnabled(false);
    emit status({});
}

bool GrammarController::setEnabled(bool on)
{
    if (!on) {
        m_checker->setEnabled(false);
        emit status({});
        return true;
    }
    const QUrl endpoint = translate::checkedGrammarEndpoint(m_settings);
    translate::checkGrammarAccount(m_settings);
    if (!userAgrees(endpoint))
        return false;
    m_client->setAccount({endpoint, m_settings.grammarUsername, m_settings.grammarApiKey, m_settings.grammarMotherTongue});
    m_checker->setEnabled(true);
    return true;
}

bool GrammarController::userAgrees(const QUrl &endpoint)
{
    if (translate::isOnThisMachine(endpoint.host()))
        return true;
    const QString address = m_settings.grammarServerUrl.trimmed();
    if (m_state.value(StateKey::GrammarConsent) == address)
        return true;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Check Grammar"),
                         QStringLiteral("Check Grammar sends the text on screen, and what you type while it is on, "
                                        "to the grammar service at %1.\n\nSend your text there?")
                             .arg(endpoint.host()),
                         QMessageBox::Yes | QMessageBox::No, m_window);
    question.setObjectName(QStringLiteral("GrammarPrivacyQuestion"));
    question.setDefaultButton(QMessageBox::No);
    question.setFont(m_window->font());
    if (question.exec() != QMessageBox::Yes)
        return false;
    m_state.setValue(StateKey::GrammarConsent, address);
    return true;
}

void GrammarController::ignoreRule(const QString &rule)
{
    QStringList rules = m_state.value(StateKey::GrammarIgnoredRules).split(u',', Qt::SkipEmptyParts);
    if (!rules.contains(rule))
        rules << rule;
    m_state.setValue(StateKey::GrammarIgnoredRules, rules.join(u','));
    m_checker->setIgnoredRules(rules);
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
                m_text->replaceRangeAsOneEdit(range, replacement);
            });
        });
        items << action;
    }
    QString message = placed->finding.message;
    message.replace(u'&', QLatin1String("&&"));
    QAction *said = item(QStringLiteral("GrammarMessage"), message.left(120));
    said->setEnabled(false);
    items << said;
    QStringList usual;
    for (const QAction *action : menu.actions())
        usual << action->text();
    const QString rule = placed->finding.ruleId;
    QAction *ignore = item(QStringLiteral("IgnoreGrammarRule"),
                           withAccessKeys({QStringLiteral("Ignore This Rule")}, accessKeysIn(usual)).front());
    connect(ignore, &QAction::triggered, this, [this, rule] { ignoreRule(rule); });
    ignore->setEnabled(!rule.isEmpty());
    auto *separator = item(QStringLiteral("GrammarSeparator"), QString());
    separator->setSeparator(true);
    items << ignore << separator;
    return items;
}
