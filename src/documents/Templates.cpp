#include "documents/Templates.h"

#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "foundation/CommandLine.h"
#include "foundation/Folders.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view TemplateResourceType = "DOCTEMPLATE";

struct TBuiltinTemplate
{
    std::string_view FileName;
    std::string_view Resource;
};

constexpr std::array<TBuiltinTemplate, 3> BuiltinTemplates = { {
    { NormalTemplateName, "NORMAL" },
    { PlainTemplateName, "PLAIN" },
    { DuvaveZiduTemplateName, "NORMAL" },
} };

// The template extensions: those of the formats except ODT, in the order the list of
// templates takes them.
constexpr std::array<std::string_view, 6> TemplateMasks = {
    "*.rtf", "*.doc", "*.docx", "*.cod", "*.wri", "*.txt",
};

bool LeavesTemplatesFolder(const std::string& name)
{
    const std::filesystem::path path(name);
    if (path.is_absolute())
        return true;
    return std::any_of(path.begin(), path.end(),
                       [](const auto& component) { return component == ".."; });
}

// The resource of the built-in template of a file name; Normal's for any other name.
std::string_view ResourceOfTemplate(std::string_view fileName)
{
    for (const TBuiltinTemplate& builtin : BuiltinTemplates) {
        if (builtin.FileName == fileName)
            return builtin.Resource;
    }
    return BuiltinTemplates[0].Resource;
}

} // namespace

bool EnsureTemplatesFolder()
{
    const std::string folder = GetTemplatesFolder();
    if (folder.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    const auto status = std::filesystem::status(folder, error);
    if (error || status.type() != std::filesystem::file_type::directory)
        return false;
    return ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

void InstallBuiltinTemplates()
{
    if (HasCommandLineOption(clDontSaveSettings) || !EnsureTemplatesFolder())
        return;
    const std::string folder = GetTemplatesFolder();
    for (const TBuiltinTemplate& builtin : BuiltinTemplates) {
        const std::string path = folder + std::string(builtin.FileName);
        std::error_code error;
        // A broken link or any other entry of that name is the user's: leave it.
        if (std::filesystem::symlink_status(path, error).type() !=
            std::filesystem::file_type::not_found)
            continue;
        SaveResourceToFile(builtin.Resource, TemplateResourceType, path);
    }
}

bool IsBuiltinTemplatePath(const std::string& path)
{
    const std::string folder = GetTemplatesFolder();
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder))
        return false;
    const std::string_view name = std::string_view(path).substr(folder.size());
    for (const TBuiltinTemplate& builtin : BuiltinTemplates) {
        if (builtin.FileName == name)
            return true;
    }
    return false;
}

std::vector<std::string> ListTemplateFiles()
{
    std::vector<std::string> list;
    const std::string folder = GetTemplatesFolder();
    if (folder.empty())
        return list;
    for (std::string_view mask : TemplateMasks)
        ListFilesRecursive(folder, mask, list);
    for (std::string_view name : { NormalTemplateName, PlainTemplateName }) {
        const std::string path = folder + std::string(name);
        if (std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
    }
    return list;
}

std::vector<std::string> ListTemplatesAndDocs()
{
    std::vector<std::string> list = ListTemplateFiles();
    for (const TDocPtr& doc : GetDocDispatcher().Documents) {
        const std::string& name = doc->FileName;
        if (name.c_str()[0] == '\0' || std::find(list.begin(), list.end(), name) != list.end())
            continue;
        list.push_back(name);
    }
    return list;
}

bool LoadBuiltinTemplate(const std::string& path, TDoc& doc)
{
    const auto data =
        LoadResourceData(ResourceOfTemplate(ExtractFileName(path)), TemplateResourceType);
    if (!data)
        return false;
    const bool opened = OpenDocumentFromMemory(doc, *data).has_value();
    doc.FileName = path;
    return opened;
}

TTemplateDoc OpenTemplate(const std::string& name)
{
    const std::string templateName = name.empty() ? std::string(NormalTemplateName) : name;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    TTemplateDoc result;
    result.Doc = dispatcher.FindDoc(templateName);
    if (result.Doc)
        return result;
    const std::string folder = GetTemplatesFolder();
    // The name comes from the settings: one that would lead out of the templates folder
    // keeps only its file name, so that saving a changed template never writes elsewhere.
    const std::string path =
        folder +
        (LeavesTemplatesFolder(templateName) ? ExtractFileName(templateName) : templateName);
    result.Doc = dispatcher.FindDoc(path);
    if (result.Doc)
        return result;

    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        result.Owned = ReadHiddenDocument(path);
    } else if (!IsBuiltinTemplatePath(path)) {
        ShowError(FormatMessageText("Cannot open file \"%s\".", { path }));
    }
    if (!result.Owned) {
        // The replacement keeps the requested name: a change saved into it then creates
        // that template instead of overwriting the user's Normal.
        result.Owned = std::make_unique<TDoc>(TDocVisibility::Hidden);
        if (!LoadBuiltinTemplate(path, *result.Owned))
            result.Owned.reset();
    }
    result.Doc = result.Owned.get();
    return result;
}

bool LoadFromTemplate(TDoc& doc, const std::string& templateName, int32_t format, bool byTemplate)
{
    const std::string name = byTemplate ? templateName : TemplateForFormat(format);
    const TTemplateDoc source = OpenTemplate(name);
    if (!source.Doc)
        return false;
    TMemory memory;
    if (!SaveRangeToMemory(*source.Doc, source.Doc->GetMainTextRange(), fmtRtf, sfCopy, memory))
        return false;
    if (!OpenDocumentFromMemory(doc, { memory.Data(), static_cast<size_t>(memory.Size()) }))
        return false;

    int32_t code = format;
    if (byTemplate) {
        code = IsSavableFormat(source.Doc->FormatCode)
                   ? source.Doc->FormatCode
                   : GetOptions().General.DefDocTemplates.DefaultFormat;
    }
    // A new document is never of a format it could not be saved in.
    doc.FormatCode = static_cast<uint8_t>(SavableFormatOrRtf(code));
    // The name's extension follows the format, so that a document made from a template
    // that was replaced by the built-in content is not saved as RTF under a ".docx" name.
    doc.FileName = doc.DefaultName();
    return true;
}

bool ChangeTemplate(const std::string& prompt, const std::function<void(TDoc&)>& apply)
{
    const std::string name = TemplateForFormat(GetOptions().General.DefDocTemplates.DefaultFormat);
    const std::string question = FormatMessageText(
        "%s\r\rThis change will affect all new documents created from the \"%s\" template.",
        { prompt, ExtractFileName(name) });
    if (MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return false;
    const TTemplateDoc target = OpenTemplate(name);
    if (!target.Doc)
        return false;
    apply(*target.Doc);
    if (target.IsOpenDocument())
        return true;
    // A template in a subfolder that does not exist yet (the built-in content standing in
    // for a missing one) gets its folder.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target.Doc->FileName).parent_path(),
                                        error);
    TDocSavingOptions saving;
    saving.Range = target.Doc->GetMainTextRange();
    saving.Format =
        IsSavableFormat(target.Doc->FormatCode) ? int32_t(target.Doc->FormatCode) : int32_t(fmtRtf);
    return target.Doc->SaveToFile(saving);
}
