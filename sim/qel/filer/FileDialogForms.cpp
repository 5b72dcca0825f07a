#include "filer/FileDialogForms.h"

ReadFileDialog::ReadFileDialog() : StdFileDialog(1, "e", "e") {}

WriteFileDialog::WriteFileDialog(bool appendOrReplace) : StdFileDialog(appendOrReplace ? 2 : 6, "e", "e") {}
