// The setup panel's frame as the window sees it: opening it, the tab-change event, the Run and Exit
// looks, the settings-changed flag, and the wiring of the panel's controls to the window's handlers.
#include "shell/FormPicture.h"
#include "shell/setup/LanguageFrame.h"
#include "shell/setup/SetupPanel.h"

#include "pictures/show/PictureViews.h"
#include "platform/Events.h"

using namespace platform;

namespace {
/// The icons and labels that save or load a collection.
std::array<QWidget*, 4> collectionControls(const SetupPanel& p)
{
    return {p.SSTCfg_Loadcnf, p.SSTCfg_BackUpcnf, p.SSTCfg_Loadconf, p.SSTCfg_Backupconf};
}

void setLook(QWidget* w, bool active)
{
    w->setEnabled(active);
    w->setVisible(active);
}

SelectionRow rowOf(const QAbstractItemModel& list, int r)
{
    const QModelIndex at = list.index(r, 0);
    return {at.data(Qt::DisplayRole).toString(), at.data(Qt::CheckStateRole).toInt() == Qt::Checked};
}

std::vector<SelectionRow> rowsOf(const QAbstractItemModel& list)
{
    std::vector<SelectionRow> rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows.push_back(rowOf(list, r));
    return rows;
}

template <typename C> void onClick(C* control, FormPicture* form, void (FormPicture::*handler)())
{
    QObject::connect(control, &C::clicked, form, handler);
}

// The Run and Exit icons active, or their grey twins shown instead.
void setRunExitLook(FormPicture& f, bool active)
{
    // The active icons and their grey twins show by turns; the exit caption says why it waits.
    setLook(f.panel->SSTCfg_ExitProgram, active);
    setLook(f.panel->SSTCfg_ExitProgram_BW, !active);
    f.panel->SSTCfg_ExitProgram2->setText(active ? QStringLiteral("Exit Progr.") : QStringLiteral("Wait.."));
    setLook(f.panel->SSTCfg_cmdConferma, active);
    setLook(f.panel->SSTCfg_cmdConferma_BW, !active);
}

// Keeps settings' panel values in step with the timer boxes, the mode word and the selection list;
// run once by connectPanelHandlers.
void mirrorPanelValues(FormPicture& f)
{
    // Every change of a box's text, typed or written by a procedure, reaches its value at once.
    const std::pair<QLineEdit*, QString SettingsState::*> boxes[] = {
        {f.panel->SSTCfg_timeDwLoad, &SettingsState::downloadMinutes},
        {f.panel->SSTCfg_timeRefresh, &SettingsState::slideSeconds},
        {f.panel->txtDisplay, &SettingsState::modeWord}};
    for (const auto& [box, value] : boxes) {
        f.settings.*value = box->text();
        QObject::connect(box, &QLineEdit::textChanged, &f,
                         [&f, value = value](const QString& text) { f.settings.*value = text; });
    }
    // The list's rows follow its model: rows added or removed, a tick set or cleared; anything
    // else (a reset, a move, a new order) reads the whole list again.
    const QAbstractItemModel* list = f.panel->Tabella_Mappe_Selezionate->model();
    std::vector<SelectionRow>& rows = f.settings.selection;
    rows = rowsOf(*list);
    QObject::connect(list, &QAbstractItemModel::rowsInserted, &f,
                     [list, &rows](const QModelIndex&, int first, int last) {
                         for (int r = first; r <= last; ++r)
                             rows.insert(rows.begin() + r, rowOf(*list, r));
                     });
    QObject::connect(list, &QAbstractItemModel::rowsRemoved, &f, [&rows](const QModelIndex&, int first, int last) {
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
    });
    QObject::connect(list, &QAbstractItemModel::dataChanged, &f,
                     [list, &rows](const QModelIndex& from, const QModelIndex& to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             rows[static_cast<std::size_t>(r)] = rowOf(*list, r);
                     });
    const auto readAll = [list, &rows] { rows = rowsOf(*list); };
    QObject::connect(list, &QAbstractItemModel::modelReset, &f, readAll);
    QObject::connect(list, &QAbstractItemModel::layoutChanged, &f, readAll);
    QObject::connect(list, &QAbstractItemModel::rowsMoved, &f, readAll);
}

// Offers the controls the fetch held back: the collections, and saving as the last tab change had it.
void releaseFetchHold(FormPicture& f)
{
    for (QWidget* w : collectionControls(*f.panel))
        w->setEnabled(true);
    f.panel->SSTCfg_salvaConfig->setEnabled(f.panelFetch.lastTabChangeSaves);
    f.panel->SSTCfg_salvaConfig2->setEnabled(f.panelFetch.lastTabChangeSaves);
}
} // namespace

