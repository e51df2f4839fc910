#pragma once
// A small stand-in for the window: a widget tree whose children carry the names of every control the
// language tables write, so tests can apply a language and read back what each control shows.
#include "lang/CaptionTable.h"
#include "lang/HelpBoxTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>
#include <memory>

/// A new control of kind W under parent, carrying the given name.
template <typename W> W* namedChild(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct LangTestTree {
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QTabWidget* tabs = nullptr;

    LangTestTree()
    {
        tabs = named(new QTabWidget(root.get()), "SSTCfg");
        for (int i = 0; i < 5; ++i)
            tabs->addTab(new QWidget(tabs), QStringLiteral("built %1").arg(i));
        // Captions sit on a tab page, tool-tip targets on the window itself, as in the program.
        for (const CaptionRow& row : captionTable()) {
            if (row.kind == CaptionKind::Caption)
                named(new QLabel(QStringLiteral("built"), tabs->widget(4)), row.target);
            else if (row.kind == CaptionKind::ToolTip)
                named(new QLabel(root.get()), row.target);
        }
        named(new QLabel(clearSelectionLabelInitialText(), tabs->widget(2)), "Label11");
        for (const HelpBox& box : helpBoxTable()) {
            named(new QPlainTextEdit(helpBoxInitialText(box), tabs->widget(0)), box.target);
            named(new QWidget(tabs->widget(0)), box.marker)->show();
        }
        named(new QLineEdit(tabs->widget(0)), "txtDisplay");
        named(new QLineEdit(QStringLiteral("built"), tabs->widget(0)), "txtDisplay2");
    }

    template <typename W> W* named(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    template <typename W = QWidget> W* find(const char* name) const
    {
        return root->findChild<W*>(QString::fromLatin1(name));
    }

    /// What the row's control shows: its tab caption, its label text or its tool tip.
    QString shown(const CaptionRow& row) const
    {
        switch (row.kind) {
        case CaptionKind::TabCaption:
            return tabs->tabText(row.tab);
        case CaptionKind::Caption:
            return find<QLabel>(row.target)->text();
        case CaptionKind::ToolTip:
            return find(row.target)->toolTip();
        }
        return {};
    }
};
