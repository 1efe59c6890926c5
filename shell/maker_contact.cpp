/*
 * Reads the contact details from the program settings, each with a built-in text to fall back on,
 * and hands them back by value, so later changes to the settings are not seen until load runs
 * again.
 */
#include "shell/maker_contact.h"

#include "core/files/program_settings.h"

#include <QSettings>

namespace dravik {

MakerContact MakerContact::load()
{
    QSettings settings = ProgramSettings::open();
    // The group puts "Maker/" before each key read below, so "Fax" is looked up as "Maker/Fax".
    settings.beginGroup(QStringLiteral("Maker"));
    MakerContact c;
    // The second argument is used when the key is absent; a key that is present but empty gives an
    // empty text.
    c.webSite = settings.value(QStringLiteral("WebSite"), QStringLiteral("https://www.velmora.example/")).toString();
    c.eMail = settings.value(QStringLiteral("EMail"), QStringLiteral("support@velmora.example")).toString();
    c.postalAddress
        = settings.value(QStringLiteral("Address"), QStringLiteral("Velmora Software\n12 Harbour Lane\nTembrel Park"))
              .toString();
    c.telephone = settings.value(QStringLiteral("Telephone"), QStringLiteral("+00 0000 000000")).toString();
    c.fax = settings.value(QStringLiteral("Fax"), QStringLiteral("+00 0000 000001")).toString();
    c.faqPage
        = settings.value(QStringLiteral("FaqPage"), QStringLiteral("https://www.velmora.example/tembrel/faq.html"))
              .toString();
    c.productPage
        = settings.value(QStringLiteral("ProductPage"), QStringLiteral("https://www.velmora.example/tembrel/"))
              .toString();
    c.familyPage
        = settings.value(QStringLiteral("FamilyPage"), QStringLiteral("https://www.quorvex.example/")).toString();
    c.downloadPage
        = settings.value(QStringLiteral("DownloadPage"), QStringLiteral("https://www.quorvex.example/download/"))
              .toString();
    return c;
}

} // namespace dravik
