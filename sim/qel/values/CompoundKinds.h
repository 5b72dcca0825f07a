#pragma once

struct ValueKind;

// Fills the rows of the per-type table for the arrays (9 to 14), STRUCT
// values (28), STRUCT arrays (29) and STRUCT definitions (31). The table has
// one row for each type code 0 to 31.
void FillArrayAndStructKinds(ValueKind* table);
