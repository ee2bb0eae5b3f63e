#pragma once

#include "foundation/CommandNumbers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TDoc;

bool IsZipMailCommand(int32_t commandId);
// Runs one of the commands above on the document (the command's target).
void ExecuteZipMailCommand(int32_t commandId, TDoc& doc);

// The documents a command takes: the document, or for the "All" commands every open one
// (the Duvave Zidu, which has no file name of its own, left out).
std::vector<TDoc*> ZipMailDocuments(int32_t commandId, TDoc& doc);
// The name an archive of the documents is given: the one document's file name with the
// extension ".zip", else the count filled into pattern ("%d_Documents.zip" for the save
// dialog, "%d_docs.zip" for the mail).
std::string ZipArchiveName(const std::vector<TDoc*>& docs, const std::string& pattern);
