/*
 * Shows the project's resources in a grid and carries out the window's commands on them. The model
 * holds the book that load() reads from the server; save() runs ResourceSave on that book and
 * loads again on success, and an import changes the book in place. A failed read closes the grid
 * to entry until a later load works. Printing takes the grid as it stands, while the export and
 * the HTML page read the stored record afresh, so unsaved edits are missing from those two.
 */
#include "resources/resource_view.h"

#include "core/files/ansi_text_file.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/record_read.h"
#include "core/server/reserved_record_io.h"
#include "core/model/resource_record.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "resources/import_resource_dlg.h"
#include "resources/resource_file.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_list_page.h"
#include "resources/resource_loading.h"
#include "resources/resource_save.h"
#include "resources/resource_save_progress_dialog.h"
#include "resources/server_resource_access.h"
#include "shell/command_ids.h"
#include "shell/grid_printout.h"
#include "shell/print_loop.h"
#include "shell/save_file_dialog.h"
#include "shell/wait_cursor.h"
#include "shell/window_services.h"

#include <QFont>
#include <QVBoxLayout>

namespace dravik {

const QString CResourceView::kSaveQuestion
    = QStringLiteral("The resources have been modified,\nDo you want to save the changes?");
const QString CResourceView::kCaption = QStringLiteral("Resources");

CResourceView::CResourceView(COpenProject& project, const Session& session)
    : m_project(project)
    , m_session(session)
    , m_grid(new CResourceGrid(project, session, this))
    , m_model(new ResourceGridModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setWeight(QFont::Medium);
    m_grid->setFont(font);
    m_grid->setResourceModel(m_model);
    // An edit in the grid marks the document as modified, which the export checks before it reads
    // the server. The view may stand without a document, so each use of document() is tested.
    connect(m_grid, &CResourceGrid::modified, this, [this] {
        if (CDocument* doc = document())
            doc->setModifiedFlag(true);
    });
    m_runImport = [](CImportResourceDlg& dlg) { return dlg.exec(); };
    m_askExportPath = [this](const QString& defaultName) {
        // The name is used as typed: a resource file gets no extension of its own.
        return SaveFileDialog::ask(this, QString(), defaultName, ResourceFile::kFilter, QString());
    };
}

void CResourceView::onInitialUpdate()
{
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(kCaption);
    load();
}

void CResourceView::onActivateView(bool active)
{
    // Deactivation leaves the tool bar as it is.
    if (active)
        if (WindowServices* frame = frameServices())
            frame->showViewToolBar(bar::kResourceList);
}

void CResourceView::load()
{
    WaitCursor wait;
    ResourceBook book = ResourceLoading::fromServer(m_session.userRole);
    // Copied before the book is moved into the model, since a moved-from book can't be relied on
    // to keep its failure.
    const std::optional<QString> failure = book.readFailure;
    m_model->setBook(std::move(book));
    // An empty list has no cell to make current.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // What was not read is never saved: the window stays, its Commit disabled and its grid
    // taking no entry until a read works.
    m_readOk = !failure;
    m_grid->setEditable(m_readOk);
    if (failure)
        showMessage(recordReadFailureText(QStringLiteral("resource list"), *failure), PromptIcon::Warning);
}

void CResourceView::refresh()
{
    // After a good read this does nothing, because loading again would replace the book and lose
    // the user's edits.
    if (m_readOk)
        return;
    load();
    // The rows now come straight from the server, so there is nothing to save. If the load failed
    // again, the flag stays as it was.
    if (m_readOk)
        if (CDocument* doc = document())
            doc->setModifiedFlag(false);
}

bool CResourceView::save()
{
    WaitCursor wait;
    ServerResourceAccess server(m_session);
    ResourceSaveProgressDialog progress;
    // Declared after the server and the progress it refers to, so that it is destroyed before
    // them.
    ResourceSave resourceSave(server, &progress);
    const ResourceSave::Context context{ m_session.project, m_session.userId, m_session.userRole,
        m_project.userRights() };
    // The run can change the book's saved ids even when it doesn't end in Saved, so it works on
    // the book through the model's change().
    const ResourceSave::Outcome outcome
        = m_model->change([&](ResourceBook& book) { return resourceSave.run(book, context); });
    // Asked apart from the outcome: a run that ends in NotWritten has already changed accounts, so
    // the project must hear of it although save() returns false.
    if (resourceSave.ratesStale())
        m_project.announceResourcesSaved();
    // Every other outcome keeps the grid's rows and the modified flag, so the user's edits are
    // still there for another try.
    const bool saved = outcome == ResourceSave::Outcome::Saved;
    if (saved) {
        // Cleared before the reload. Should that reload fail, the grid is closed to entry, but
        // save() still returns true because the texts were stored.
        if (CDocument* doc = document())
            doc->setModifiedFlag(false);
        // The save merged with what other sessions stored: the window shows what the server holds.
        load();
    }
    return saved;
}

bool CResourceView::QuerySaveResources()
{
    switch (prompt().message(QString(), kSaveQuestion, PromptButtons::YesNoCancel, PromptIcon::Warning)) {
    case PromptAnswer::Yes:
        save();
        return true;
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void CResourceView::onImportResources()
{
    CImportResourceDlg dlg(m_session.userRole, this);
    if (m_runImport(dlg) != QDialog::Accepted)
        return;
    // Repainting is off while the import changes the book, and is on again before the message
    // about duplicates appears.
    m_grid->setUpdatesEnabled(false);
    const QStringList duplicates = m_model->change([&](ResourceBook& book) {
        return ResourceFile::import(book, dlg.resourcePart(), dlg.costPart(), dlg.chosenIds());
    });
    m_grid->setUpdatesEnabled(true);
    if (!duplicates.isEmpty())
        showMessage(ResourceFile::duplicatesMessage(duplicates), PromptIcon::Information);
    if (CDocument* doc = document())
        doc->setModifiedFlag(true);
}

void CResourceView::onExportResources()
{
    // The file is made from the server's record, not from the grid. After No, the export goes on
    // without the unsaved edits; Cancel leaves before anything is read.
    if (document() && document()->isModified()) {
        const PromptAnswer answer = prompt().message(
            QString(), ResourceFile::kSaveFirstQuestion, PromptButtons::YesNoCancel, PromptIcon::Information);
        if (answer == PromptAnswer::Cancel)
            return;
        if (answer == PromptAnswer::Yes)
            save();
    }
    QString rep, res, ver;
    int result = 0;
    // On success rep holds the resource text and res the cost text. On failure the result picks
    // the message: -3 or -12 gives the connection text, -7 is shown as a number, and 0 shows no
    // message here.
    if (!CServerCall().ReadReportDetails(kResourceRecord, rep, res, ver, result)) {
        if ((result >= -15 && result <= -11) || (result >= -5 && result <= -2))
            showMessage(QStringLiteral("Could not established connection with Quorvex Server.\nPlease check help for "
                                       "trouble shooting."),
                PromptIcon::None);
        else if (result != 0)
            showMessage(QStringLiteral("Could not export resource information,\nServer returned error %1").arg(result),
                PromptIcon::Information);
        return;
    }
    // A record without resource text is reported before a path is asked for, so no empty file is
    // made.
    if (rep.isEmpty()) {
        showMessage(QStringLiteral("Could not export resources, No ersources were found in this project"),
            PromptIcon::Information);
        return;
    }
    // For a project named Alpha the proposed name is Alpha.prs; an empty answer means that no file
    // was chosen.
    const QString path = m_askExportPath(m_session.project + QStringLiteral(".prs"));
    if (path.isEmpty())
        return;
    AnsiTextFile::write(path, ResourceFile::text(rep, res));
}

void CResourceView::OnFilePrint()
{
    // Text still in an open cell editor must reach the model first, or the printout would miss the
    // last entry. The preview does the same.
    m_grid->commitOpenEditor();
    CGridPrintJob job(GridPrintSource::fromView(*m_grid), m_session.project);
    filePrint(this, job, m_session.project + QStringLiteral("-resources.pdf"));
}

void CResourceView::OnFilePrintPreview()
{
    m_grid->commitOpenEditor();
    CGridPrintJob job(GridPrintSource::fromView(*m_grid), m_session.project);
    filePrintPreview(this, job, frameServices());
}

void CResourceView::onSaveAsHtml()
{
    // The page shows what the server holds: a list it could not read is no empty list.
    const RecordRead<QList<CResourceRecord>> stored = GetResourceList();
    if (!stored) {
        showMessage(recordReadFailureText(QStringLiteral("resource list"), stored.reason()), PromptIcon::Warning);
        return;
    }
    ResourceListPage::save(
        stored.value(),
        [this](const QString& proposed) -> std::optional<QString> {
            const QString path = SaveFileDialog::ask(
                this, QString(), proposed, QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
            // The dialog's empty path is turned into nullopt, the callback's way of saying that no
            // file was chosen.
            if (path.isEmpty())
                return std::nullopt;
            return path;
        },
        QDateTime::currentDateTime(), m_session, m_project.projectInfo());
}

} // namespace dravik
