// Record members of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::SubmitReport(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, const com::BSTR& /*description*/,
                                   std::int16_t /*criticality*/, std::int16_t /*phase*/,
                                   const com::BSTR& /*Version*/, std::int16_t /*type*/,
                                   const com::BSTR& /*details*/, std::int32_t* /*report_no*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::AssignSolver(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                   const com::BSTR& /*sol_name*/, std::int16_t /*priority*/,
                                   const com::BSTR& /*func_area*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::AssignVerifier(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                     const com::BSTR& /*ver_name*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DeleteReport(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ListReports(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, com::Variant* /*List*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ModifyCost(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                 const com::BSTR& /*cost*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ModifyRecord(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                   com::Variant /*Recd*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ModifyReportStatus(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                         std::int16_t /*status*/, const com::BSTR& /*detail_desc*/,
                                         const com::BSTR& /*release*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ModifyVerifyStatus(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                         std::int16_t /*ver_status*/, const com::BSTR& /*detail_desc*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadReportDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                        com::BSTR* /*Rep_info*/, com::BSTR* /*Res_info*/,
                                        com::BSTR* /*Ver_info*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadTaskSetting(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, com::Variant* /*Task*/,
                                      std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetActivityPlan(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                      std::int32_t /*st_date*/, std::int32_t /*end_date*/,
                                      const com::BSTR& /*duration*/, std::int16_t /*duration_type*/,
                                      std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetReminder(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                  std::int32_t /*rem_date*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::TaskManagement(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, com::Variant /*Task*/,
                                     std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::UndelReport(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::AddSubmitInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                    const com::BSTR& /*detail_desc*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::WriteReportInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                      const com::BSTR& /*rep_tpt*/, const com::BSTR& /*res_tpt*/,
                                      const com::BSTR& /*ver_tpt*/, std::int32_t /*write_in*/,
                                      std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
