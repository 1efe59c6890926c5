#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>

namespace dravik {

// Makes a value safe as HTML text or as a quoted attribute: & < > " and ' become entities.
QString htmlEscape(QStringView value);

// A page's file name as saved: ".htm" added unless the name already ends so, in any letter case
// ("list.HTM" stays as it is; a name of ".htm" alone gets it too).
QString withHtmExtension(const QString& path);

// One HTML page, built piece by piece. Every page of the program goes through it: UTF-8 with its
// charset declared, and every value the program inserts escaped and never read as markup or as a
// format. The page is kept as the UTF-8 it is saved as, whole and written at once; or, made for a
// device, only its last piece is kept and the rest has gone to the device: a report of a large plan
// is tens of megabytes, which then never lie in memory at once.
class CHtmlPage {
public:
    // Made for a device, the page sends what it keeps there once it reaches this size.
    static constexpr qsizetype kSendAt = 256 * 1024;

    // A page kept whole.
    CHtmlPage() = default;
    // A page whose bytes go to out as they are made.
    explicit CHtmlPage(QIODevice& out);

    // The page made by make, written to path as it is made: the file is replaced only once the whole
    // page reached it. False with a reason in error when it can't be written whole (the old file, if
    // any, stays).
    static bool saveAsMade(const QString& path, const std::function<void(CHtmlPage&)>& make, QString* error = nullptr);

    // <html><head><meta charset="utf-8"><title>...</title></head><body>, the title escaped.
    void begin(const QString& title);
    // </body></html>
    void end();

    // Appends a piece of the program's own markup. Each "%s" or "%d" takes the next value, escaped;
    // "%%" gives "%". Values are inserted in one pass, so a "%s" inside a value stays text. A
    // placeholder with no value left is dropped; values with no placeholder left are ignored.
    void write(QStringView markup, std::initializer_list<QString> values = {});

    // The text of a page kept whole.
    QString text() const;
    // The page's size as saved, in bytes.
    qsizetype byteCount() const { return m_sent + m_utf8.size() + (m_held ? 3 : 0); }
    // The bytes the page keeps now.
    qsizetype keptBytes() const { return m_utf8.size(); }

    // Writes a page kept whole as UTF-8, replacing the file only once everything is written; false
    // with a reason in error when the file can't be written whole (the old file, if any, stays).
    bool save(const QString& path, QString* error = nullptr) const;

    // The page made for a device is done: what it keeps goes there. False when a write to the device
    // failed, now or before.
    bool finish();
    // The page is given up half made (the user cancelled it): it fails as a failed write does, so the
    // file it was made for is left as it was.
    void abandon() { m_failed = true; }
    bool abandoned() const { return m_failed; }

private:
    void sendKept();

    QByteArray m_utf8;
    char16_t m_held = 0; // a high surrogate that ended the last piece, its other half perhaps to come
    QIODevice* m_out = nullptr;
    qsizetype m_sent = 0;
    bool m_failed = false;
};

} // namespace dravik
