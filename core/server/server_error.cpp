/*
 * Turns the numeric result code of a server call into the text a user reads. One constant table
 * pairs codes with sentences, and a single lookup serves both the question whether a code has a
 * sentence and the building of the message. The message is that sentence, if there is one,
 * followed by a line chosen by the kind of code: a pointer to the help for a lost or missing
 * connection, the number for other failures, nothing for a cancelled wait. The reporting method
 * builds the same message, hands it to the caller and can also put it in a box. No state is kept
 * between calls, so the methods can be called in any order.
 */
#include "core/server/server_error.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

#include "core/prompt.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

// One row of the table below. Rows are plain constants, so the table is built at compile time and
// needs no set-up before the first lookup.
struct CodeText {
    // Matched with its sign: 10061 has a row, while -10061 would find none.
    long code;
    // Points to a string literal, which lives as long as the program, so the pointer can be handed
    // out without a copy. Trailing spaces and line ends in a sentence are part of it and reach the
    // user: the one for -317 ends in a line feed, so the line added after it stands below an empty
    // one.
    const char* text;
};

// The server's, the module's and the socket layer's codes with their sentences. Several codes
// share a sentence; a code missing here has none.
constexpr CodeText kTexts[] = {
    { -2, "Creation of socket failed" },
    { -3, "Could not connect to Quorvex Server." },
    { -4, "Error reading data from server.\r\nCheck if the server is a Quorvex 3.0." },
    { -5, "Error writing data into server.\r\nPlease check the server." },
    { -6, "The Quorvex Server did not answer in time." },
    { -7, "Error opening the attached file" },
    { -9, "The wait for the Quorvex Server was cancelled." },
    { -17, "The wait for your other program to finish its update of the project was cancelled." },
    { -11, "Error in network connection\n<Error reading from a socket>\n" },
    { -12, "Error in network connection\n<Error writing to a socket>\n" },
    { -13, "Error Creating a socket" },
    { -14, "Error Binding to a socket" },
    { -15, "Error Accepting from a socket" },
    { -301, "There is already a project under this name, please try another name" },
    { -302, "This project is not found in this server" },
    { -303, "Invalid Team Member" },
    { -304, "Invalid Team Member" },
    { -305, "Index file big, There is a problem with the Database." },
    { -306, "Index file empty, There is a problem with the Database." },
    { -307, "There is already a user with this id, please try with another user id." },
    { -308, "Wrong Client version" },
    { -309, "Name Not Present" },
    { -310, "Supporting file being sent is too large" },
    { -311, "You cannot access this project" },
    { -312, "Project is locked " },
    { -313, "Project does not exists" },
    { -314, "Invalid submitter" },
    { -315, "This operation is not allowed" },
    { -316, "Problem while searching, There is a problem with the Database." },
    { -317, "This Project is in deleted state.\n" },
    { -318, "Invalid user" },
    { -319, "Operation on a deleted record " },
    { -320, "Problem copying a file" },
    { -321, "Problem removing a directory" },
    { -322, "Version not present" },
    { -323, "Version already present" },
    { -324, "Version not present" },
    { -401, "Authentication Failed" },
    { -801, "Cannot evaluate this query expression." },
    { -802, "Improper or no value supplied." },
    { -803, "Improper or no field supplied." },
    { -804, "Improper or no relational operator supplied." },
    { -805, "Improper usage of parenthesis." },
    { -806, "Wrong usage of parenthesis or bad query expression." },
    { -807, "Improper or no logical operator supplied." },
    { -808, "Wrong query expression." },
    { -900, "Problem changing to attach dir" },
    { -901, "Attachment does not exist" },
    { -902, "Problem in opening attachment" },
    { -903, "Max attachement limit exceeded" },
    { -999, "An error occured, There is a problem with the Database." },
    { -1111, "Error Creating a  Index file, There is a problem with the Database." },
    { -1112, "Error opening the Index files, There is a problem with the Database." },
    { -1113, "Error reading from the Index files, There is a problem with the Database." },
    { -1114, "Error writing to a Index file, There is a problem with the Database." },
    { -1115, "Error Creating a  Lock file, There is a problem with the Database." },
    { -1116, "Error opening the Lock files, There is a problem with the Database." },
    { -1117, "Error reading from the Lock files,There is a problem with the Database." },
    { -1118, "Error writing to a Lock file, There is a problem with the Database." },
    { -1119, "Error opening the Temp files, There is a problem with the Database." },
    { -1120, "Error reading from the Temp files,There is a problem with the Database." },
    { -1121, "Error writing to a Temp file, There is a problem with the Database." },
    { -1122, "Error opening the Project files, There is a problem with the Database." },
    { -1123, "Error reading from the Project files,There is a problem with the Database." },
    { -1124, "Error writing to a Project file, There is a problem with the Database." },
    { -1125, "Error Creating a  Authentication file, There is a problem with the Database." },
    { -1126, "Error opening the Authentication files, There is a problem with the Database." },
    { -1127, "Error reading from the Authentication files,There is a problem with the Database." },
    { -1128, "Error writing to a Authentication file, There is a problem with the Database." },
    { -1129, "Error opening the Support files, There is a problem with the Database." },
    { -1130, "Error reading from the Support files,There is a problem with the Database." },
    { -1131, "Error writing to a Support file, There is a problem with the Database." },
    { -1132, "Problem in opening template file, There is a problem with the Database." },
    { -1133, "Problem in writing template file, There is a problem with the Database." },
    { -1134, "Problem in reading template file, There is a problem with the Database." },
    { -1135, "Failed to read customized Item's " },
    { -1136, "Failed to read customized Item's " },
    { -1137, "Problem opening configuration file, There is a problem with the Database.." },
    { -1138, "Error occured in Report Generation task.\n" },
    { -1139, "Error occured in Report Generation task.\n" },
    { -1140, "Error occured in Report Generation task.\n" },
    { -1141, "Error occured in Report Generation task.\n" },
    { -1142, "Failed to read Task files " },
    { -1143, "Error occured in Report Generation task.\n" },
    { -1144, "Error Opening Report Generation File" },
    { -1145, "Error Reading Task File" },
    { -1146, "Error Opening Warning File" },
    { -1147, "Error Opening Feedback File" },
    { -1149, "Error opening predecessor files" },
    { -1150, "Error reading the predecessor files" },
    { -1151, "Error writing into predecessor files" },
    { -1152, "Error opening project version" },
    { -1153, "Error reading project versions" },
    { -1154, "Error wrting into project versions" },
    { -1155, "Error in creating version directory" },
    { -1211, "could not create directory, There is a problem with the Database." },
    { -1212, "Error stating a file, There is a problem with the Database." },
    { -1213, "Memory allocation error, Please check the server machine, it seems to have run out of memory." },
    { -1214, "Could not change to home dir, There is a problem with the Database." },
    { -1215, "Could not change to prj dir, There is a problem with the Database." },
    { -1216, "Error occured in Report Generation task.\n" },
    { -1217, "Error occured in Report Generation task.\n" },
    { -1218, "Error occured in Report Generation task.\n" },
    { -1411,
        "The machine on which the Quorvex server has run out of disk space, Tembrel request could not be "
        "processed." },
    { -1412, "This server does not support 'Tembrel' type of projects." },
    { -1511, "The project is currently locked by another user, Please try again later" },
    { -2101, "Wrong Report number" },
    { -2102, "Wrong Version" },
    { -2103, "Wrong Cost" },
    { -2104, "Wrong Criticality for the task" },
    { -2105, "Wrong Priority for the task" },
    { -2106, "Wrong report type" },
    { -2107, "Wrong status for the task" },
    { -2108, "Wrong Verification Status" },
    { -2109, "Wrong Phase" },
    { -2110, "Wrong Description" },
    { -2111, "Wrong functional area" },
    { -2112, "Wrong Duration" },
    { -2113, "The file size is wrong" },
    { -2114, "Wrong Release" },
    { -2115, "Wrong Reminder date" },
    { -2116, "The submission date is wrong" },
    { -2117, "The reception date is wrong" },
    { -2118, "The modification date is wrong" },
    { -2119, "The verification date is wrong" },
    { -2120, "Wrong Date" },
    { -2201, "Wrong Realname" },
    { -2202, "Invalid User status" },
    { -2203,
        "The user id you have entered is invalid, note that the user id cannot contain any special characters or "
        "spaces." },
    { -2204, "The e-mail address is invalid or wrong" },
    { -2205, "The password you have entered is wrong, please check and try again" },
    { -2301, "Invalid format for project mnemonic" },
    { -2303, "Wrong Project Description" },
    { -2304, "Wrong Software Environment" },
    { -2305, "Wrong Hardware Environment " },
    { -2306, "Wrong Project Status" },
    { -2307, "Wrong Project comment" },
    { -2308, "Wrong Project Lock" },
    { -2309, "Wrong Project Hide" },
    { -2310, "Wrong Project Security" },
    { -2311, "Wrong Project Submitter = Solver" },
    { -2401,
        "Invalid Project ID.\nPlease make sure there are no special characters in the project ID "
        "(~!@#$%^&*()_+|-=\\:;\"'?/.,), and also that the project ID starts with a character and not a number." },
    { -2402, "Wrong Service number" },
    { -2403, "Wrong predecessors" },
    { -2404, "Wrong project version" },
    { -2405, "Error wrong version description" },
    { 10014, "The nSockAddrLen argument is incorrect" },
    { 10022, "Invalid host address" },
    { 10024, "No more file descriptors are available" },
    { 10035, "The socket is marked as nonblocking and the connection cannot be completed immediately" },
    { 10036, "A blocking Windows Sockets call is in progress" },
    { 10038, "The descriptor is not a socket" },
    { 10039, "A destination address is required" },
    { 10047, "Addresses in the specified family cannot be used with this socket" },
    { 10048, "The specified address is already in use" },
    { 10049, "The specified address is not available from the local machine" },
    { 10050, "The Windows Sockets implementation detected that the network subsystem failed" },
    { 10051, "The network cannot be reached from this host at this time" },
    { 10055, "No buffer space is available. The socket cannot be connected" },
    { 10056, "The socket is already connected" },
    { 10060, "Attempt to connect timed out without establishing a connection" },
    { 10061, "The attempt to connect was rejected" },
    { 10093, "A successful AfxSocketInit must occur before using this API" },
};

