/*
 * Defines TDoc's object formatting and image processing as steps that do nothing.
 */
#include "model/Pictures.h"

#include "model/Doc.h"
#include "model/DocObject.h"

void TDoc::FormatObjects(const std::vector<TDocObjFormatParams>&, std::vector<TDocObject*>*) {}

void TDoc::ProcessImages(uint8_t) {}
