#include "settingsdialog.h"

#include "busycursor.h"
#include "error.h"
#include "libretranslate.h"
#include "onlinetranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(const translate::Settings &settings, const HttpsGetOptions &network, QWidget *parent)
    : QDialog(parent)
    , m_original(settings)
    , m_network(network)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));
    auto *form = new QFormLayout;
    // One row a setting; object names are the settings' own names.
    for (const translate::SettingField &field : translate::settingFields())
        addField(form, field);

    auto *test = new QPushButton(QStringLiteral("&Test"), this);
    test->setObjectName(QStringLiteral("TestButton"));
    m_testResult = new QLabel(this);
    m_testResult->setObjectName(QStringLiteral("TestResult"));
    m_testResult->setTextFormat(Qt::PlainText);
    // Whole, on lines of the window's width broken at spaces (an address,
    // which has none, stays in one piece); it never widens the window.
    m_testResult->setWordWrap(true);
    m_testResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addStretch(1);
    form->addRow(QString(), testRow);
    form->addRow(m_testResult);
    connect(test, &QPushButton::clicked, this, &SettingsDialog::testService);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    // The width the fields want, for good: a reason or a test result that
    // appears wraps within it, and the height follows what is shown.
    const int width = sizeHint().width();
    setMinimumWidth(width);
    setMaximumWidth(width);
    check();
}

void SettingsDialog::addField(QFormLayout *form, const translate::SettingField &field)
{
    // A buddy makes the "&" an access key that moves to the field.
    auto *caption = new QLabel(QString::fromLatin1(field.label), this);
    if (field.kind == translate::SettingKind::Service) {
        m_service = new QComboBox(this);
        m_service->setObjectName(field.nameText());
        for (const translate::Service &service : translate::services())
            m_service->addItem(service.nameText(), service.settingText());
        const translate::Service *chosen = translate::findService(m_original.*field.member);
        m_service->setCurrentIndex(chosen ? int(chosen->id) : 0);
        caption->setBuddy(m_service);
        form->addRow(caption, m_service);
        connect(m_service, &QComboBox::currentIndexChanged, this, &SettingsDialog::check);
        return;
    }
    if (field.kind == translate::SettingKind::Switch) {
        // The caption is the check box's own; its "&" is the access key.
        delete caption;
        auto *box = new QCheckBox(QString::fromLatin1(field.label), this);
        box->setObjectName(field.nameText());
        box->setChecked(translate::switchIsOn(m_original.*field.member));
        form->addRow(QString(), box);
        m_switches.append({box, &field});
        return;
    }
    const bool secret = field.kind == translate::SettingKind::Key;
    auto *edit = new QLineEdit(m_original.*field.member, this);
    edit->setObjectName(field.nameText());
    auto *reason = new QLabel(this);
    reason->setObjectName(field.nameText() + QStringLiteral("Reason"));
    reason->setTextFormat(Qt::PlainText);
    reason->setWordWrap(true);
    reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reason->setVisible(false);
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (secret) {
        // Shown as dots, with a button to see what was typed.
        edit->setEchoMode(QLineEdit::Password);
        auto *show = new QToolButton(this);
        show->setObjectName(field.nameText() + QStringLiteral("Show"));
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

translate::Settings SettingsDialog::settings() const
{
    translate::Settings s = m_original;
    s.translateService = m_service->currentData().toString();
    for (const Field &field : m_fields)
        s.*field.setting->member = field.edit->text().trimmed();
    for (const auto &[box, setting] : m_switches) {
        // An unchanged switch keeps the value as written.
        const bool wasOn = translate::switchIsOn(m_original.*setting->member);
        if (box->isChecked() != wasOn)
            s.*setting->member = box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return s;
}

void SettingsDialog::check()
{
    const translate::Settings s = settings();
    bool allFine = true;
    for (const Field &field : std::as_const(m_fields)) {
        const QString problem = translate::fieldProblem(*field.setting, field.edit->text().trimmed(), s);
        field.reason->setText(problem.isEmpty() ? QString() : QStringLiteral("This %1.").arg(problem));
        field.reason->setVisible(!problem.isEmpty());
        allFine = allFine && problem.isEmpty();
    }
    fitHeight();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(allFine);
}

void SettingsDialog::fitHeight()
{
    // As tall as what is shown: taller with a reason, back again without.
    if (QLayout *own = layout()) {
        own->activate();
        const int height = own->hasHeightForWidth() ? own->totalHeightForWidth(width()) : own->totalSizeHint().height();
        resize(width(), height);
    }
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
        const QString why = error.innerMessage().isEmpty() ? error.message() : error.innerMessage();
        m_testResult->setText(QStringLiteral("It does not work: %1").arg(why));
        fitHeight();
    }
}
