#pragma once

#include "layout/PageSetupPreview.h"
#include "model/PageNumbersDialog.h"
#include "model/Section.h"

#include <cstdint>
#include <vector>

class TDoc;

// The rules of the "Insert Page Numbers" dialog, without its widgets.

// The options with every byte inside the choices the dialog offers (an unknown position
// counts as the footers, an unknown alignment as right, the first-page byte as 0 or 1).
TPageNumbersOptions CheckedPageNumbersOptions(TPageNumbersOptions options);

// Inside and outside only show on a pair of facing pages.
bool PageNumbersPreviewShowsTwoPages(const TPageNumbersOptions& options);

// The page the preview draws: the section's page, as a mirrored pair exactly when the
// alignment needs two pages.
TPageParams PageNumbersPreviewParams(TPageParams params, const TPageNumbersOptions& options);
TPageNumberChoice PageNumbersPreviewChoice(const TPageNumbersOptions& options);

// The preview's pixels (width x height, rows top down) for the page of the section.
std::vector<uint32_t> PageNumbersPreviewPixels(const TPageParams& params,
                                               const TPageNumbersOptions& options, int32_t width,
                                               int32_t height, int32_t background);

// The page numbering of every section, to tell whether "Format..." changed it.
std::vector<TPageNumbering> SectionNumberings(TDoc& doc);
