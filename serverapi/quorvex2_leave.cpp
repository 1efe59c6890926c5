// Leave details of Quorvex2.
#include <cstdint>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/command_codes.h"
#include "wire/leave_record.h"
#include "wire/member_steps.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

// Holds references to the caller's strings, so an object must not outlive the call it is built
// for. Both users fill it by position: a change of order here has to be repeated in their lists,
// and two swapped doubles would still compile.
struct LeaveArguments {
    const com::BSTR& empName;
    const com::BSTR& realName;
    std::int16_t gen;
    std::int32_t date;
    const com::BSTR& empId;
    const com::BSTR& dept;
    const com::BSTR& designation;
    const com::BSTR& reportingTo;
    double cl, el, sl, ml, lop;
    const com::BSTR& misc;
};

LeaveRecord leaveRecordOf(const LeaveArguments& a)
{
    LeaveRecord r;
    r.empName = utf8ToAnsi(a.empName);
    r.realName = utf8ToAnsi(a.realName);
    // Keeps the low byte alone: 65 stays 65, and 321 (0x0141) becomes 65 too.
    r.gen = static_cast<char>(a.gen & 0xFF);
    r.date = a.date;
    r.empId = utf8ToAnsi(a.empId);
    r.dept = utf8ToAnsi(a.dept);
    r.designation = utf8ToAnsi(a.designation);
    r.reportingTo = utf8ToAnsi(a.reportingTo);
    // The doubles are stored in a fixed little-endian form, so the record doesn't depend on the
    // byte order of the machine that builds it.
    r.cl = LittleEndianDouble::of(a.cl);
    r.el = LittleEndianDouble::of(a.el);
    r.sl = LittleEndianDouble::of(a.sl);
    r.ml = LittleEndianDouble::of(a.ml);
    r.lop = LittleEndianDouble::of(a.lop);
    r.misc = utf8ToAnsi(a.misc);
    return r;
}

// Shared by adding and modifying. The request is taken as finished, so the caller must set every
// field that selects the record beforehand.
com::HRESULT sendLeave(
    const DispatchObject& object, const ReportRecord& request, const LeaveRecord& leave, std::int32_t* Retval)
{
    Transaction t(object.host(), object.port());
    // The order is fixed: request, then the encoded record, then the final result, each step only
    // if the one before it succeeded.
    if (t.open(request) && t.sendBlock(wire::encode(leave)))
        t.finish();
    return handBack(t, Retval);
}

} // namespace

com::HRESULT Quorvex2::AddLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& emp_name, const com::BSTR& Real_name, std::int16_t gen, std::int32_t date, const com::BSTR& emp_id,
    const com::BSTR& dept, const com::BSTR& designation, const com::BSTR& reporting_to, double cl, double el, double sl,
    double ml, double lop, const com::BSTR& misc, std::int32_t* Retval)
{
    const LeaveRecord leave = leaveRecordOf(
        { emp_name, Real_name, gen, date, emp_id, dept, designation, reporting_to, cl, el, sl, ml, lop, misc });
    // The employee's name travels only inside the record here; the request itself isn't given it,
    // unlike in the modify and get calls.
    return sendLeave(*this, reportRequest(command::kAddLeaveDetails, project, user_id, password), leave, Retval);
}

com::HRESULT Quorvex2::ModifyLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& emp_name, const com::BSTR& Real_name, std::int16_t gen, std::int32_t date, const com::BSTR& emp_id,
    const com::BSTR& dept, const com::BSTR& designation, const com::BSTR& reporting_to, double cl, double el, double sl,
    double ml, double lop, const com::BSTR& misc, std::int32_t* Retval)
{
    const LeaveRecord leave = leaveRecordOf(
        { emp_name, Real_name, gen, date, emp_id, dept, designation, reporting_to, cl, el, sl, ml, lop, misc });
    auto request = reportRequest(command::kModifyLeaveDetails, project, user_id, password);
    // The request names the employee in its submitter field, as GetLeaveDetails does. The name is
    // taken from the record, where it is already converted to ANSI, so request and record carry
    // the same text.
    request.submitter = leave.empName;
    return sendLeave(*this, request, leave, Retval);
}

com::HRESULT Quorvex2::GetLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& emp_name, com::Variant* user_stat, std::int32_t* Retval)
{
    auto request = reportRequest(command::kGetLeaveDetails, project, user_id, password);
    request.submitter = utf8ToAnsi(emp_name);

    Transaction t(host(), port());
    if (t.open(request)) {
        // Handed out exactly as the server sent it: its numbers stay in the client's byte order.
        if (auto block = t.receiveBlock(LeaveRecord::kSize)) {
            // The block reaches the caller before the final result is read, so user_stat may be
            // filled although the call ends in a failure.
            user_stat->setBytesKeepingType(std::move(*block));
            t.finish();
        }
    }
    return handBack(t, Retval);
}

} // namespace ombrix
