#pragma once
// The Windows run-time's sharing modes for opening files, under their Windows header name (see
// <win32/Files.h>, which also declares the file calls that take them).
#include <win32/Files.h>
