#include <hostsdk/DropTypes.h>

IDataObject* DropType::current_dataobject = nullptr;
bool DropType::loaded = false;
MSTR FileDropType::drag_setting;
MaxSDK::Array<MSTR> FileDropType::current_package;
