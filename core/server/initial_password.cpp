/*
 * Builds the password one character at a time from 36 possible ones.
 */
#include "core/server/initial_password.h"

#include <QRandomGenerator>

namespace dravik {

QString makeInitialPassword()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kLength = 12;
    QString password;
    password.reserve(kLength);
    QRandomGenerator* source = QRandomGenerator::system();
    // sizeof counts the closing null, so 37 - 1 gives indexes 0 to 35.
    for (int i = 0; i < kLength; ++i)
        password.append(QLatin1Char(kAlphabet[source->bounded(int(sizeof(kAlphabet) - 1))]));
    return password;
}

} // namespace dravik
