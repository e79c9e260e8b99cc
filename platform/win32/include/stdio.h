// The C library's stdio.h with the Windows run-time's calls on Windows paths added (_fsopen, _wfsopen,
// _wfopen, _fseeki64, _ftelli64; see <win32/Files.h>), so that system code reaches them by their Windows
// header name. No guard of its own: the C library's header guards itself.
#include_next <stdio.h>
#ifdef __cplusplus
#include <win32/Files.h>
#endif
