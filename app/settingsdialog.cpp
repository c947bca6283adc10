#include "settingsdialog.h"

#include "busycursor.h"
#include "error.h"
#include "libretranslate.h"
#include "onlinetranslation.h"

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
    m_service = new QComboBox(this);
    m_service->setObjectName(QStringLiteral("translateService"));
    m_service->addItem(QStringLiteral("Yandex"), QStringLiteral("yandex"));
    m_service->addItem(QStringLiteral("LibreTranslate"), QStringLiteral("libretranslate"));
    m_service->setCurrentIndex(settings.usesLibreTranslate() ? 1 : 0);
    form->addRow(QStringLiteral("Translation &service:"), m_service);
    // One row a setting; object names are the settings' own names.
    struct Row {
        const char *name;
        const char *label;
        QString translate::Settings::*member;
        Kind kind;
    };
    static constexpr Row rows[] = {
        {"libreTranslateUrl", "LibreTranslate &address:", &translate::Settings::libreTranslateUrl,
         Kind::LibreTranslateAddress},
        {"libreTranslateKey", "LibreTranslate &key:", &translate::Settings::libreTranslateKey, Kind::Key},
        {"translateHost", "&Yandex host:", &translate::Settings::translateHost, Kind::Host},
        {"translateKey", "Yandex k&ey:", &translate::Settings::translateKey, Kind::Key},
        {"webTranslateHost", "&Web translation host:", &translate::Settings::webTranslateHost, Kind::Host},
        {"proTranslationUrl", "&Professional translation:", &translate::Settings::proTranslationUrl, Kind::WebAddress},
        {"homepageUrl", "&Homepage:", &translate::Settings::homepageUrl, Kind::WebAddress},
        {"donateUrl", "&Donation page:", &translate::Settings::donateUrl, Kind::WebAddress},
    };
    for (const Row &row : rows)
        addField(form, row.name, QString::fromLatin1(row.label), row.member, row.kind);

    auto *test = new QPushButton(QStringLiteral("&Test"), this);
    test->setObjectName(QStringLiteral("TestButton"));
    m_testResult = new QLabel(this);
    m_testResult->setObjectName(QStringLiteral("TestResult"));
    m_testResult->setTextFormat(Qt::PlainText);
    m_testResult->setWordWrap(true);
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addWidget(m_testResult, 1);
    form->addRow(QString(), testRow);
    connect(test, &QPushButton::clicked, this, &SettingsDialog::testService);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    connect(m_service, &QComboBox::currentIndexChanged, this, &SettingsDialog::check);
    check();
}

void SettingsDialog::addField(QFormLayout *form, const char *name, const QString &label,
                              QString translate::Settings::*member, Kind kind)
{
    const bool secret = kind == Kind::Key;
    auto *edit = new QLineEdit(m_original.*member, this);
    edit->setObjectName(QString::fromLatin1(name));
    auto *reason = new QLabel(this);
    reason->setObjectName(QString::fromLatin1(name) + QStringLiteral("Reason"));
    reason->setTextFormat(Qt::PlainText);
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (secret) {
        // Shown as dots, with a button to see what was typed.
        edit->setEchoMode(QLineEdit::Password);
        auto *show = new QToolButton(this);
        show->setObjectName(QString::fromLatin1(name) + QStringLiteral("Show"));
        show->setText(QStringLiteral("Show"));
        show->setCheckable(true);
        connect(show, &QToolButton::toggled, edit,
                [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
        row->addWidget(show);
    }
    auto *column = new QVBoxLayout;
    column->addLayout(row);
    column->addWidget(reason);
    // A buddy makes the "&" an access key that moves to the field.
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    form->addRow(caption, column);
    m_fields.append({edit, reason, kind, member});
    connect(edit, &QLineEdit::textChanged, this, &SettingsDialog::check);
}

translate::Settings SettingsDialog::settings() const
{
    translate::Settings s = m_original;
    s.translateService = m_service->currentData().toString();
    for (const Field &field : m_fields)
        s.*field.member = field.edit->text().trimmed();
    return s;
}

void SettingsDialog::check()
{
    const translate::Settings s = settings();
    bool allFine = true;
    for (const Field &field : std::as_const(m_fields)) {
        const QString value = field.edit->text().trimmed();
        QString problem;
        switch (field.kind) {
        case Kind::LibreTranslateAddress:
            // Needed only while LibreTranslate is the service.
            if (!value.isEmpty() || s.usesLibreTranslate())
                translate::libreTranslateEndpoint(value, &problem);
            break;
        case Kind::Key:
            problem = translate::keyProblem(value);
            break;
        case Kind::Host:
            problem = translate::hostProblem(value);
            break;
        case Kind::WebAddress:
            if (!value.isEmpty()) // Help addresses are optional
                problem = translate::webAddressProblem(value);
            break;
        }
        field.reason->setText(problem.isEmpty() ? QString() : QStringLiteral("This %1.").arg(problem));
        field.reason->setVisible(!problem.isEmpty());
        allFine = allFine && problem.isEmpty();
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(allFine);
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
    } catch (const Error &error) {
        const QString why = error.innerMessage().isEmpty() ? error.message() : error.innerMessage();
        m_testResult->setText(QStringLiteral("It does not work: %1").arg(why));
    }
}
