// The directives that steer loading: :INCLUDE, :INSERT, :PRINT, :SEARCH,
// :STATIC, :PROGRESS, :IFDEF and :IFNDEF.

#include <string>

#include "compiler/CompileTarget.h"
#include "compiler/Directives.h"
#include "compiler/LoadInfo.h"
#include "compiler/LoaderServices.h"
#include "io/PathAccess.h"
#include "io/PathFilter.h"
#include "values/TextUtils.h"

StructElement BaseDirective::MakeSE(std::string&, std::string&)
{
    return StructElement();
}

long BaseDirective::enter_long(IOPath* source)
{
    long value = 0;
    // A number that can't be scanned counts as 0, so StaticDir then turns the default off.
    if (source && source->Scan(&value) != 0)
        value = 0;
    return value;
}

short IncludeDir::Process(LoadInfo* loader)
{
    std::string name;
    loader->thisSource()->ScanString(name);
    // The result has the opposite sense to the loader's: true there becomes 0 here, and a failure
    // becomes 1.
    return loader->Include_file(name.c_str()) ? 0 : 1;
}

short InsertDir::Process(LoadInfo* loader)
{
    std::string name;
    loader->thisSource()->ScanString(name);
    return loader->Insert_file(name.c_str()) ? 0 : 1;
}

short PrintDir::Process(LoadInfo* loader)
{
    // With nothing left to print, the directive succeeds without asking Enter_delimitered for a
    // text.
    if (loader->thisSource()->FirstNonSpace() < 0)
        return 0;
    std::string text;
    if (!loader->Enter_delimitered(acVerbatim, text))
        return 1;
    TrimQuotes(text, '"', '"');
    const std::string shown = CondenseEscapes(text);
    const std::function<IOPath*()>& display = LoaderOf(loader->Target()).display;
    // The text has been read by now, so an empty display function or a null path drops the output
    // and the directive still succeeds.
    if (IOPath* path = display ? display() : nullptr)
        for (char c : shown)
            PathAddChar(static_cast<unsigned char>(c), path);
    return 0;
}

short SearchDir::Process(LoadInfo* loader)
{
    std::string folder;
    if (loader->thisSource()->ScanString(folder) >= 0)
        loader->AddSearchFolder(folder);
    return 0;
}

short StaticDir::Process(LoadInfo* loader)
{
    loader->SetStaticDefault(enter_long(loader->thisSource()) != 0);
    return 0;
}

short ProgressDir::Process(LoadInfo* loader)
{
    const long value = enter_long(loader->thisSource());
    loader->Target()->SetProgress(value);
    // The target receives the whole number, the loader only its low byte: 300 gives 300 & 0xFF =
    // 44.
    loader->SetProgressChar(static_cast<int16_t>(value & 0xFF));
    return 0;
}

short IfDir::Process(LoadInfo* loader)
{
    std::string& token = loader->CurrentName();
    loader->thisSource()->ScanString(token);
    const bool defined = loader->IsPublicallyDefined(token.c_str());
    // Loading simply goes on when the name is defined and ifndef is false, or undefined and ifndef
    // is true. Otherwise the text through :ENDIF is skipped.
    if (defined != ifndef)
        return 0;
    if (loader->thisSource()->ReadThru(":ENDIF") == 1)
        return 0;
    loader->ReportError("Missing :ENDIF", nullptr);
    return 1;
}