void FormPicture::Show_Setup_Panel()
{
    WaitPumping(200, [this] { return server.flagReplyReady != 0; });
    WaitPumping(200, [this] { return slideShow.clockStatus != 1; });
    // Until the fetch below has filled the selection list, a Run, an exit, a save or a collection
    // would act on a list that is empty or half replaced, and a Run nested here would replace the
    // query the fetch waits for: the panel keeps its waiting look and those controls stay off.
    panelFetch.catalogueFetchRunning = true;
    panelFetch.lastTabChangeSaves = false;
    Disable_Run_Exit_Buttons();
    panel->Layout_Setup_Tabs();
    panel->SSTCfg->setCurrentIndex(4);
    panel->SSTCfg->setVisible(true);
    panel->SSTCfg->raise();
    settings.flagConfigChanged = 1;
    views->fotoBrowser->setPicture(Picture());
    lblMsgUser->setVisible(false);
    imgClock.setEnabled(false);
    server.flagFullRefresh = 1;
    server.flagCatalogueSynced = 0;
    SyncServerCatalogue(1);
    panelFetch.catalogueFetchRunning = false;
    releaseFetchHold(*this);
}

void FormPicture::SSTCfg_Click(int16_t /*PreviousTab: not used*/)
{
    for (QWidget* w : collectionControls(*panel)) {
        w->setEnabled(!panelFetch.catalogueFetchRunning);
        w->setVisible(true);
    }
    panel->SSTCfg_timeDwLoad_LostFocus();
    panel->SSTCfg_timeRefresh_LostFocus();
    // The slots keep their kinds: they are those of the pictures the slots hold, which a Run with
    // the same list keeps (an animation of kind 0 would show as its first frame), and a load sets
    // the kind of every slot it fetches from that slot's entry.
    if (settings.flagConfigChanged == 1)
        resetShowTimes();
    panelFetch.lastTabChangeSaves = settings.flagConfigChanged == 1;
    const bool save = panelFetch.lastTabChangeSaves && !panelFetch.catalogueFetchRunning;
    panel->SSTCfg_salvaConfig->setEnabled(save);
    panel->SSTCfg_salvaConfig2->setEnabled(save);
}

void FormPicture::Enable_Run_Exit_Buttons()
{
    // The mode machine asks for the active look every second in setup mode, also while the panel
    // was opened again from inside a Run; the look waits for the fetch.
    if (!panelFetch.catalogueFetchRunning)
        setRunExitLook(*this, true);
}

void FormPicture::Disable_Run_Exit_Buttons()
{
    setRunExitLook(*this, false);
}

void FormPicture::Set_Config_Changed()
{
    settings.flagConfigChanged = 1;
}

void FormPicture::Tabella_Mappe_Selezionate_MouseDown()
{
    settings.flagConfigChanged = 1;
}

void FormPicture::Relayout_Setup_Tabs()
{
    panel->Layout_Setup_Tabs();
}

void FormPicture::hideSetupPanel()
{
    panel->SSTCfg->setVisible(false);
}

void FormPicture::selectSetupTab(int tab)
{
    panel->SSTCfg->setCurrentIndex(tab);
}

void FormPicture::showPanelWaitSign(bool shown)
{
    panel->Wait_Ico->setVisible(shown);
    if (shown)
        panel->Wait_Ico->raise();
}

QPointF FormPicture::setupPanelOrigin() const
{
    return {Left(panel->SSTCfg), Top(panel->SSTCfg)};
}

