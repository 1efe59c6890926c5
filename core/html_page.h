#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <initializer_list>

namespace dravik {

// Makes a value safe as HTML text or as a quoted attribute: & < > " and ' become entities.
QString HtmlEscape(QStringView value);

// A page's file name as saved: ".htm" added unless the name already ends so, in any letter case
// ("list.HTM" stays as it is; a name of ".htm" alone gets it too).
QString WithHtmExtension(const QString& path);

// One HTML page, built piece by piece and written at once. Every page of the program goes through
// it: UTF-8 with its charset declared, and every value the program inserts escaped and never read
// as markup or as a format. The page is kept as the UTF-8 it is saved as: a report of a large plan
// is tens of megabytes, and a second, wider copy of it would cost more than the writing.
class CHtmlPage {
public:
    // <html><head><meta charset="utf-8"><title>...</title></head><body>, the title escaped.
    void begin(const QString& title);
    // </body></html>
    void end();

    // Appends a piece of the program's own markup. Each "%s" or "%d" takes the next value, escaped;
    // "%%" gives "%". Values are inserted in one pass, so a "%s" inside a value stays text. A
    // placeholder with no value left is dropped; values with no placeholder left are ignored.
    void write(QStringView markup, std::initializer_list<QString> values = {});

    QString text() const;

    // Writes the page as UTF-8, replacing the file only once everything is written; false with a
    // reason in error when the file can't be written whole (the old file, if any, stays).
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QByteArray m_utf8;
    char16_t m_held = 0; // a high surrogate that ended the last piece, its other half perhaps to come
};

} // namespace dravik
