/*
 * Edits device path text in place and converts, filters, orders and matches names, with no state
 * kept between calls. Ordering and wildcard matching both fold through upperCaseName(), so they
 * agree on case.
 */
#include "device/fs/DevicePathText.h"

#include <QFileInfo>

std::string removeTrailingSlash(std::string& path)
{
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

std::string addTrailingSlash(std::string& path)
{
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

std::string removeLeadingSlash(std::string& path)
{
    if (isAbsoluteDevicePath(path))
        path.erase(0, 1);
    return path;
}

std::string addLeadingSlash(std::string& path)
{
    path.insert(path.begin(), '/');
    return path;
}

bool isAbsoluteDevicePath(const std::string& path)
{
    return !path.empty() && (path.front() == '/' || path.front() == '\\');
}

bool onNoFlyList(const QString& name)
{
    // The two fixed names match in exact case only; the mark hides a name wherever it stands.
    return name == QLatin1String(".svn") || name == QLatin1String(".DS_Store") || name.contains(QChar(kWorkFileMark));
}

QString upperCaseName(const QString& name)
{
    return name.toUpper();
}

bool caseInsensitiveLessThan(const QFileInfo& a, const QFileInfo& b)
{
    return upperCaseName(a.fileName()) < upperCaseName(b.fileName());
}

bool wildcardMatch(const QString& pattern, const QString& name)
{
    const QString p = upperCaseName(pattern);
    const QString n = upperCaseName(name);
    // Iterative match with backtracking to the last '*': linear in practice
    // and never recursive, whatever the pattern.
    qsizetype pi = 0, ni = 0, starP = -1, starN = 0;
    while (ni < n.size()) {
        // A '*' in the pattern must not pair with a literal '*' in the name, or it would lose its
        // wildcard meaning.
        if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] == n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            // The last star takes one more character: for "*AB" against "AAB", B fails at the
            // second A, so matching resumes there and succeeds.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; leftover stars match an empty run.
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

QString hostNameOf(const std::string& deviceText)
{
    // The explicit length keeps zero bytes inside the text.
    return QString::fromLatin1(deviceText.data(), static_cast<qsizetype>(deviceText.size()));
}

std::string deviceNameOf(const QString& hostText)
{
    const QByteArray bytes = hostText.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
