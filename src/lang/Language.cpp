/*
 * Finds controls by objectName under a root widget and writes translated captions, tool tips, help
 * boxes and the display-mode word into them, taking the texts from the caption, help-box and
 * message tables. Each write goes through setControlText, which picks the setter from the
 * control's Qt class and does nothing for null or for other classes.
 */
#include "lang/Language.h"

#include "lang/CaptionTable.h"
#include "lang/HelpBoxTexts.h"
#include "lang/MessageTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QWidget* control(QWidget* root, const char* name)
{
    if (!root)
        return nullptr;
    // findChild searches only the descendants, so the root itself is checked first, and a row
    // whose target is the root's own name writes to the root.
    const QString objectName = QString::fromLatin1(name);
    if (root->objectName() == objectName)
        return root;
    return root->findChild<QWidget*>(objectName);
}

/// Sets the text a control shows; controls of other kinds (and a missing control) are left alone.
void setControlText(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
        // A box narrower than its word shows the word's beginning, not its end.
        line->setCursorPosition(0);
    } else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
}

QString controlText(const QWidget* w)
{
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    return {};
}

void applyRow(QWidget* root, const CaptionRow& row, const QString& text)
{
    // A row whose control is missing is skipped, so the rows after it are still written.
    QWidget* w = control(root, row.target);
    if (!w)
        return;
    switch (row.kind) {
    case CaptionKind::TabCaption:
        // A TabCaption row that names a control which is not a QTabWidget writes nothing.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentIndex(row.tab);
            tabs->setTabText(row.tab, text);
        }
        break;
    case CaptionKind::Caption:
        setControlText(w, text);
        break;
    case CaptionKind::ToolTip:
        w->setToolTip(text);
        break;
    }
}

void applyColumn(QWidget* root, int lingua)
{
    // The textFor result is dereferenced without a check, so lingua must be 1..4. The four
    // wrappers below pass only those codes.
    for (const CaptionRow& row : captionTable())
        applyRow(root, row, *textFor(row.texts, lingua));
}

} // namespace

void Apply_Language_English(QWidget* root)
{
    applyColumn(root, 1);
}

void Apply_Language_Italian(QWidget* root)
{
    applyColumn(root, 2);
}

void Apply_Language_French(QWidget* root)
{
    applyColumn(root, 3);
}

void Apply_Language_Spanish(QWidget* root)
{
    applyColumn(root, 4);
}

void Apply_Language(QWidget* root, int lingua)
{
    // Independent tests without an else: any other code applies no table.
    if (lingua == 3)
        Apply_Language_French(root);
    if (lingua == 1)
        Apply_Language_English(root);
    if (lingua == 2)
        Apply_Language_Italian(root);
    if (lingua == 4)
        Apply_Language_Spanish(root);
    // This also runs for 999, so the clear-selection label gets its English form and the markers
    // are hidden even when no caption table was applied.
    Set_Help_Box_Texts(root, lingua);
}

void Set_Help_Box_Texts(QWidget* root, int lingua)
{
    setControlText(control(root, "Label11"), clearSelectionLabelText(lingua));
    for (const HelpBox& box : helpBoxTable()) {
        // The marker is hidden before the language check, so a code outside 1..4 still hides it
        // while the box keeps its text.
        if (QWidget* marker = control(root, box.marker))
            marker->hide();
        if (const auto text = helpBoxText(box, lingua))
            setControlText(control(root, box.target), *text);
    }
}

void Show_Display_Mode_Caption(QWidget* root, int lingua)
{
    QWidget* modeBox = control(root, "txtDisplay");
    if (!modeBox)
        return;
    // The mode box is hidden before the lookup, so it is hidden even when no word is written.
    modeBox->hide();
    // controlText returns empty text for a control kind it does not read, and empty text maps to
    // the normal-size word.
    if (const QString* word = displayModeWord(controlText(modeBox), lingua))
        setControlText(control(root, "txtDisplay2"), *word);
}
