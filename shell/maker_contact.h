#pragma once

#include <QString>

namespace dravik {

// The maker's contact details that the About box shows and the logo buttons open. They are
// settings (profile section "Maker", keys WebSite, EMail, Address,
// Telephone, Fax, FaqPage, ProductPage, FamilyPage and DownloadPage) so that a distributor can put in its own.
struct MakerContact {
    QString webSite;
    QString eMail;
    QString postalAddress;
    QString telephone;
    QString fax;
    // The web pages of the Help and Want More menus and the server's download page.
    QString faqPage;
    QString productPage;
    QString familyPage;
    QString downloadPage;

    static MakerContact load();
};

} // namespace dravik
