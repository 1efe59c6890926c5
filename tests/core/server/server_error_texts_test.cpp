/*
 * Pins the wording and the showing of server error messages, down to line breaks and spacing. Two
 * tables pair a code with the whole message expected for it: one for codes that have a text, one
 * for codes that get only the value line. A single parameterized test runs over both tables, asks
 * for each message with the show flag at 0, and expects the text back with nothing put on the
 * prompt. A separate test holds the code fixed and varies the show flag, so that wording and
 * display fail independently. Both tests put a scripted prompt in place before they call, and read
 * from it afterwards what was shown.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/prompt.h"
#include "core/server/server_error.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CServerError;

// One expected result: the code handed in and the complete message that must come back. It stays a
// plain aggregate so that the table rows can be written as brace lists. GoogleTest finds the
// PrintTo below by argument-dependent lookup, so the two must stay in the same namespace; moved
// apart, the listings would fall back to raw bytes.
struct Golden {
    // Kept with its sign, since both negative and positive codes occur. The value line drops the
    // sign: -301 is expected to read "Value : 301", while 10014 reads "Value : 10014".
    long code;
    // The full message, not just its opening words. Most rows are a text followed by a line with
    // the code's absolute value; some connection codes, such as -2 and -11, end in the help hint
    // instead and carry no number, and -9 has neither. Adjacent literals are joined by the
    // compiler, so the two pieces "Invalid " and "Team Member" of -303 form one text. The pointer
    // refers to a string literal, which lives as long as the program, so rows can be copied
    // freely.
    const char* message;
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << "code " << g.code;
}

// Every code with a text of its own, with the whole message the user reads.
const Golden kGolden[] = {
    { -2,
        "Creation of socket failed"
        "\r\nPlease refer help for trouble shooting" },
    { -3,
        "Could not connect to Quorvex Server."
        "\r\nPlease refer help for trouble shooting" },
    { -4,
        "Error reading data from server.\r\nCheck if the server is a Quorvex 3.0."
        "\r\nPlease refer help for trouble shooting" },
    { -5,
        "Error writing data into server.\r\nPlease check the server."
        "\r\nPlease refer help for trouble shooting" },
    { -6,
        "The Quorvex Server did not answer in time."
        "\r\nPlease refer help for trouble shooting" },
    { -7,
        "Error opening the attached file"
        "\r\nThe server returned an error Value : 7" },
    { -9, "The wait for the Quorvex Server was cancelled." },
    { -11,
        "Error in network connection\n<Error reading from a socket>\n"
        "\r\nPlease refer help for trouble shooting" },
    { -12,
        "Error in network connection\n<Error writing to a socket>\n"
        "\r\nPlease refer help for trouble shooting" },
    { -13,
        "Error Creating a socket"
        "\r\nPlease refer help for trouble shooting" },
    { -14,
        "Error Binding to a socket"
        "\r\nPlease refer help for trouble shooting" },
    { -15,
        "Error Accepting from a socket"
        "\r\nPlease refer help for trouble shooting" },
    { -301,
        "There is already a project under this name, please try another name"
        "\r\nThe server returned an error Value : 301" },
    { -302,
        "This project is not found in this server"
        "\r\nThe server returned an error Value : 302" },
    { -303,
        "Invalid "
        "Team Member"
        "\r\nThe server returned an error Value : 303" },
    { -304,
        "Invalid "
        "Team Member"
        "\r\nThe server returned an error Value : 304" },
    { -305,
        "Index file big, There is a problem with the Database."
        "\r\nThe server returned an error Value : 305" },
    { -306,
        "Index file empty, There is a problem with the Database."
        "\r\nThe server returned an error Value : 306" },
    { -307,
        "There is already a user with this id, please try with another user id."
        "\r\nThe server returned an error Value : 307" },
    { -308,
        "Wrong Client version"
        "\r\nThe server returned an error Value : 308" },
    { -309,
        "Name Not Present"
        "\r\nThe server returned an error Value : 309" },
    { -310,
        "Supporting file being sent is too large"
        "\r\nThe server returned an error Value : 310" },
    { -311,
        "You cannot access this project"
        "\r\nThe server returned an error Value : 311" },
    { -312,
        "Project is locked "
        "\r\nThe server returned an error Value : 312" },
    { -313,
        "Project does not exists"
        "\r\nThe server returned an error Value : 313" },
    { -314,
        "Invalid submitter"
        "\r\nThe server returned an error Value : 314" },
    { -315,
        "This operation is not allowed"
        "\r\nThe server returned an error Value : 315" },
    { -316,
        "Problem while searching, There is a problem with the Database."
        "\r\nThe server returned an error Value : 316" },
    { -317,
        "This Project is in deleted state.\n"
        "\r\nThe server returned an error Value : 317" },
    { -318,
        "Invalid user"
        "\r\nThe server returned an error Value : 318" },
    { -319,
        "Operation on a deleted record "
        "\r\nThe server returned an error Value : 319" },
    { -320,
        "Problem copying a file"
        "\r\nThe server returned an error Value : 320" },
    { -321,
        "Problem removing a directory"
        "\r\nThe server returned an error Value : 321" },
    { -322,
        "Version not present"
        "\r\nThe server returned an error Value : 322" },
    { -323,
        "Version already present"
        "\r\nThe server returned an error Value : 323" },
    { -324,
        "Version not present"
        "\r\nThe server returned an error Value : 324" },
    { -401,
        "Authentication Failed"
        "\r\nThe server returned an error Value : 401" },
    { -801,
        "Cannot evaluate this query expression."
        "\r\nThe server returned an error Value : 801" },
    { -802,
        "Improper or no value supplied."
        "\r\nThe server returned an error Value : 802" },
    { -803,
        "Improper or no field supplied."
        "\r\nThe server returned an error Value : 803" },
    { -804,
        "Improper or no relational operator supplied."
        "\r\nThe server returned an error Value : 804" },
    { -805,
        "Improper usage of parenthesis."
        "\r\nThe server returned an error Value : 805" },
    { -806,
        "Wrong usage of parenthesis or bad query expression."
        "\r\nThe server returned an error Value : 806" },
    { -807,
        "Improper or no logical operator supplied."
        "\r\nThe server returned an error Value : 807" },
    { -808,
        "Wrong query expression."
        "\r\nThe server returned an error Value : 808" },
    { -900,
        "Problem changing to attach dir"
        "\r\nThe server returned an error Value : 900" },
    { -901,
        "Attachment does not exist"
        "\r\nThe server returned an error Value : 901" },
    { -902,
        "Problem in opening attachment"
        "\r\nThe server returned an error Value : 902" },
    { -903,
        "Max attachement limit exceeded"
        "\r\nThe server returned an error Value : 903" },
    { -999,
        "An error occured, There is a problem with the Database."
        "\r\nThe server returned an error Value : 999" },
    { -1111,
        "Error Creating a  Index file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1111" },
    { -1112,
        "Error opening the Index files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1112" },
    { -1113,
        "Error reading from the Index files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1113" },
    { -1114,
        "Error writing to a Index file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1114" },
    { -1115,
        "Error Creating a  Lock file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1115" },
    { -1116,
        "Error opening the Lock files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1116" },
    { -1117,
        "Error reading from the Lock files,There is a problem with the Database."
        "\r\nThe server returned an error Value : 1117" },
    { -1118,
        "Error writing to a Lock file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1118" },
    { -1119,
        "Error opening the Temp files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1119" },
    { -1120,
        "Error reading from the Temp files,There is a problem with the Database."
        "\r\nThe server returned an error Value : 1120" },
    { -1121,
        "Error writing to a Temp file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1121" },
    { -1122,
        "Error opening the Project files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1122" },
    { -1123,
        "Error reading from the Project files,There is a problem with the Database."
        "\r\nThe server returned an error Value : 1123" },
    { -1124,
        "Error writing to a Project file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1124" },
    { -1125,
        "Error Creating a  Authentication file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1125" },
    { -1126,
        "Error opening the Authentication files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1126" },
    { -1127,
        "Error reading from the Authentication files,There is a problem with the Database."
        "\r\nThe server returned an error Value : 1127" },
    { -1128,
        "Error writing to a Authentication file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1128" },
    { -1129,
        "Error opening the Support files, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1129" },
    { -1130,
        "Error reading from the Support files,There is a problem with the Database."
        "\r\nThe server returned an error Value : 1130" },
    { -1131,
        "Error writing to a Support file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1131" },
    { -1132,
        "Problem in opening template file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1132" },
    { -1133,
        "Problem in writing template file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1133" },
    { -1134,
        "Problem in reading template file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1134" },
    { -1135,
        "Failed to read customized Item's "
        "\r\nThe server returned an error Value : 1135" },
    { -1136,
        "Failed to read customized Item's "
        "\r\nThe server returned an error Value : 1136" },
    { -1137,
        "Problem opening configuration file, There is a problem with the Database.."
        "\r\nThe server returned an error Value : 1137" },
    { -1138,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1138" },
    { -1139,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1139" },
    { -1140,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1140" },
    { -1141,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1141" },
    { -1142,
        "Failed to read Task files "
        "\r\nThe server returned an error Value : 1142" },
    { -1143,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1143" },
    { -1144,
        "Error Opening Report Generation File"
        "\r\nThe server returned an error Value : 1144" },
    { -1145,
        "Error Reading Task File"
        "\r\nThe server returned an error Value : 1145" },
    { -1146,
        "Error Opening Warning File"
        "\r\nThe server returned an error Value : 1146" },
    { -1147,
        "Error Opening Feedback File"
        "\r\nThe server returned an error Value : 1147" },
    { -1149,
        "Error opening predecessor files"
        "\r\nThe server returned an error Value : 1149" },
    { -1150,
        "Error reading the predecessor files"
        "\r\nThe server returned an error Value : 1150" },
    { -1151,
        "Error writing into predecessor files"
        "\r\nThe server returned an error Value : 1151" },
    { -1152,
        "Error opening project version"
        "\r\nThe server returned an error Value : 1152" },
    { -1153,
        "Error reading project versions"
        "\r\nThe server returned an error Value : 1153" },
    { -1154,
        "Error wrting into project versions"
        "\r\nThe server returned an error Value : 1154" },
    { -1155,
        "Error in creating version directory"
        "\r\nThe server returned an error Value : 1155" },
    { -1211,
        "could not create directory, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1211" },
    { -1212,
        "Error stating a file, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1212" },
    { -1213,
        "Memory allocation error, Please check the server machine, it seems to have run out of memory."
        "\r\nThe server returned an error Value : 1213" },
    { -1214,
        "Could not change to home dir, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1214" },
    { -1215,
        "Could not change to prj dir, There is a problem with the Database."
        "\r\nThe server returned an error Value : 1215" },
    { -1216,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1216" },
    { -1217,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1217" },
    { -1218,
        "Error occured in Report Generation task.\n"
        "\r\nThe server returned an error Value : 1218" },
    { -1411,
        "The machine on which the Quorvex server has run out of disk space, Tembrel request could not be processed."
        "\r\nThe server returned an error Value : 1411" },
    { -1412,
        "This server does not support 'Tembrel' type of projects."
        "\r\nThe server returned an error Value : 1412" },
    { -1511,
        "The project is currently locked by another user, Please try again later"
        "\r\nThe server returned an error Value : 1511" },
    { -2101,
        "Wrong Report number"
        "\r\nThe server returned an error Value : 2101" },
    { -2102,
        "Wrong Version"
        "\r\nThe server returned an error Value : 2102" },
    { -2103,
        "Wrong Cost"
        "\r\nThe server returned an error Value : 2103" },
    { -2104,
        "Wrong Criticality for the task"
        "\r\nThe server returned an error Value : 2104" },
    { -2105,
        "Wrong Priority for the task"
        "\r\nThe server returned an error Value : 2105" },
    { -2106,
        "Wrong report type"
        "\r\nThe server returned an error Value : 2106" },
    { -2107,
        "Wrong status for the task"
        "\r\nThe server returned an error Value : 2107" },
    { -2108,
        "Wrong Verification Status"
        "\r\nThe server returned an error Value : 2108" },
    { -2109,
        "Wrong Phase"
        "\r\nThe server returned an error Value : 2109" },
    { -2110,
        "Wrong Description"
        "\r\nThe server returned an error Value : 2110" },
    { -2111,
        "Wrong functional area"
        "\r\nThe server returned an error Value : 2111" },
    { -2112,
        "Wrong Duration"
        "\r\nThe server returned an error Value : 2112" },
    { -2113,
        "The file size is wrong"
        "\r\nThe server returned an error Value : 2113" },
    { -2114,
        "Wrong Release"
        "\r\nThe server returned an error Value : 2114" },
    { -2115,
        "Wrong Reminder date"
        "\r\nThe server returned an error Value : 2115" },
    { -2116,
        "The submission date is wrong"
        "\r\nThe server returned an error Value : 2116" },
    { -2117,
        "The reception date is wrong"
        "\r\nThe server returned an error Value : 2117" },
    { -2118,
        "The modification date is wrong"
        "\r\nThe server returned an error Value : 2118" },
    { -2119,
        "The verification date is wrong"
        "\r\nThe server returned an error Value : 2119" },
    { -2120,
        "Wrong Date"
        "\r\nThe server returned an error Value : 2120" },
    { -2201,
        "Wrong Realname"
        "\r\nThe server returned an error Value : 2201" },
    { -2202,
        "Invalid User status"
        "\r\nThe server returned an error Value : 2202" },
    { -2203,
        "The user id you have entered is invalid, note that the user id cannot contain any special characters or "
        "spaces."
        "\r\nThe server returned an error Value : 2203" },
    { -2204,
        "The e-mail address is invalid or wrong"
        "\r\nThe server returned an error Value : 2204" },
    { -2205,
        "The password you have entered is wrong, please check and try again"
        "\r\nThe server returned an error Value : 2205" },
    { -2301,
        "Invalid format for project mnemonic"
        "\r\nThe server returned an error Value : 2301" },
    { -2303,
        "Wrong Project Description"
        "\r\nThe server returned an error Value : 2303" },
    { -2304,
        "Wrong Software Environment"
        "\r\nThe server returned an error Value : 2304" },
    { -2305,
        "Wrong Hardware Environment "
        "\r\nThe server returned an error Value : 2305" },
    { -2306,
        "Wrong Project Status"
        "\r\nThe server returned an error Value : 2306" },
    { -2307,
        "Wrong Project comment"
        "\r\nThe server returned an error Value : 2307" },
    { -2308,
        "Wrong Project Lock"
        "\r\nThe server returned an error Value : 2308" },
    { -2309,
        "Wrong Project Hide"
        "\r\nThe server returned an error Value : 2309" },
    { -2310,
        "Wrong Project Security"
        "\r\nThe server returned an error Value : 2310" },
    { -2311,
        "Wrong Project Submitter = Solver"
        "\r\nThe server returned an error Value : 2311" },
    { -2401,
        "Invalid Project ID.\nPlease make sure there are no special characters in the project ID "
        "(~!@#$%^&*()_+|-=\\:;\"'?/.,), and also that the project ID starts with a character and not a number."
        "\r\nThe server returned an error Value : 2401" },
    { -2402,
        "Wrong Service number"
        "\r\nThe server returned an error Value : 2402" },
    { -2403,
        "Wrong predecessors"
        "\r\nThe server returned an error Value : 2403" },
    { -2404,
        "Wrong project version"
        "\r\nThe server returned an error Value : 2404" },
    { -2405,
        "Error wrong version description"
        "\r\nThe server returned an error Value : 2405" },
    { 10014,
        "The nSockAddrLen argument is incorrect"
        "\r\nThe server returned an error Value : 10014" },
    { 10022,
        "Invalid host address"
        "\r\nThe server returned an error Value : 10022" },
    { 10024,
        "No more file descriptors are available"
        "\r\nThe server returned an error Value : 10024" },
    { 10035,
        "The socket is marked as nonblocking and the connection cannot be completed immediately"
        "\r\nThe server returned an error Value : 10035" },
    { 10036,
        "A blocking Windows Sockets call is in progress"
        "\r\nThe server returned an error Value : 10036" },
    { 10038,
        "The descriptor is not a socket"
        "\r\nThe server returned an error Value : 10038" },
    { 10039,
        "A destination address is required"
        "\r\nThe server returned an error Value : 10039" },
    { 10047,
        "Addresses in the specified family cannot be used with this socket"
        "\r\nThe server returned an error Value : 10047" },
    { 10048,
        "The specified address is already in use"
        "\r\nThe server returned an error Value : 10048" },
    { 10049,
        "The specified address is not available from the local machine"
        "\r\nThe server returned an error Value : 10049" },
    { 10050,
        "The Windows Sockets implementation detected that the network subsystem failed"
        "\r\nThe server returned an error Value : 10050" },
    { 10051,
        "The network cannot be reached from this host at this time"
        "\r\nThe server returned an error Value : 10051" },
    { 10055,
        "No buffer space is available. The socket cannot be connected"
        "\r\nThe server returned an error Value : 10055" },
    { 10056,
        "The socket is already connected"
        "\r\nThe server returned an error Value : 10056" },
    { 10060,
        "Attempt to connect timed out without establishing a connection"
        "\r\nThe server returned an error Value : 10060" },
    { 10061,
        "The attempt to connect was rejected"
        "\r\nThe server returned an error Value : 10061" },
    { 10093,
        "A successful AfxSocketInit must occur before using this API"
        "\r\nThe server returned an error Value : 10093" },
};

// Codes without a text of their own: the value line alone, with the code's absolute value.
const Golden kValueLineOnly[] = {
    { -406, "\r\nThe server returned an error Value : 406" },
    { -1, "\r\nThe server returned an error Value : 1" },
    { -8, "\r\nThe server returned an error Value : 8" },
    { -1512, "\r\nThe server returned an error Value : 1512" },
    { -2206, "\r\nThe server returned an error Value : 2206" },
    { -999999, "\r\nThe server returned an error Value : 999999" },
    { 0, "\r\nThe server returned an error Value : 0" },
    { 10061 + 1, "\r\nThe server returned an error Value : 10062" },
};

// Carries no state or set-up of its own; it exists to tie the test body below to a Golden
// parameter. GoogleTest builds a new fixture object for each row, so one row's outcome cannot leak
// into the next through it.
class ServerErrorTexts : public ::testing::TestWithParam<Golden> { };

// Runs once for each row of each table instantiated below, with the row at hand read through
// GetParam(). The checks are all EXPECT, so a row with a wrong text still reports whether the
// return value and the silence of the prompt were right.
TEST_P(ServerErrorTexts, BuildsTheWholeMessage)
{
    // Declared before the scope on purpose: locals are destroyed in reverse order, so the scope
    // ends while the prompt it was given still exists. Swapping the two lines would not even
    // compile, as the scope needs the prompt.
    testsupport::ScriptedPrompt prompt;
    // Has to be in place before the call below, because the last check reads from this prompt
    // whether anything was shown. It needs a name: an unnamed temporary would be destroyed at the
    // end of its own statement, before the call is made.
    dravik::PromptScope scope(prompt);
    // Starts out empty, so a call that left it untouched would fail the comparison for every row,
    // as no row expects an empty message.
    QString text;
    // The 0 is the show flag, which asks for the text alone. The result is 1 for every row, known
    // code or not, and even for code 0, so a caller cannot tell from it whether the code had a
    // text; only the message shows that.
    EXPECT_EQ(CServerError().ReportServerError(GetParam().code, 0, text), 1);
    // The conversion to std::string makes this a comparison of contents; two plain character
    // pointers would be compared by address. The match is exact: for -312 the expected text keeps
    // the space after "locked" before the line break, and for -406 the message begins directly
    // with the line break because no text precedes the value line. Changing a message therefore
    // means changing its row too.
    EXPECT_EQ(text.toStdString(), GetParam().message);
    // With the flag at 0 the message must reach the caller through the string only; one recorded
    // prompt would mean the user was interrupted by a call that asked for the text alone.
    EXPECT_TRUE(prompt.messages().empty());
}

// GoogleTest numbers the cases by their place in the table, from 0: case 0 here is code -2, case 1
// is -3. A row inserted in the middle shifts the numbers of all rows after it, which matters to
// anyone who picks cases by a filter; the code printed by PrintTo stays the steadier guide to a
// failing row.
INSTANTIATE_TEST_SUITE_P(EveryCodeWithAText, ServerErrorTexts, ::testing::ValuesIn(kGolden));
// The same test body over the second table, under its own prefix, since prefixes must differ
// within one suite. Several rows sit right beside codes that have a text: -8 lies between -7 and
// -9, -1512 follows -1511, and 10061 + 1 gives 10062, just past 10061. A lookup that matched a
// neighbour or a whole range would return a text here and fail. A code that gains a text of its
// own has to move from this table to the other.
INSTANTIATE_TEST_SUITE_P(CodesWithoutAText, ServerErrorTexts, ::testing::ValuesIn(kValueLineOnly));

// Checks what the flag changes and what it leaves alone: for each value tried, the return value
// and the text handed back are the same, and only the prompt differs. One code is enough here,
// because the wording of the others is covered by the tables.
TEST(ServerErrorShowFlag, OnlyExactlyOneShowsTheMessageWithTheInformationIcon)
{
    // 2 and -1 are there to tell "equal to 1" from "not zero": a test for any nonzero value would
    // show a message for both, and a test for greater than zero would show one for 2.
    for (int show : { 0, 1, 2, -1 }) {
        // A new prompt for each pass. The pass with 1 records a message and comes before 2 and -1,
        // so a shared prompt would still hold that message and make the emptiness check fail in
        // the later passes.
        testsupport::ScriptedPrompt prompt;
        // Lives for one pass and is ended by the continue below as well as by the end of the loop
        // body, so each pass ends its own scope before the next one makes another.
        dravik::PromptScope scope(prompt);
        // Filled beforehand so that the comparison below shows the old content is replaced: a call
        // that appended would leave "old" in front of the message, and one that wrote only when
        // showing would leave "old" alone for 0, 2 and -1.
        QString text = QStringLiteral("old");
        EXPECT_EQ(CServerError().ReportServerError(-2405, show, text), 1);
        // Compared with what the class itself gives for the code, not with a literal, so a change
        // of wording breaks the table row for -2405 and not this test. The flag value is added to
        // the failure output because all passes share this one line.
        EXPECT_EQ(text, CServerError::message(-2405)) << "show " << show;
        // For 0, 2 and -1 the pass ends here. Without the continue they would run into the checks
        // for a shown message, where the size check would end the test at the first pass.
        if (show != 1) {
            EXPECT_TRUE(prompt.messages().empty()) << "show " << show;
            continue;
        }
        // ASSERT and not EXPECT, because the lines below index the first entry, which does not
        // exist if nothing was shown. A failure leaves the whole test function, so the passes for
        // 2 and -1 would then not run. Exactly one entry also rules out the message being shown
        // twice.
        ASSERT_EQ(prompt.messages().size(), 1u);
        // The user must see the very string the caller receives, value line included, and not a
        // shortened or separately built one.
        EXPECT_EQ(prompt.messages()[0].text, text);
        // A lone OK button: the message informs and offers no choice that the caller would have to
        // handle.
        EXPECT_EQ(prompt.messages()[0].buttons, dravik::PromptButtons::Ok);
        // The icon is part of the expectation, so showing the same text as a warning or an error
        // would fail here.
        EXPECT_EQ(prompt.messages()[0].icon, dravik::PromptIcon::Information);
    }
}

} // namespace
