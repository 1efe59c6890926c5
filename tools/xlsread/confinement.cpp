#include "tools/xlsread/confinement.h"

#include "platform/workbook/address_sanitizer.h"

#include <seccomp.h>

#include <QHashFunctions>

#include <iconv.h>
#include <sys/mman.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace dravik::xlsread {

void Confinement::prepare()
{
    // Every code page the library converts from. The converters stay open, so the library's own
    // openings find their modules loaded.
    for (const char* codePage : { "ASCII", "UTF-16LE", "CP437", "CP720", "CP737", "CP775", "CP850", "CP852", "CP855",
             "CP857", "CP858", "CP860", "CP861", "CP862", "CP863", "CP864", "CP865", "CP866", "CP869", "CP874", "CP932",
             "CP936", "CP949", "CP950", "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257",
             "CP1258", "CP1361", "MACINTOSH" })
        static_cast<void>(::iconv_open("UTF-8", codePage));
    // Dates are handed on as the file gives them, so the reader keeps no zone of its own; with TZ
    // fixed the C library reads no zone file again at each local time.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The hashes of the .xlsx reader take their seed from the system's random source on first use.
    static_cast<void>(QHashSeed::globalSeed());
}

bool Confinement::enter()
{
    scmp_filter_ctx filter = ::seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter)
        return false;
    const auto allow = [filter](int call, unsigned count = 0, const scmp_arg_cmp* args = nullptr) {
        return ::seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, count, args) == 0;
    };
    const scmp_arg_cmp toOutput = SCMP_A0(SCMP_CMP_EQ, 1);
    // Memory is never made executable.
    const scmp_arg_cmp notExecutable = SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    bool ok = true;
    // The file: read through the stream the library was handed, and closed by it. The C library's
    // fstat() asks through newfstatat with an empty path, and a filter can't tell an empty path
    // from any other (it sees only the pointer): newfstatat and statx stay forbidden, so the
    // reader learns nothing of any file by its name. The streams have buffers of their own, so
    // the C library has no need to ask (xlsread.cpp, held_file.cpp).
    for (int call : { SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(lseek), SCMP_SYS(fstat), SCMP_SYS(close) })
        ok = ok && allow(call);
    ok = ok && allow(SCMP_SYS(write), 1, &toOutput);
    ok = ok && allow(SCMP_SYS(mmap), 1, &notExecutable) && allow(SCMP_SYS(mprotect), 1, &notExecutable);
    for (int call : { SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(brk), SCMP_SYS(madvise) })
        ok = ok && allow(call);
    // The C and C++ libraries wake waiters of their one-time initialisations on the way out.
    for (int call : { SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn), SCMP_SYS(futex) })
        ok = ok && allow(call);
    // The address sanitizer asks for the signal stack's bounds each time an exception is thrown;
    // only the sanitizer's own builds allow it.
    if (kAddressSanitizer)
        ok = ok && allow(SCMP_SYS(sigaltstack));
    // Loading sets no-new-privileges first, so the filter needs no rights of its own.
    ok = ok && ::seccomp_load(filter) == 0;
    ::seccomp_release(filter);
    return ok;
}

} // namespace dravik::xlsread
