// The risk database as the dialog edits it, and the risks a risk file offers for import.
#include "core/files/ansi_text_file.h"
#include "core/prompt.h"
#include "risks/risk_database_editor.h"
#include "risks/risk_file.h"
#include "risks/risk_import_list.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Checks how risks are ordered by id, renumbered and taken in from risk-file text, and how such a
// file is written to disk byte for byte. Records built by a small helper go through
// RiskDatabaseEditor or RiskImportList and are compared as "id:name" strings, so one comparison
// covers both order and numbering. The fixture gathers prompts in a scripted prompt, and refusals
// are told by the text gathered there. Import text comes mostly from formatRiskDatabase, which
// ties the loader to the writer's own format.
CRiskRecord risk(int id, const char* name, bool occurred = false)
{
    CRiskRecord r;
    r.id = id;
    r.name = QString::fromLatin1(name);
    r.type = QStringLiteral("Others");
    r.probability = QStringLiteral("Average");
    r.impact = QStringLiteral("High");
    r.occurred = occurred;
    r.occurrences = occurred ? 2 : 0;
    return r;
}

QStringList names(const QList<CRiskRecord>& risks)
{
    QStringList names;
    for (const CRiskRecord& r : risks)
        names.append(QStringLiteral("%1:").arg(r.id) + r.name);
    return names;
}

class RiskRules : public testing::Test {
protected:
    testsupport::ScriptedPrompt m_prompt;
    // Holds a reference to m_prompt, so it must stay declared after it: it is then built later and
    // destroyed earlier.
    PromptScope m_scope{ m_prompt };
};

TEST_F(RiskRules, NewRisksGoAfterEveryRiskWithTheSameOrALowerId)
{
    struct Case {
        QList<CRiskRecord> stored;
        CRiskRecord added;
        QStringList order;
        int nextId;
    };
    const Case cases[] = {
        { {}, risk(1, "a"), { "1:a" }, 2 },
        { { risk(1, "a"), risk(2, "b"), risk(3, "c") }, risk(4, "d"), { "1:a", "2:b", "3:c", "4:d" }, 5 },
        { { risk(1, "a"), risk(3, "c") }, risk(1, "new"), { "1:a", "1:new", "3:c" }, 4 },
        { { risk(2, "b"), risk(9, "i") }, risk(5, "e"), { "2:b", "5:e", "9:i" }, 10 },
    };
    for (const Case& c : cases) {
        RiskDatabaseEditor editor(c.stored);
        editor.add(c.added);
        EXPECT_EQ(names(editor.risks()), c.order);
        // The next id is one above the highest id, not one above the count: ids 2, 5 and 9 give 10
        // although only three risks are stored.
        EXPECT_EQ(editor.nextId(), c.nextId);
    }
}

TEST_F(RiskRules, RemovingARiskNumbersTheRestAgainButAnOccurredRiskStays)
{
    RiskDatabaseEditor editor({ risk(1, "a"), risk(2, "b"), risk(3, "c", true), risk(4, "d") });
    EXPECT_TRUE(editor.removeRow(1));
    // Once "b" is gone, "c" drops from id 3 to 2 and "d" from 4 to 3, so ids follow the rows
    // without a gap.
    EXPECT_EQ(names(editor.risks()), (QStringList{ "1:a", "2:c", "3:d" }));

    // After the renumbering, row 1 is "c", the occurred risk.
    EXPECT_FALSE(editor.removeRow(1));
    EXPECT_EQ(m_prompt.texts(), QStringList{ RiskDatabaseEditor::kOccurredCannotBeRemoved.arg("c") });
    EXPECT_FALSE(editor.removeRow(3)); // the empty row under the last risk
    EXPECT_EQ(names(editor.risks()), (QStringList{ "1:a", "2:c", "3:d" }));

    // An edit changes the texts and keeps the occurrence.
    CRiskRecord texts = risk(0, "c again");
    // The record passed in has occurred false and occurrences 0, so the checks below would fail if
    // it replaced the stored one whole.
    EXPECT_TRUE(editor.editRow(1, texts));
    EXPECT_EQ(editor.risks()[1].name, QStringLiteral("c again"));
    EXPECT_TRUE(editor.risks()[1].occurred);
    EXPECT_EQ(editor.risks()[1].occurrences, 2);
}

