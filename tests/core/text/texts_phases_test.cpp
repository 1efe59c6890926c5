/*
 * Checks the text form of the phase database: phases with a serial number, a name and reviewers,
 * each holding documents with a review type and task ids. Most reading cases format records first
 * and parse the result, so they rely on the formatter, whose exact output the first test pins
 * down.
 */
#include "core/text/phase_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Reviewers and task ids are single strings whose commas belong to the value and must survive the
// round trip.
const PhaseRecord kDesign{ 1, "Design", "ann, bob", { { "Spec", "Peer", "3,4" }, { "Plan", "Formal", "" } } };
const PhaseRecord kBuild{ 2, "Build", "carl", {} };

TEST(PhaseText, WritesPairedElementTags)
{
    // The serial number is followed by a comma inside its tags, and a phase without documents goes
    // straight to its end tag.
    EXPECT_EQ(formatPhaseDatabase({ kDesign, kBuild }),
        QStringLiteral(
            "<PHASE_DB>\n"
            "\n<PHASE>\n<s_no_phase_db>1,</s_no_phase_db><phase_name_phase_db>Design</phase_name_phase_db>"
            "<reviewer_name_phase_db>ann, bob</reviewer_name_phase_db>"
            "\n<DOC>\n<doc_name_phase_db>Spec</doc_name_phase_db><review_type_phase_db>Peer</review_type_phase_db>"
            "<task_id_phase_db>3,4</task_id_phase_db>\n<ENDDOC>\n"
            "\n<DOC>\n<doc_name_phase_db>Plan</doc_name_phase_db><review_type_phase_db>Formal</review_type_phase_db>"
            "<task_id_phase_db></task_id_phase_db>\n<ENDDOC>\n"
            "\n<ENDPHASE>\n"
            "\n<PHASE>\n<s_no_phase_db>2,</s_no_phase_db><phase_name_phase_db>Build</phase_name_phase_db>"
            "<reviewer_name_phase_db>carl</reviewer_name_phase_db>\n<ENDPHASE>\n"
            "<ENDPHASE_DB>\n"));
}

TEST(PhaseText, ReadsPhasesSortedBySerialWithTheirDocumentsAndTaskIds)
{
    const PhaseRecord test{ 3, "Test", "dan\neve", { { "Report", "Peer", "9" } } };
    const QList<PhaseRecord> expected{ kDesign, kBuild, test };
    // Written as 3, 1, 2 and expected as 1, 2, 3, so the order comes from the serial numbers and
    // not from the text.
    EXPECT_EQ(parsePhaseDatabase(formatPhaseDatabase({ test, kDesign, kBuild })), expected);
}

TEST(PhaseText, DropsPhaseZeroAndNamelessDocuments)
{
    const PhaseRecord zero{ 0, "Nothing", "", {} };
    // A name of blanks counts as no name and drops the document, while "  Manual  " is kept and
    // trimmed.
    const PhaseRecord docs{ 4, "Docs", "", { { "   ", "Peer", "1" }, { "  Manual  ", "Peer", "2" } } };
    const auto phases = parsePhaseDatabase(formatPhaseDatabase({ zero, docs }));
    ASSERT_EQ(phases.size(), 1);
    EXPECT_EQ(phases[0].serialNo, 4);
    EXPECT_EQ(phases[0].documents, (QList<PhaseDocument>{ { "Manual", "Peer", "2" } }));
}

TEST(PhaseText, EmptyOrUntaggedTextsHoldNoPhases)
{
    EXPECT_TRUE(parsePhaseDatabase(QString()).isEmpty());
    EXPECT_TRUE(parsePhaseDatabase(formatPhaseDatabase({})).isEmpty());
    // Cuts the 11 characters of "<PHASE_DB>" and its line end; the phase block that follows is
    // whole but is not read without the opening tag.
    EXPECT_TRUE(parsePhaseDatabase(formatPhaseDatabase({ kBuild }).mid(11)).isEmpty());
}

} // namespace
} // namespace dravik
