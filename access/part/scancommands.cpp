#include "scancommands.h"

#include <QHBoxLayout>
#include <QPushButton>

ScanCommands::ScanCommands(QWidget *parent, const std::vector<Command> &commands)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScanCommands"));
    setAccessibleName(QStringLiteral("Scanning commands"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const Command &command : commands) {
        auto *button = new QPushButton(QString::fromUtf16(command.caption), this);
        button->setObjectName(QLatin1String(command.name));
        button->setAccessibleName(button->text());
        // As the keys: never the focus, never pressed by Enter.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QPushButton::clicked, this, command.run);
        layout->addWidget(button);
        m_buttons.push_back(button);
    }
}