// Returns null for a code without a row, which callers must test before making a string of it.
// -1147 gives its sentence, while -1148, which falls in a gap of the table, gives null.
const char* textOf(long code)
{
    // A linear search, because the rows are not in numeric order: -9 is followed by -17 and then
    // -11, and the positive codes come last. A binary search would miss rows unless the table were
    // sorted first. The first match wins, so a second row added for the same code would never be
    // read.
    const auto it
        = std::find_if(std::begin(kTexts), std::end(kTexts), [code](const CodeText& e) { return e.code == code; });
    // The end iterator points past the last row and must not be read, hence the test before the
    // text is taken.
    return it == std::end(kTexts) ? nullptr : it->text;
}

} // namespace

// Callers need this question because message() does not return an empty text for an unknown code:
// it still adds its second line, so testing the message for emptiness would not tell the two cases
// apart.
bool CServerError::hasSentence(long code)
{
    return textOf(code) != nullptr;
}

// Decides which second line message() adds, so a code brought in here loses its number in the text
// and gets the pointer to the help instead.
bool CServerError::isNoConnection(long code)
{
    // Both ranges run downwards and include their ends: the constant nearer zero is the upper
    // bound, the more negative one the lower. Swapping the two comparisons would leave a range
    // that no code can meet. The cancelled wait is tested by itself as it is not part of either
    // range's bounds; kOwnProgramWaitCancelled is not named here.
    return (code <= ombrix::kNoSocket && code >= ombrix::kNoAnswerInTime) || code == ombrix::kWaitCancelled
        || (code <= ombrix::kSocketReadFailed && code >= ombrix::kSocketAcceptFailed);
}

