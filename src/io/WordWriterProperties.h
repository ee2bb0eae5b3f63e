#pragma once

// The DOC writer: see WordWriterProperties.cpp.
