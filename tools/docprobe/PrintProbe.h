#pragma once

// docprobe print: prints a document to a PDF file with the print engine.

class TDoc;

// The arguments after FILE OUT.pdf: the job's choices. Returns 0 when the job printed,
// 1 when it failed, 2 for a wrong command line.
int RunPrintProbe(TDoc& doc, const char* output, int argc, char** argv);
