#include "tests/plan/fake_plan_server.h"

#include "core/ombrix7_client.h"
#include "core/quorvex2_client.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/result_codes.h"

namespace plantest {

namespace {

constexpr std::int32_t kNoRecord = -301;

using dravik::IOmbrix7;
using dravik::IQuorvex2;

int i4(const std::vector<com::Variant>& args, std::size_t i)
{
    const std::int32_t* v = args.at(i).i4();
    return v ? *v : 0;
}

int i2(const std::vector<com::Variant>& args, std::size_t i)
{
    const std::int16_t* v = args.at(i).i2();
    return v ? *v : 0;
}

QString text(const std::vector<com::Variant>& args, std::size_t i)
{
    const com::BSTR* v = args.at(i).bstr();
    return v ? QString::fromStdString(*v) : QString();
}

std::span<const std::uint8_t> bytesOf(const com::Variant& v)
{
    const com::Variant* in = v.isByRef() ? v.refVariant() : &v;
    const com::ByteArray* bytes = in ? in->bytes() : nullptr;
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

} // namespace

FakePlanServer::FakePlanServer()
{
    const std::pair<bool, const char*> classes[] = { { false, "Velmora.Ombrix" }, { true, "VelmoraOmbrix.Quorvex2" } };
    std::uint8_t tag = 0xC0;
    for (const auto& [second, progId] : classes) {
        com::CLSID clsid;
        clsid.data1 = 0x0FA4E100u + tag;
        clsid.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x12, tag++ };
        classes_.push_back(std::make_unique<testsupport::FakeDispatchClass>(progId, clsid, counts_,
            [this, second = second](
                int, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) {
                if (flags != com::DISPATCH_METHOD)
                    return com::S_OK; // Port and Host
                const std::int32_t retval = handle(second, member, args);
                if (result)
                    *result = com::Variant(retval);
                return com::S_OK;
            }));
    }
    for (int n = 100001; n <= 100010; ++n) {
        dravik::TaskListRecord r;
        r.reportNo = n;
        r.taskNumber = QStringLiteral("0");
        records[n] = r;
        texts[n] = { QString(), QString(), QString() };
    }
}

FakePlanServer::~FakePlanServer() = default;

std::vector<std::string> FakePlanServer::callsOf(const std::string& member) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c == member || c.rfind(member + " ", 0) == 0)
            out.push_back(c);
    return out;
}

std::vector<dravik::TaskListRecord> FakePlanServer::tasks() const
{
    std::vector<dravik::TaskListRecord> out;
    for (const auto& [n, r] : records)
        if (n > 100010 && !deleted.contains(n))
            out.push_back(r);
    return out;
}

