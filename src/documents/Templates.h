#pragma once

#include "model/DocumentHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Document templates: ordinary document files in the templates folder, named by their
// path relative to it ("Letters/Invoice.rtf"). The program carries the built-in ones and
// writes them there when they are missing, so that the user can change them. The folder
// (GetTemplatesFolder) and the template document (TTemplateDoc) are declared with the
// document host, since the engine asks for them too.

inline constexpr std::string_view NormalTemplateName = "Normal.rtf";
inline constexpr std::string_view PlainTemplateName = "Plain.rtf";
// The template of the Duvave Zidu; its content is that of Normal.
inline constexpr std::string_view DuvaveZiduTemplateName = "Duvave Zidu.rtf";

// Creates the templates folder (its last level) when missing; whether it is a folder the
// program can read and write.
bool EnsureTemplatesFolder();
// Writes each built-in template that is not in the templates folder from its resource.
// The user's own files of those names are left as they are. Nothing is written when the
// folder cannot be made, nor when the command line asks not to save settings ("dss").
void InstallBuiltinTemplates();

// Whether the path is one of the built-in templates in the templates folder. File names
// on this system are case-sensitive, so the names compare exactly.
bool IsBuiltinTemplatePath(const std::string& path);
// The full paths of the template files: those of the templates folder and its subfolders
// with a template extension (rtf, doc, docx, cod, wri, txt, in this order; for each,
// subfolders before the folder's own files), then Normal and Plain when not yet listed.
std::vector<std::string> ListTemplateFiles();
// ListTemplateFiles followed by the file name of each open document not yet listed, in
// the order they were opened. The Duvave Zidu's document names no file and is left out.
std::vector<std::string> ListTemplatesAndDocs();

// Loads the built-in content of the path's file name into the document and gives the
// document that path as its name. A name that is not built in gets the Normal content,
// so that a missing template still yields a document that saves under its own name.
bool LoadBuiltinTemplate(const std::string& path, TDoc& doc);

// The template document of a name relative to the templates folder (empty: Normal), or
// of an open document's full name. An open document of that name is used as it is;
// otherwise the file is read into a hidden document. A missing or unreadable template
// is replaced by the built-in Normal content under the requested name (a missing one
// that is not built in is reported first), so that saving the replacement creates the
// requested template and never overwrites the user's Normal.
TTemplateDoc OpenTemplate(const std::string& name);

// Fills a freshly created document with the main text, styles and page settings of a
// template (TemplateForFormat(format) unless the name is given with byTemplate), and
// gives it its format code and a new document's name. False when the template could not
// be copied; the document is then to be discarded.
bool LoadFromTemplate(TDoc& doc, const std::string& templateName, int32_t format, bool byTemplate);

// Lets a formatting dialog make its settings the default of new documents. Asks whether
// the change should reach the template of the default document format; on Yes applies
// it to that template and saves a template read from its file (an open template
// document is changed and left to the user to save). True when the change was applied.
bool ChangeTemplate(const std::string& prompt, const std::function<void(TDoc&)>& apply);
