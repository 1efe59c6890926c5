#pragma once

namespace dravik {

// Command ids the main frame itself knows: its own menu lines, the side bar's buttons, the standard
// File and Edit commands that several windows carry out, and the ids that pass between window
// families through an interface of shell/. A command that only one family offers and handles keeps
// its id in that family's <family>_commands.h (mail/mail_commands.h), beside its menu row.
//
// The View commands and the side-bar buttons share their ids, so both reach the same handler and
// follow the same enabling rule.
namespace cmd {
inline constexpr int kViewTaskList = 1000;
inline constexpr int kViewPlanTasks = 1008;
inline constexpr int kViewResourceList = 1014;
// The side bar's button of the calendar editor, which the calendar folder brings.
inline constexpr int kCalendar = 1020;
inline constexpr int kViewGantt = 1024;
inline constexpr int kViewUsageGraphs = 1026;
inline constexpr int kViewCostGraphs = 1027;
inline constexpr int kViewGraphs = 1166;
// The side bar's button of the preferences, which the settings folder brings.
inline constexpr int kSideBarPreferences = 1168;
inline constexpr int kHideSideBar = 1203;
inline constexpr int kShowSideBar = 32891;

inline constexpr int kTipOfTheDay = 110;
inline constexpr int kLogin = 32778;
// The wizard's command, which the frame also runs when an administrator signs in to no project.
inline constexpr int kAddNewProject = 32923;
// The plan window's HTML reports: the plan window offers them and the data-exchange folder writes
// them (shell/plan_report_writer.h).
inline constexpr int kSaveResourcesHtml = 32963;
inline constexpr int kSaveSummaryHtml = 32964;
inline constexpr int kSavePlanHtml = 32959;
// Commands several windows carry out, each in its own way.
// "Refresh the screen with recent data" on the Gantt, task list, resource list and graph toolbars.
inline constexpr int kRefresh = 32834;
// The plan window's and the resource list's Commit.
inline constexpr int kCommit = 32787;
// "Modify status" of the task list and of the task report window.
inline constexpr int kModifyStatus = 32792;
// File and Edit commands the frame lists and several windows carry out.
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;

// Drop-down lists of the chart toolbars, which the frame builds and the windows fill.
inline constexpr int kGanttScale = 32835;
inline constexpr int kGanttResource = 32839;
inline constexpr int kTaskFilter = 32852;
inline constexpr int kUsageChoice = 32872;
inline constexpr int kGraphKind = 32907;

// A line of the frame's Options menu that stays disabled.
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