std::int32_t FakePlanServer::handle(bool second, com::DISPID member, std::vector<com::Variant>& args)
{
    // The member's name and the report number it acts on, for the log and the failure hook.
    std::string name;
    int reportNo = -1;
    if (second) {
        if (member == IQuorvex2::kSetPredecessorList)
            name = "SetPredecessorList";
        else
            name = "Quorvex2#" + std::to_string(member);
    } else {
        switch (member) {
        case IOmbrix7::kListReports:
            name = "ListReports";
            break;
        case IOmbrix7::kListProjects:
            name = "ListProjects";
            break;
        case IOmbrix7::kImportXL:
            name = "ImportXL";
            break;
        case IOmbrix7::kSubmitReport:
            name = "SubmitReport";
            break;
        case IOmbrix7::kRecordDetails:
            name = "RecordDetails";
            break;
        case IOmbrix7::kReadReportDetails:
            name = "ReadReportDetails";
            break;
        case IOmbrix7::kWriteReportInfo:
            name = "WriteReportInfo";
            break;
        case IOmbrix7::kModifyRecord:
            name = "ModifyRecord";
            break;
        case IOmbrix7::kUndelReport:
            name = "UndelReport";
            break;
        case IOmbrix7::kDeleteReport:
            name = "DeleteReport";
            break;
        case IOmbrix7::kAssignSolver:
            name = "AssignSolver";
            break;
        case IOmbrix7::kAssignVerifier:
            name = "AssignVerifier";
            break;
        case IOmbrix7::kSetReminder:
            name = "SetReminder";
            break;
        case IOmbrix7::kSetActivityPlan:
            name = "SetActivityPlan";
            break;
        case IOmbrix7::kModifyCost:
            name = "ModifyCost";
            break;
        case IOmbrix7::kModifyReportStatus:
            name = "ModifyReportStatus";
            break;
        case IOmbrix7::kModifyVerifyStatus:
            name = "ModifyVerifyStatus";
            break;
        case IOmbrix7::kGetPredecessorList:
            name = "GetPredecessorList";
            break;
        default:
            name = "Ombrix7#" + std::to_string(member);
            break;
        }
        switch (member) {
        case IOmbrix7::kRecordDetails:
        case IOmbrix7::kReadReportDetails:
        case IOmbrix7::kWriteReportInfo:
        case IOmbrix7::kModifyRecord:
        case IOmbrix7::kUndelReport:
        case IOmbrix7::kDeleteReport:
        case IOmbrix7::kAssignSolver:
        case IOmbrix7::kAssignVerifier:
        case IOmbrix7::kSetReminder:
        case IOmbrix7::kSetActivityPlan:
        case IOmbrix7::kModifyCost:
        case IOmbrix7::kModifyReportStatus:
        case IOmbrix7::kModifyVerifyStatus:
            reportNo = i4(args, 3);
            break;
        default:
            break;
        }
    }
    calls.push_back(reportNo == -1 ? name : name + " " + std::to_string(reportNo));
    if (fail)
        if (const std::optional<int> code = fail(name, reportNo))
            return *code;

    auto live = [&](int n) { return records.contains(n) && !deleted.contains(n); };

    if (second) {
        if (member == IQuorvex2::kSetPredecessorList) {
            links = dravik::decodeRecords<dravik::PredecessorRecord>(bytesOf(args.at(4)), std::size_t(i4(args, 3)));
            return ombrix::kServerOk;
        }
        return ombrix::kServerOk;
    }

    switch (member) {
    case IOmbrix7::kListReports: {
        QList<dravik::TaskListRecord> list;
        for (const auto& [n, r] : records)
            if (!deleted.contains(n))
                list.append(r);
        args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
        return static_cast<std::int32_t>(list.size());
    }
    case IOmbrix7::kListProjects: {
        QList<dravik::ProjectDetailsRecord> list;
        for (const QString& id : projects) {
            dravik::ProjectDetailsRecord p;
            p.projectId = id;
            p.clientType = 'a';
            list.append(p);
        }
        args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
        return static_cast<std::int32_t>(list.size());
    }
    case IOmbrix7::kGetPredecessorList:
        args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(links));
        return static_cast<std::int32_t>(links.size());
    case IOmbrix7::kImportXL: {
        const int count = i4(args, 3);
        QList<dravik::TaskListRecord> list
            = dravik::decodeRecords<dravik::TaskListRecord>(bytesOf(args.at(7)), std::size_t(count));
        for (dravik::TaskListRecord& r : list) {
            r.reportNo = nextReportNo++;
            records[r.reportNo] = r;
        }
        args.at(7).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
        return ombrix::kServerOk;
    }
    case IOmbrix7::kSubmitReport: {
        dravik::TaskListRecord r;
        r.reportNo = nextReportNo++;
        r.name = text(args, 3);
        r.milestone = static_cast<char>('0' + i2(args, 4));
        r.flags = static_cast<char>('0' + i2(args, 5));
        r.taskNumber = text(args, 6);
        r.outlineLevel = static_cast<char>('0' + i2(args, 7));
        records[r.reportNo] = r;
        *args.at(9).refI4() = r.reportNo;
        return ombrix::kServerOk;
    }
    case IOmbrix7::kRecordDetails:
        if (!live(reportNo))
            return kNoRecord;
        args.at(4).refVariant()->setBytesKeepingType(dravik::encodeRecord(records[reportNo]));
        return ombrix::kServerOk;
    case IOmbrix7::kReadReportDetails:
        if (!texts.contains(reportNo))
            return kNoRecord;
        for (int i = 0; i < 3; ++i)
            *args.at(std::size_t(4 + i)).refBstr() = texts[reportNo][std::size_t(i)].toStdString();
        return ombrix::kServerOk;
    case IOmbrix7::kWriteReportInfo: {
        if (!texts.contains(reportNo))
            return kNoRecord;
        const int writeIn = i4(args, 7);
        for (int i = 0; i < 3; ++i)
            if (writeIn & (1 << i))
                texts[reportNo][std::size_t(i)] = text(args, std::size_t(4 + i));
        return ombrix::kServerOk;
    }
    case IOmbrix7::kModifyRecord:
        if (deleted.contains(reportNo))
            return ombrix::kDeletedRecord;
        if (!records.contains(reportNo))
            return kNoRecord;
        records[reportNo] = dravik::decodeRecord<dravik::TaskListRecord>(bytesOf(args.at(4)));
        return ombrix::kServerOk;
    case IOmbrix7::kUndelReport:
        if (!deleted.contains(reportNo))
            return kNoRecord;
        deleted.erase(reportNo);
        return ombrix::kServerOk;
    case IOmbrix7::kDeleteReport:
        if (!live(reportNo))
            return kNoRecord;
        deleted.insert(reportNo);
        return ombrix::kServerOk;
    default:
        break;
    }

    if (!live(reportNo))
        return kNoRecord;
    dravik::TaskListRecord& r = records[reportNo];
    switch (member) {
    case IOmbrix7::kAssignSolver:
        r.owner = text(args, 4);
        break;
    case IOmbrix7::kAssignVerifier:
        r.reviewer = text(args, 4);
        break;
    case IOmbrix7::kSetReminder:
        reminders[reportNo] = i4(args, 4);
        break;
    case IOmbrix7::kSetActivityPlan:
        r.plannedStart = i4(args, 4);
        r.plannedEnd = i4(args, 5);
        r.plannedDuration = QStringLiteral("D") + text(args, 6);
        break;
    case IOmbrix7::kModifyCost:
        r.cost = text(args, 4);
        break;
    case IOmbrix7::kModifyReportStatus:
        r.status = static_cast<char>('0' + i2(args, 4));
        break;
    case IOmbrix7::kModifyVerifyStatus:
        r.reviewStatus = static_cast<char>('0' + i2(args, 4));
        break;
    default:
        break;
    }
    return ombrix::kServerOk;
}

} // namespace plantest
