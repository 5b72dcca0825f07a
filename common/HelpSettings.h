#pragma once

#include <QString>

// The network addresses of the update check and of the news page. The
// defaults live in the two globals; the settings store ("Nuvaro", "simVell")
// may replace them, and may name a file of further certificate authorities to
// trust beside the system's (a company proxy, or a test server).
extern const char downloadSource[];  // folder of "files.txt" and the releases
extern const char newsSource[];      // the news page

inline constexpr char settings_help_downloadSource[] = "help/downloadSource";
inline constexpr char settings_help_newsSource[] = "help/newsSource";
inline constexpr char settings_help_caCertificates[] = "help/caCertificates";

struct HelpSettings {
    QString downloadSource;
    // Empty: no news is fetched.
    QString newsSource;
    // A PEM file of extra certificate authorities; empty for none.
    QString caCertificates;

    static HelpSettings load();
};
