#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TDoc;

// The zip and e-mail commands of the File menu: 202 Save As Zip..., 225 Save All As Zip...,
// 300 Send by Email..., 305 Send by Email Zipped..., 320 Send All by Email..., 325 Send All
// by Email Zipped... The "All" commands take every open document.
inline constexpr int32_t cmSaveAsZip = 202;
inline constexpr int32_t cmSaveAllAsZip = 225;
inline constexpr int32_t cmSendByMail = 300;
inline constexpr int32_t cmSendZippedByMail = 305;
inline constexpr int32_t cmSendAllByMail = 320;
inline constexpr int32_t cmSendAllZippedByMail = 325;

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
