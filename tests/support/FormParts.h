#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace vell::test {

// One object of a window's form, found by its object name: its class and
// the text it shows (a button's, label's or line edit's text, a group box's
// title, a window's title), unchecked when null. translated: a language
// change sets the text again, in the form's translation context.
struct FormPart {
    const char* className;
    const char* name;
    const char* text = nullptr;
    bool translated = true;
};

// A translator that answers every text as "context|text", so that a test
// sees which texts a language change sets again and in which context.
class ContextMarkingTranslator : public QTranslator {
public:
    static QString mark(const char* context, const char* text)
    {
        return QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(text);
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return mark(context, sourceText);
    }
};

// While it lives, the marking translator is installed and top has had its
// language change.
class MarkedLanguage {
public:
    explicit MarkedLanguage(QWidget& top)
    {
        QCoreApplication::installTranslator(&translator);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&top, &change);
    }
    ~MarkedLanguage()
    {
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

private:
    ContextMarkingTranslator translator;
};

inline QString formPartText(const QObject* part)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(part))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(part))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(part))
        return edit->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(part))
        return box->title();
    if (const auto* widget = qobject_cast<const QWidget*>(part); widget && widget->isWindow())
        return widget->windowTitle();
    return QString();
}

// Finds every part in top (top itself by its own name) and checks its class
// and text. With markedContext, the translated texts are expected as the
// marking translator gives them in that context.
inline void expectFormParts(const QWidget& top, const std::vector<FormPart>& parts,
                            const char* markedContext = nullptr)
{
    for (const FormPart& part : parts) {
        SCOPED_TRACE(part.name);
        const QObject* found = top.objectName() == QLatin1String(part.name)
                                   ? &top
                                   : top.findChild<QObject*>(QString::fromLatin1(part.name));
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->metaObject()->className(), part.className);
        if (!part.text)
            continue;
        const bool marked = markedContext && part.translated && *part.text;
        EXPECT_EQ(formPartText(found).toStdString(),
                  (marked ? ContextMarkingTranslator::mark(markedContext, part.text) : QString::fromUtf8(part.text))
                      .toStdString());
    }
}

}  // namespace vell::test
