#pragma once

// The DOC writer: see WordWriterDocument.cpp.
