/*
 * Both constructors only choose the mode and conversions handed to StdFileDialog.
 */
#include "filer/FileDialogForms.h"

ReadFileDialog::ReadFileDialog(OSServices* os) : StdFileDialog(os, 1, "e", "e") {}

WriteFileDialog::WriteFileDialog(OSServices* os, bool appendOrReplace)
    : StdFileDialog(os, appendOrReplace ? 2 : 6, "e", "e")
{
}
