#include "settingsdialog.h"

#include "busycursor.h"
#include "error.h"
#include "grammarsettings.h"
#include "languagetool.h"
#include "onlinetranslation.h"
#include "programsettings.h"
#include "screenfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(const settings::Settings &settings, const HttpsGetOptions &network, QWidget *parent,
                               const QStringList &ignoredGrammarRules)
    : QDialog(parent)
    , m_original(settings)
    , m_network(network)
    , m_ignored(ignoredGrammarRules)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));
    // Everything but OK and Cancel scrolls where the screen is too small.
    m_content = new QWidget;
    auto *form = new QFormLayout;
    // One row a setting; object names are the settings' own names.
    for (const settings::Field *field : programSettings())
        addField(form, *field);

    // Says what it tries: the translation service and the grammar one.
    auto *test = new QPushButton(QStringLiteral("&Test Translation and Grammar Services"), this);
    test->setObjectName(QStringLiteral("TestButton"));
    test->setToolTip(QStringLiteral("Translates \u201Chello\u201D with the service chosen above and, where a grammar "
                                    "service is set, sends it a short Russian sentence, using the fields as they are now"));
    // Whole, on lines of the window's width broken at spaces (an address,
    // which has none, stays in one piece); it never widens the window.
    const auto resultLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_testResult = resultLabel("TestResult");
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addStretch(1);
    form->addRow(QString(), testRow);
    form->addRow(m_testResult);
    m_grammarTestResult = resultLabel("GrammarTestResult");
    form->addRow(m_grammarTestResult);
    connect(test, &QPushButton::clicked, this, [this] {
        testService();
        testGrammarService();
    });
    // The grammar rules Ignore This Rule hid, each with a way back.
    auto *ignoredTitle = new QLabel(QStringLiteral("Grammar rules you ignore:"), this);
    ignoredTitle->setObjectName(QStringLiteral("IgnoredRulesTitle"));
    form->addRow(ignoredTitle);
    m_ignoredRows = new QVBoxLayout;
    form->addRow(m_ignoredRows);
    showIgnoredRules();
    m_content->setLayout(form);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SettingsScroll"));
    m_scroll->setWidget(m_content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Checked once more: a key is taken a moment after it is pressed.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (check())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_buttons);
    // The width the fields want (or the screen's, where that is less), for
    // good: a reason or a test result that appears wraps within it, and the
    // height follows what is shown, up to the screen's.
    int width = m_content->sizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width()
              + layout->contentsMargins().left() + layout->contentsMargins().right();
    if (QScreen *screen = parent ? parent->screen() : this->screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    setMinimumWidth(width);
    setMaximumWidth(width);
    check();
    fitToScreen(this, parent);
}

void SettingsDialog::showIgnoredRules()
{
    while (QLayoutItem *item = m_ignoredRows->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    if (m_ignored.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("(none)"), this);
        none->setObjectName(QStringLiteral("NoIgnoredRules"));
        m_ignoredRows->addWidget(none);
    }
    for (qsizetype i = 0; i < m_ignored.size(); ++i) {
        const QString rule = m_ignored.at(i);
        auto *row = new QHBoxLayout;
        auto *name = new QLabel(rule, this);
        name->setTextFormat(Qt::PlainText);
        auto *back = new QPushButton(QStringLiteral("Check Again"), this);
        back->setObjectName(QStringLiteral("CheckRuleAgain%1").arg(i + 1));
        back->setAccessibleName(QStringLiteral("Check %1 again").arg(rule));
        connect(back, &QPushButton::clicked, this, [this, rule] {
            m_ignored.removeAll(rule);
            // Once the click is over: the button goes with its row.
            QMetaObject::invokeMethod(this, [this] {
                showIgnoredRules();
                fitHeight();
            }, Qt::QueuedConnection);
        });
        row->addWidget(name, 1);
        row->addWidget(back);
        m_ignoredRows->addLayout(row);
    }
}

