#pragma once

#include <cstdint>
#include <span>

// The List Gallery: an RTF document whose list table holds the list formats the list
// dialog offers. GetGalleryListFormat (model/AutoList.h) reads lists from it.
std::span<const uint8_t> GetListGalleryResource();
