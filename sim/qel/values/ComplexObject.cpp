/*
 * Enters each compound value in the value list on construction and removes it on destruction.
 */
#include "values/ComplexObject.h"

#include "values/ListedValues.h"

ComplexObject::ComplexObject()
{
    ListValue(this, ListedKind::Compound);
}

ComplexObject::ComplexObject(const ComplexObject&)
{
    ListValue(this, ListedKind::Compound);
}

ComplexObject::~ComplexObject()
{
    UnlistValue(this);
}
