#include "grammarsettings.h"

#include "languagetool.h"
#include "settings.h"

namespace grammar {

QString serviceAddressProblem(const QString &address, const settings::Settings &)
{
    QString problem;
    checkEndpoint(address, &problem);
    return problem;
}

QUrl checkedEndpoint(const settings::Settings &settings)
{
    QString problem;
    const QUrl endpoint = checkEndpoint(settings.text(setting::grammarServerUrl), &problem);
    if (endpoint.isEmpty())
        settings::fail(settings, setting::grammarServerUrl, problem);
    return endpoint;
}

void checkAccount(const settings::Settings &settings)
{
    using namespace setting;
    const QString username = settings.text(grammarUsername);
    const QString apiKey = settings.text(grammarApiKey);
    if (const QString problem = settings::userNameProblem(username); !problem.isEmpty())
        settings::fail(settings, grammarUsername, problem);
    if (const QString problem = settings::keyProblem(apiKey); !problem.isEmpty())
        settings::fail(settings, grammarApiKey, problem);
    if (username.isEmpty() != apiKey.isEmpty())
        settings::fail(settings, username.isEmpty() ? grammarUsername : grammarApiKey,
                       QStringLiteral("is empty: a premium account needs both the user name and the API key"));
    if (const QString problem = settings::languageCodeProblem(settings.text(grammarMotherTongue)); !problem.isEmpty())
        settings::fail(settings, grammarMotherTongue, problem);
}

} // namespace grammar
