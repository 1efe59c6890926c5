#pragma once

namespace dravik {

// Command ids of menus, toolbars and the side bar. The View commands and the side-bar buttons share
// their ids, so both reach the same handler and follow the same enabling rule.
namespace cmd {
inline constexpr int kViewTaskList = 1000;
inline constexpr int kViewPlanTasks = 1008;
inline constexpr int kViewResourceList = 1014;
inline constexpr int kCalendar = 1020;
inline constexpr int kViewGantt = 1024;
inline constexpr int kViewUsageGraphs = 1026;
inline constexpr int kViewCostGraphs = 1027;
inline constexpr int kViewGraphs = 1166;
inline constexpr int kSideBarPreferences = 1168;
inline constexpr int kHideSideBar = 1203;
inline constexpr int kShowSideBar = 32891;

inline constexpr int kTipOfTheDay = 110;
inline constexpr int kLogin = 32778;
inline constexpr int kAddNewProject = 32923;
// The calendar editor (also the side bar's kCalendar) and the calendar files of Options > Data Exchange.
inline constexpr int kConfigureCalendar = 32845;
inline constexpr int kImportCalendar = 32913;
inline constexpr int kExportCalendar = 32914;
// The resource files of Options > Data Exchange, run by the resource list window.
inline constexpr int kImportResources = 32916;
inline constexpr int kExportResources = 32918;
// Data exchange: the plan to and from workbooks (main frame), and the plan window's HTML reports.
inline constexpr int kExportPlanToExcel = 32855;
inline constexpr int kImportFromExcel = 32844;
inline constexpr int kSaveResourcesHtml = 32963;
inline constexpr int kSaveSummaryHtml = 32964;
inline constexpr int kSavePlanHtml = 32959;
inline constexpr int kSaveResourceListHtml = 32967;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
// Plan-wide updates, carried out by the plan window.
inline constexpr int kUpdateDatesFromCalendar = 32881;
inline constexpr int kUpdateCostFromResources = 32910;
inline constexpr int kDeleteResourceFromProject = 32952;
// Project information (a frame command) and the plan window's project phases.
inline constexpr int kProjectInformation = 32953;
inline constexpr int kProjectPhases = 32968;

// Drop-down lists of the chart toolbars.
inline constexpr int kGanttScale = 32835;
inline constexpr int kGanttResource = 32839;
inline constexpr int kTaskFilter = 32852;
inline constexpr int kUsageChoice = 32872;
inline constexpr int kUsageChoiceSpare = 32873;
inline constexpr int kGraphKind = 32907;
inline constexpr int kGraphKindSpare = 32908;

// Project, option and risk commands of the main frame; most run a dialog of a window folder or of
// settings/, which registers it with the application.
inline constexpr int kDeleteProject = 32969;
inline constexpr int kProjectDetails = 32884;
inline constexpr int kPreferences = 32799;
inline constexpr int kTemplates = 32840;
inline constexpr int kUpdateRiskDatabase = 32924;
inline constexpr int kViewRiskLog = 32925;
inline constexpr int kConfigureServer = 32777;
inline constexpr int kChangePassword = 32849;
inline constexpr int kChangeUserPassword = 32909;
inline constexpr int kSetWarnings = 32850;
inline constexpr int kUnlockProject = 32920;
inline constexpr int kEstimation = 32919;

// Help and Want More; the mail folder keeps the ids of its forms.
inline constexpr int kHelpContents = 32879;
inline constexpr int kHelpFaq = 32958;
inline constexpr int kOnlineFaq = 32957;
inline constexpr int kProductWebPage = 32961;
inline constexpr int kMakerWebPage = 32962;
inline constexpr int kLanguageSupport = 32960;
} // namespace cmd

// Toolbar resources: one toolbar per kind of window, the main one always shown.
namespace bar {
inline constexpr int kMain = 128;
inline constexpr int kPlan = 145;
inline constexpr int kGraphs = 237;
inline constexpr int kTaskList = 241;
inline constexpr int kResourceList = 243;
inline constexpr int kGantt = 245;
inline constexpr int kUsage = 250;
inline constexpr int kCostGraphs = 280;
} // namespace bar

} // namespace dravik
