// The C library's sys/stat.h with the Windows run-time's file status added (struct _stat64i32,
// _stat64i32, _wstat64i32, _S_IFDIR and the like; see <win32/Files.h>), so that system code reaches it by
// its Windows header name. No guard of its own: the C library's header guards itself.
#include_next <sys/stat.h>
#ifdef __cplusplus
#include <win32/Files.h>
#endif
