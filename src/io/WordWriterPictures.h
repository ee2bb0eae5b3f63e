#pragma once

// The DOC writer: see WordWriterPictures.cpp.
