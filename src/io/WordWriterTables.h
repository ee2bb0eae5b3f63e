#pragma once

// The DOC writer: see WordWriterTables.cpp.
