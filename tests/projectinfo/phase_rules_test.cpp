// The phase list and the Add Phase dialog's work on its copy of a phase.
#include "projectinfo/phase_book.h"
#include "projectinfo/phase_edit.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Exercises, without opening a window, the two classes the phase dialogs rest on: PhaseBook, which
// numbers phases and spreads them over grid rows, and PhaseEdit, which changes its own copy of one
// phase. The tests feed both with small records from this helper and read the result back through
// phases(), rows() or phase(). PhaseEdit answers a change with an optional text: an empty optional
// means accepted, a text is the reason for refusing.
PhaseRecord phase(int serial, const QString& name, QList<PhaseDocument> docs = {})
{
    return PhaseRecord{ serial, name, QStringLiteral("ann"), docs };
}

TEST(PhaseBook, ANewPhaseFollowsTheLastNumber)
{
    const struct {
        QList<int> serials;
        // The last two cases tell the highest number plus one apart from simpler rules: for 5, 1,
        // 2 the answer is 6, not last plus one (3) or count plus one (4).
        int next;
    } cases[] = { { {}, 1 }, { { 1, 2, 5 }, 6 }, { { 5, 1, 2 }, 6 } };
    for (const auto& c : cases) {
        QList<PhaseRecord> phases;
        for (int s : c.serials)
            phases.append(phase(s, QStringLiteral("P%1").arg(s)));
        PhaseBook book(phases);
        // The serial 0 handed in is ignored; add() assigns the number and returns it.
        EXPECT_EQ(book.add(phase(0, QStringLiteral("New"))), c.next);
        EXPECT_EQ(book.phases().last().name, QStringLiteral("New"));
        EXPECT_TRUE(book.isModified());
    }
}

TEST(PhaseBook, OnePhaseWithThreeDocumentsTakesThreeRows)
{
    const PhaseBook book(
        { phase(1, "Design", { { "A", "Peer", "" }, { "B", "", "" }, { "C", "", "" } }), phase(2, "Build") });
    const QList<PhaseGridRow> rows = book.rows();
    // Three rows for the documents of Design and one for Build, which has none: 3 + 1 = 4.
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[r].serial, QStringLiteral("1"));
        EXPECT_EQ(rows[r].document, r);
    }
    EXPECT_EQ(rows[2].documentName, QStringLiteral("C"));
    // A document index of -1 marks the row of a phase without documents.
    EXPECT_EQ(rows[3].document, -1);
    EXPECT_TRUE(rows[3].documentName.isEmpty());
}

// The names a phase may not take are the serial numbers the grid shows: two phases may share a name.
TEST(PhaseEdit, ANameIsRefusedWhenEmptyOrASerialNumber)
{
    const PhaseBook book({ phase(1, "Design"), phase(2, "Build"), phase(5, "Test") });
    EXPECT_EQ(book.serialTexts(), (QStringList{ "1", "2", "5" }));
    const struct {
        QString name;
        std::optional<QString> refusal;
    } cases[] = { { "  ", PhaseEdit::kNameEmpty }, { "2", PhaseEdit::kNameTaken }, { " 5 ", PhaseEdit::kNameTaken },
        { "3", std::nullopt }, { "DESIGN", std::nullopt }, { " build ", std::nullopt } };
    // Names are trimmed before the check, so two spaces count as empty and " 5 " matches 5. "3"
    // passes because only 1, 2 and 5 are in use.
    for (const auto& c : cases) {
        PhaseEdit edit(PhaseRecord{}, book.serialTexts());
        EXPECT_EQ(edit.setNameAndReviewers(c.name, "bob"), c.refusal) << c.name.toStdString();
    }
    PhaseEdit own(book.phases()[0], book.serialTexts());
    EXPECT_EQ(own.setNameAndReviewers("Design", "carl"), std::nullopt);
    EXPECT_EQ(own.phase().reviewer, QStringLiteral("carl"));
    // A phase whose name reads like a serial number is still modified: its name is not new.
    PhaseEdit numbered(phase(2, "5"), book.serialTexts());
    EXPECT_EQ(numbered.setNameAndReviewers("5", "dora"), std::nullopt);
    EXPECT_EQ(numbered.phase().reviewer, QStringLiteral("dora"));
}

TEST(PhaseEdit, DocumentsAreChangedAndDeletedByTheirRow)
{
    PhaseEdit edit(phase(1, "Design", { { "Spec", "Peer", "3" }, { "SPEC", "Review meeting", "4" } }), {});
    // New document names are compared without regard to case, so "spec" collides with "Spec".
    EXPECT_EQ(edit.addDocument("spec", ""), PhaseEdit::kDocumentNameTaken);
    EXPECT_EQ(edit.addDocument(" ", ""), PhaseEdit::kDocumentNameEmpty);
    EXPECT_EQ(edit.modifyDocument(1, " Plan ", "Peer review"), std::nullopt);
    EXPECT_EQ(edit.phase().documents[0], (PhaseDocument{ "Spec", "Peer", "3" }));
    // Changing a document trims its name and empties its third field, here "4".
    EXPECT_EQ(edit.phase().documents[1], (PhaseDocument{ "Plan", "Peer review", "" }));
    // Renaming to another document's name is allowed: only new documents are checked.
    EXPECT_EQ(edit.modifyDocument(1, "spec", ""), std::nullopt);
    EXPECT_EQ(edit.deleteQuestion(0), PhaseEdit::kDeleteFirstQuestion);
    EXPECT_EQ(edit.deleteQuestion(1), PhaseEdit::kDeleteLaterQuestion);
    // Both documents now read as "spec" but for case, so only deletion by row leaves the right
    // one.
    EXPECT_TRUE(edit.deleteDocument(1));
    ASSERT_EQ(edit.phase().documents.size(), 1);
    EXPECT_EQ(edit.phase().documents[0].name, QStringLiteral("Spec"));
}

} // namespace
} // namespace dravik
