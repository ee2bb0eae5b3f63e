#pragma once

// The DOC writer: see WordWriterText.cpp.