void FormPicture::fillSelectionRows(const QStringList& texts)
{
    panel->Tabella_Mappe_Selezionate->clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, panel->Tabella_Mappe_Selezionate);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FormPicture::tickSelectionRow(int row, bool ticked)
{
    if (QListWidgetItem* item = panel->Tabella_Mappe_Selezionate->item(row))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void FormPicture::connectPanelHandlers()
{
    using F = FormPicture;
    mirrorPanelValues(*this);
    connect(panel, &SetupPanel::tabChanged, this, &F::SSTCfg_Click);
    connect(panel, &SetupPanel::selectionListPressed, this, &F::Tabella_Mappe_Selezionate_MouseDown);
    connect(panel->SSTCfg_timeDwLoad, &QLineEdit::textEdited, this, &F::SSTCfg_timeDwLoad_KeyPress);
    connect(panel->SSTCfg_timeRefresh, &QLineEdit::textEdited, this, &F::SSTCfg_timeRefresh_KeyPress);
    const std::pair<ImageBox*, void (F::*)()> icons[] = {{panel->SSTCfg_cmdConferma, &F::SSTCfg_cmdConferma_Click},
                                                         {panel->SSTCfg_ExitProgram, &F::SSTCfg_ExitProgram_Click},
                                                         {panel->SSTCfg_salvaConfig, &F::SSTCfg_salvaConfig_Click},
                                                         {panel->Cleanup, &F::Cleanup_Click},
                                                         {panel->dyMode, &F::dyMode_Click},
                                                         {panel->SSTCfg_resetUserImg, &F::SSTCfg_resetUserImg_Click},
                                                         {panel->Image1, &F::Image1_Click},
                                                         {panel->IcoSwapSST6, &F::IcoSwapSST6_Click},
                                                         {panel->SSTCfg_Loadcnf, &F::SSTCfg_Loadcnf_Click},
                                                         {panel->SSTCfg_BackUpcnf, &F::SSTCfg_BackUpcnf_Click},
                                                         {panel->SSTCfg_FileUser, &F::SSTCfg_FileUser_Click},
                                                         {panel->helpTime, &F::helpTime_Click},
                                                         {panel->helpImg, &F::helpImg_Click},
                                                         {panel->helpEsegui, &F::helpEsegui_Click},
                                                         {panel->qpxStatusBar, &F::qpxStatusBar_Click},
                                                         {panel->YourTownIco, &F::YourTownIco_Click},
                                                         {panel->RunTeamViewer, &F::RunTeamViewer_Click}};
    for (const auto& [control, handler] : icons)
        onClick(control, this, handler);
    const std::pair<ClickLabel*, void (F::*)()> labels[] = {
        {panel->SSTCfg_cmdConferma2, &F::SSTCfg_cmdConferma2_Click},
        {panel->SSTCfg_ExitProgram2, &F::SSTCfg_ExitProgram2_Click},
        {panel->SSTCfg_salvaConfig2, &F::SSTCfg_salvaConfig2_Click},
        {panel->Cleanup2, &F::Cleanup2_Click},
        {panel->dyMode2, &F::dyMode2_Click},
        {panel->SSTCfg_resetUserImg2, &F::SSTCfg_resetUserImg2_Click},
        {panel->Label11, &F::Label11_Click},
        {panel->LabelLanguage, &F::LabelLanguage_Click},
        {panel->helpTime2, &F::helpTime2_Click},
        {panel->helpImg2, &F::helpImg2_Click},
        {panel->helpEsegui2, &F::helpEsegui2_Click},
        {panel->qpxStatusBar2, &F::qpxStatusBar2_Click},
        {panel->IcoHelpTools2, &F::IcoHelpTools2_Click},
        // These two labels run their icon's handler.
        {panel->SSTCfg_Loadconf, &F::SSTCfg_Loadcnf_Click},
        {panel->SSTCfg_FileUser2, &F::SSTCfg_FileUser_Click}};
    for (const auto& [control, handler] : labels)
        onClick(control, this, handler);
    connect(panel->Connection, &QPushButton::clicked, this, &F::Connection_Click);
    const std::pair<QRadioButton*, void (F::*)()> options[] = {
        {Frame_Select_Language->English_01, &F::English_01_Click},
        {Frame_Select_Language->Italian_02, &F::Italian_02_Click},
        {Frame_Select_Language->French_03, &F::French_03_Click},
        {Frame_Select_Language->Spanish_04, &F::Spanish_04_Click}};
    for (const auto& [control, handler] : options)
        connect(control, &QRadioButton::clicked, this, handler);
}