TEST_F(RiskRules, ImportedRisksTakeTheNextIdsAsNotOccurred)
{
    RiskDatabaseEditor editor({ risk(1, "a"), risk(2, "b"), risk(3, "c") });
    editor.import({ risk(7, "x", true), risk(1, "y") });
    // The file's ids 7 and 1 are dropped: "x" and "y" keep their order in the import and get 4 and
    // 5, following the highest stored id, 3.
    EXPECT_EQ(names(editor.risks()), (QStringList{ "1:a", "2:b", "3:c", "4:x", "5:y" }));
    EXPECT_FALSE(editor.risks()[3].occurred);
    EXPECT_EQ(editor.risks()[3].occurrences, 0);
}

TEST_F(RiskRules, ImportChoosesEntriesNotIds)
{
    RiskImportList list;
    ASSERT_TRUE(list.load(formatRiskDatabase({ risk(2, "Rain"), risk(2, "Strike", true), risk(5, "Flood") })));
    EXPECT_EQ(list.lines().size(), 3);
    // A risk read later with an id as low as the first one's goes before it.
    EXPECT_EQ(list.lines()[0], QStringLiteral("2-Strike,Others,Average,High,"));

    struct Case {
        QList<int> chosen;
        QStringList names;
    };
    const Case cases[] = {
        { { 1 }, { "2:Rain" } },
        { { 0, 1 }, { "2:Strike", "2:Rain" } },
        { { 2, 0 }, { "2:Strike", "5:Flood" } },
    };
    for (const Case& c : cases) {
        // Numbers here are positions in lines(), which runs Strike, Rain, Flood. An id could not
        // pick one of the two risks numbered 2. Choosing { 2, 0 } gives Strike before Flood, the
        // list's order and not the order of choosing.
        const QList<CRiskRecord> chosen = list.chosen(c.chosen);
        EXPECT_EQ(names(chosen), c.names);
        for (const CRiskRecord& r : chosen)
            EXPECT_FALSE(r.occurred || r.occurrences);
    }
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    EXPECT_TRUE(list.chosen({}).isEmpty());
    EXPECT_EQ(m_prompt.texts(), QStringList{ RiskImportList::kNothingChosen });
}

TEST_F(RiskRules, AFileThatIsNoRiskDatabaseKeepsTheListItHad)
{
    RiskImportList list;
    ASSERT_TRUE(list.load(formatRiskDatabase({ risk(1, "Rain") })));
    const QString crlf = formatRiskDatabase({ risk(1, "Snow") }).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (const QString& text :
        { crlf, QStringLiteral("<risk_db>\n"), QStringLiteral("<RISK_DB>\n<ENDRISK_DB>\n"), QString() }) {
        // Texts pile up in the prompt, so each refusal needs a fresh start to be compared as a
        // single entry.
        m_prompt.clear();
        EXPECT_FALSE(list.load(text));
        EXPECT_EQ(m_prompt.texts(), QStringList{ RiskImportList::kNotARiskFile });
        // The CRLF text holds "Snow", so a list that had taken it in would show here; the loader
        // accepts bare line feeds only.
        EXPECT_EQ(names(list.entries()), QStringList{ "1:Rain" });
    }
}

TEST_F(RiskRules, RiskFilesKeepTheServersBytes)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("p.rsk").string());
    const QString text = QStringLiteral("<RISK_DB>\n<RISK>\n<1,Caf\u00e9,Others,Low,High,n,0>\n<plan>a\r\nb<endplan>\n"
                                        "<ENDRISK>\n<ENDRISK_DB>\n");
    ASSERT_EQ(AnsiTextFile::write(path, text), AnsiTextFile::WriteOutcome::Written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal sizes mean that the accented letter took one byte and that no line end was widened or
    // narrowed, neither the CRLF inside the plan nor the bare line feeds around it.
    EXPECT_EQ(bytes.size(), text.size());
    // "<RISK_DB>" and its line feed take 10 bytes, "<RISK>" and its line feed 7, and "<1," 3, so
    // the name starts at offset 20.
    EXPECT_EQ(bytes.indexOf("Caf\xe9,"), 20);
    EXPECT_EQ(AnsiTextFile::read(path), text);
    EXPECT_EQ(AnsiTextFile::read(QString::fromStdString(dir.file("missing.rsk").string())), std::nullopt);
}

} // namespace
} // namespace dravik
