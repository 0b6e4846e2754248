#include "platform/widgets/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform {
namespace {

// The key preview of one window. It watches the application, which sees a key
// before the widget it is meant for, and keeps to the keys meant for widgets
// of its window. It is a child of the window and goes with it.
class KeyPreview final : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("KeyPreview"));
        qApp->installEventFilter(this);
    }

    void Add(KeyPreviewHandler handler) { handlers_.push_back(std::move(handler)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver->window() != window_)
            return false;
        // a handler may run a modal window or close this one: work on a copy
        const std::vector<KeyPreviewHandler> handlers = handlers_;
        for (const KeyPreviewHandler& handler : handlers)
            if (handler(receiver, static_cast<QKeyEvent*>(event)))
                return true;
        return false;
    }

private:
    QWidget* window_;
    std::vector<KeyPreviewHandler> handlers_;
};

// The letter a key press types, upper case; null for none.
QChar typedLetter(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1)
        return text.at(0).toUpper();
    // a key sent without its text (as test tools may): Qt's key codes of
    // letters are their upper-case characters
    const int key = event->key();
    if (key > 0 && key <= 0xffff && QChar(key).isLetterOrNumber())
        return QChar(key);
    return {};
}

bool pressAccessKey(QWidget* window, QWidget* receiver, const QKeyEvent* event)
{
    if (!qobject_cast<QAbstractButton*>(receiver) || event->modifiers() != Qt::NoModifier)
        return false;
    const QChar letter = typedLetter(event);
    if (letter.isNull() || !letter.isLetterOrNumber())
        return false;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || button->window() != window || !button->isVisible() || !button->isEnabled()
            || AccessLetter(button->text()) != letter)
            continue;
        // a check box takes the focus and toggles; a push button is pressed
        // where it is
        if (!qobject_cast<QPushButton*>(button))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    return false;
}

}  // namespace

void AddKeyPreview(QWidget* window, KeyPreviewHandler handler)
{
    auto* preview = window->findChild<KeyPreview*>(QStringLiteral("KeyPreview"), Qt::FindDirectChildrenOnly);
    if (!preview)
        preview = new KeyPreview(window);
    preview->Add(std::move(handler));
}

QChar AccessLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;  // "&&" shows one "&"
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

void EnableAccessKeysAlone(QWidget* window)
{
    AddKeyPreview(window,
                  [window](QWidget* receiver, QKeyEvent* event) { return pressAccessKey(window, receiver, event); });
}

}  // namespace platform

#include "AccessKeys.moc"
