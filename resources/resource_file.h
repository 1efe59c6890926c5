#pragma once

#include "resources/resource_book.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// Resource files (".prs"): the stored resource text of record 100002, an empty line and its cost
// text, so that a project's resources can be taken into another project.
class ResourceFile {
public:
    static const QString kFilter;

    // The text an export writes.
    static QString text(const QString& resourceText, const QString& costText);

    // What the import dialog reads from a file.
    struct Contents {
        enum class Fault {
            None,
            NoResources, // no "<RE-SOURCE_END>" anywhere
            NoLines // the block holds no resource line
        };
        Fault fault = Fault::None;
        QString resourcePart; // through "<RE-SOURCE_END>" and the character after it
        QString costPart; // from "<RESOURCE_COST>" on; empty without one
        QStringList items; // "id (name)-type" of the lines this user type may import
    };
    // items keeps what the viewer may bring in: a manager no managers, a leader no managers or
    // leaders, anybody else everything.
    static Contents read(const QString& text, int viewerRole);

    // The id of a list item: the text before its first "(", trailing blanks removed.
    static QString idOfItem(const QString& item);

    // Puts the chosen resources of the parts into the book's empty rows (one more row for each),
    // with their records and, when their cost varies, their cost tables. Ids the book already has
    // a record of are left out and handed back, in order.
    static QStringList import(
        ResourceBook& book, const QString& resourcePart, const QString& costPart, const QStringList& chosenIds);
    static QString duplicatesMessage(const QStringList& ids);

    static const QString kNotFoundMessage;
    static const QString kCorruptedMessage;
    static const QString kNothingChosenMessage;
    static const QString kSaveFirstQuestion;
};

} // namespace dravik
