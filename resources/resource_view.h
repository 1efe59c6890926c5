#pragma once

#include "shell/document_template.h"

#include <functional>

namespace dravik {

class COpenProject;
class Session;

class CImportResourceDlg;
class CResourceGrid;
class ResourceGridModel;

// The resource list window's view: the grid over the project's resources, their save, and the
// import and export of resource files.
class CResourceView : public CView {
    Q_OBJECT
public:
    static const QString kSaveQuestion;
    static const QString kCaption; // the frame's caption, "Resources"

    // The resources of that project.
    CResourceView(COpenProject& project, const Session& session);

    void onInitialUpdate() override;
    void onActivateView(bool active) override;

    // Loads the grid from the server (both ways of loading). A record that could not be read is told
    // by name with its reason, and leaves nothing to save.
    void load();
    // Whether the last load read the record, so that the window may write it back.
    bool readOk() const { return m_readOk; }
    // Refresh, offered once a load failed: loads again; a list read in full replaces what the window
    // showed, which it could never have written.
    void refresh();
    // The save (File > Save, Commit); true when the texts were stored.
    bool save();
    // The question before the window or the plan closes: Yes saves, No goes on, Cancel stops.
    bool QuerySaveResources();
    void onImportResources();
    void onExportResources();
    void OnFilePrint();
    void OnFilePrintPreview();
    // File > Save as HTML > Resource List: the stored list as a page.
    void onSaveAsHtml();

    CResourceGrid* grid() const { return m_grid; }
    ResourceGridModel* model() const { return m_model; }

    // How the import dialog runs and where an export goes: dialogs in the program, scripts in tests.
    std::function<int(CImportResourceDlg&)> m_runImport;
    std::function<QString(const QString& defaultName)> m_askExportPath;

private:
    COpenProject& m_project;
    const Session& m_session;
    CResourceGrid* m_grid;
    ResourceGridModel* m_model;
    bool m_readOk = false;
};

} // namespace dravik
