/*
 * Reads the help addresses from the settings store on each call, with built-in defaults for the
 * two web addresses.
 */
#include "HelpSettings.h"

#include <QSettings>

const char downloadSource[] = "https://download.nuvaro.com/projects/Vell/";
const char newsSource[] = "https://download.nuvaro.com/projects/Vell/docs/summary.html";

HelpSettings HelpSettings::load()
{
    QSettings settings(QStringLiteral("Nuvaro"), QStringLiteral("simVell"));
    HelpSettings loaded;
    loaded.downloadSource = settings.value(settings_help_downloadSource, QString::fromLatin1(::downloadSource)).toString();
    // A key stored as empty text still replaces the default, which turns the news fetch off.
    loaded.newsSource = settings.value(settings_help_newsSource, QString::fromLatin1(::newsSource)).toString();
    loaded.caCertificates = settings.value(settings_help_caCertificates).toString();
    return loaded;
}