void SettingsDialog::addField(QFormLayout *form, const settings::Field &field)
{
    using settings::Kind;
    const QString value = m_original.text(field);
    // A buddy makes the "&" an access key that moves to the field.
    auto *caption = new QLabel(QString::fromLatin1(field.label), this);
    // What is wrong with the value, shown under it while it is.
    const auto reasonFor = [this, &field] {
        auto *reason = new QLabel(this);
        reason->setObjectName(field.keyText() + QStringLiteral("Reason"));
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        reason->setVisible(false);
        return reason;
    };
    if (field.kind == Kind::Choice) {
        auto *box = new QComboBox(this);
        box->setObjectName(field.keyText());
        for (const settings::Choice &choice : field.choices)
            box->addItem(QString::fromLatin1(choice.shown), QString::fromLatin1(choice.value));
        const settings::Choice *chosen = field.choiceOf(value);
        box->setCurrentIndex(chosen ? int(chosen - field.choices.data()) : 0);
        caption->setBuddy(box);
        form->addRow(caption, box);
        m_choices.append({box, &field});
        connect(box, &QComboBox::currentIndexChanged, this, &SettingsDialog::check);
        return;
    }
    if (field.kind == Kind::KeyName) {
        // Pressed, not typed: the key that is to act as a switch.
        auto *edit = new QKeySequenceEdit(QKeySequence::fromString(value), this);
        edit->setObjectName(field.keyText());
        QLabel *reason = reasonFor();
        auto *column = new QVBoxLayout;
        column->addWidget(edit);
        column->addWidget(reason);
        caption->setBuddy(edit);
        form->addRow(caption, column);
        m_keys.append({edit, reason, &field});
        connect(edit, &QKeySequenceEdit::keySequenceChanged, this, &SettingsDialog::check);
        return;
    }
    if (field.kind == Kind::Switch) {
        // The caption is the check box's own; its "&" is the access key.
        delete caption;
        auto *box = new QCheckBox(QString::fromLatin1(field.label), this);
        box->setObjectName(field.keyText());
        box->setChecked(settings::switchIsOn(value));
        form->addRow(QString(), box);
        m_switches.append({box, &field});
        return;
    }
    const bool secret = field.kind == Kind::Key;
    auto *edit = new QLineEdit(value, this);
    edit->setObjectName(field.keyText());
    QLabel *reason = reasonFor();
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (secret) {
        // Shown as dots, with a button to see what was typed.
        edit->setEchoMode(QLineEdit::Password);
        auto *show = new QToolButton(this);
        show->setObjectName(field.keyText() + QStringLiteral("Show"));
        show->setText(QStringLiteral("Show"));
        show->setCheckable(true);
        connect(show, &QToolButton::toggled, edit,
                [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
        row->addWidget(show);
    }
    auto *column = new QVBoxLayout;
    column->addLayout(row);
    column->addWidget(reason);
    caption->setBuddy(edit);
    form->addRow(caption, column);
    m_fields.append({edit, reason, &field});
    connect(edit, &QLineEdit::textChanged, this, &SettingsDialog::check);
}

settings::Settings SettingsDialog::settings() const
{
    settings::Settings s = m_original;
    for (const Field &field : m_fields)
        s.set(*field.setting, field.edit->text().trimmed());
    for (const KeyField &field : m_keys) {
        const QKeySequence keys = field.edit->keySequence();
        if (!keys.isEmpty())
            s.set(*field.setting, QKeySequence(keys[0]).toString(QKeySequence::PortableText));
    }
    for (const auto &[box, setting] : m_choices)
        s.set(*setting, box->currentData().toString());
    for (const auto &[box, setting] : m_switches) {
        // An unchanged switch keeps the value as written.
        const bool wasOn = m_original.isOn(*setting);
        if (box->isChecked() != wasOn)
            s.set(*setting, box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return s;
}

bool SettingsDialog::check()
{
    const settings::Settings s = settings();
    bool allFine = true;
    const auto show = [&allFine](QLabel *reason, const QString &problem) {
        reason->setText(problem.isEmpty() ? QString() : QStringLiteral("This %1.").arg(problem));
        reason->setVisible(!problem.isEmpty());
        allFine = allFine && problem.isEmpty();
    };
    for (const Field &field : std::as_const(m_fields))
        show(field.reason, settings::problem(*field.setting, field.edit->text().trimmed(), s));
    // A key is pressed, so it names a key; it may still clash with another.
    for (const KeyField &field : std::as_const(m_keys))
        show(field.reason, settings::problem(*field.setting, s.text(*field.setting), s));
    fitHeight();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(allFine);
    return allFine;
}

void SettingsDialog::fitHeight()
{
    // As tall as what is shown (taller with a reason, back again without),
    // and no taller than the screen: the fields scroll, OK stays in sight.
    QLayout *content = m_content->layout();
    content->activate();
    const int inner = width() - layout()->contentsMargins().left() - layout()->contentsMargins().right()
                    - m_scroll->verticalScrollBar()->sizeHint().width();
    const int contentHeight = content->hasHeightForWidth() ? content->totalHeightForWidth(inner)
                                                           : content->totalSizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    int height = contentHeight + m_buttons->sizeHint().height() + layout()->spacing() + margins.top() + margins.bottom();
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        // The title bar and frame take some of it.
        height = std::min(height, screen->availableGeometry().height() - 60);
    }
    resize(width(), height);
}

void SettingsDialog::testGrammarService()
{
    using namespace grammar::setting;
    const settings::Settings s = settings();
    if (s.text(grammarServerUrl).trimmed().isEmpty()) {
        m_grammarTestResult->setText(QStringLiteral("Grammar: no service is set; grammar is checked on this computer only."));
        fitHeight();
        return;
    }
    try {
        const QUrl endpoint = grammar::checkedEndpoint(s);
        grammar::checkAccount(s);
        grammar::CheckRequest request;
        request.text = QStringLiteral("Это тест.");
        request.language = QStringLiteral("ru-RU");
        request.username = s.text(grammarUsername);
        request.apiKey = s.text(grammarApiKey);
        HttpsGetOptions options = m_network;
        options.service = QStringLiteral("grammar service");
        HttpReply reply;
        {
            BusyCursor busy;
            reply = httpPost(endpoint, grammar::checkRequestBody(request), "application/x-www-form-urlencoded",
                             options, s.text(grammarApiKey));
        }
        if (reply.status != 200)
            throw Error(reply.statusLine);
        grammar::parseCheckReply(reply.body, int(request.text.size()));
        m_grammarTestResult->setText(
            QStringLiteral("Grammar: it works: the service at %1 checks texts.").arg(hostAndPort(endpoint)));
    } catch (const Error &error) {
        const QString why = error.shownMessage();
        m_grammarTestResult->setText(QStringLiteral("Grammar: it does not work: %1").arg(why));
    }
    fitHeight();
}

void SettingsDialog::testService()
{
    // The dialog's values, whether saved or not; the text area is not touched.
    try {
        QString translation;
        {
            BusyCursor busy;
            translation = translate::translateOnline(settings(), translate::Direction::EnglishToRussian,
                                                     QStringLiteral("hello"), m_network);
        }
        m_testResult->setText(QStringLiteral("It works: \"hello\" is \"%1\".").arg(translation));
        fitHeight();
    } catch (const Error &error) {
        const QString why = error.shownMessage();
        m_testResult->setText(QStringLiteral("It does not work: %1").arg(why));
        fitHeight();
    }
}
