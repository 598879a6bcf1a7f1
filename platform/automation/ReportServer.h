#pragma once
// Creating the report server's application object: the stand-in for creating
// the COM class by its class identifier.

#include <functional>
#include <string_view>

#include "platform/automation/ReportInterfaces.h"

// Class identifier of the report server's application.
inline constexpr std::u16string_view CLSID_Application = u"{0BC59388-6740-4D7E-B7D9-B5F20EEABDCD}";

// Creates the object of the class named by clsid (braces, any letter case).
// REGDB_E_CLASSNOTREG for any other class.
HRESULT CoCreateInstance(std::u16string_view clsid, IApplicationPtr* application);

// A new application object of the report-document server (what
// CoCreateInstance gives for CLSID_Application unless a factory is set).
HRESULT CreateReportDocumentServer(IApplicationPtr* application);

// Lets a test stand a server of its own (wrapping, failing) behind
// CoCreateInstance; an empty function puts the report-document server back.
// Gives the factory that was in place.
using ApplicationFactory = std::function<HRESULT(IApplicationPtr*)>;
ApplicationFactory SetApplicationFactory(ApplicationFactory factory);
