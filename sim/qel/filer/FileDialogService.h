#pragma once

// Makes the file dialog (StdFileDialog) the one the I/O keywords ask the
// user through (OPEN_FILE_ASK), and the one the editors ask for their block
// files and "Store as" through. The OS calls it at start-up.
void InstallFileDialog();
