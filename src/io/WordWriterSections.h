#pragma once

// The DOC writer: see WordWriterSections.cpp.