// For -401, outside the connection ranges, the result is "Authentication Failed", a line break,
// then "The server returned an error Value : 401".
QString CServerError::message(long code)
{
    // Stays empty when the code has no sentence. The line added further down begins with its own
    // line break, so the message for -1148 starts with that break and then gives only the number
    // 1148.
    QString text;
    if (const char* sentence = textOf(code))
        text = QString::fromLatin1(sentence);
    // The user's own Cancel needs no trouble-shooting.
    if (code == ombrix::kWaitCancelled || code == ombrix::kOwnProgramWaitCancelled)
        return text;
    // The return for the cancelled waits has to come before this test: kWaitCancelled counts as no
    // connection, so it would otherwise get the help line. In the other branch the number is shown
    // without its sign, so a code and its negative read alike there.
    if (isNoConnection(code))
        text += QStringLiteral("\r\nPlease refer help for trouble shooting");
    else
        text += QStringLiteral("\r\nThe server returned an error Value : ") + QString::number(std::labs(code));
    // Holds two parts for a code with a sentence and only the added line for one without.
    return text;
}

// Uses no member data; the outcome depends on the arguments alone. Whatever text held before is
// replaced, not added to.
int CServerError::ReportServerError(long code, int show, QString& text) const
{
    // Filled before show is looked at, so the caller gets the message even when no box is wanted,
    // and the box shows the very same words.
    text = message(code);
    if (show == 1)
        showMessage(text, PromptIcon::Information);
    // The same value for a known code, an unknown one or a cancelled wait, so it tells the caller
    // nothing about the failure; the code itself has to be tested for that.
    return 1;
}

} // namespace dravik
