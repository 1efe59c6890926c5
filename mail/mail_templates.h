#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dravik::mail {

// The rows of the mail customization's type list.
struct MailTypeRow {
    const char* text;
    char serverType; // 0: none (separator, signature)
    const char* extension; // nullptr for the separator
    int macroList; // 0: none
};

inline constexpr int kMailTypeRows = 9;
inline constexpr int kSeparatorRow = 7;
inline constexpr int kSignatureRow = 8;
const MailTypeRow& mailTypeRow(int row);
QStringList mailTypeTexts();
bool isMailTypeRow(int row); // one of the seven mail kinds

// A stored template: "$$ " subject "\n" body. A text without that first line is all body and leaves
// the subject alone (nullopt).
struct SplitTemplate {
    std::optional<QString> subject;
    QString body;
};
SplitTemplate splitTemplateText(const QString& text);
QString MailTemplateText(const QString& subject, const QString& body);

// The macros the editor's menu offers for a type row: "$1", "$H", ... (none for the separator, the
// signature and no row).
struct MacroCommand {
    int id;
    const char* text;
    const char* code; // nullptr: the status entry that is always greyed
};
const QList<MacroCommand>& macroCommands();
bool macroEnabled(int row, const char* code);

// The template files of a type: names without the extension, in the folder's order.
QStringList templateFileNames(const QString& folder, const QString& extension);
// The export file: the chosen path with the row's extension, which it gets once (letter case ignored).
QString exportFilePath(const QString& chosen, const QString& extension);
// Writes "$$ " subject "\n" and the RTF text to path, the subject in the server's code page; false
// with the reason in error when it can't be written whole (a file that was there stays as it was).
bool writeTemplateFile(const QString& path, const QString& subject, const QByteArray& rtf, QString* error = nullptr);

} // namespace dravik::mail
