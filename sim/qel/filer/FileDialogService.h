#pragma once

// Makes the file dialog (StdFileDialog) the one the I/O keywords ask the
// user through (OPEN_FILE_ASK). The OS calls it at start-up.
void InstallFileDialog();
