#pragma once

// Makes the settings read and write the document dispatcher's recent-file lists and open
// documents, and apply the colour scheme once it is read.
void InstallDispatcherSettings();
