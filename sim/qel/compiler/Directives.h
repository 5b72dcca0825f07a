#pragma once

#include <string>

#include "values/QelType.h"
#include "values/UserStructDef.h"

class IOPath;
class LoadInfo;

// One directive word of the source format. Process reads the directive's
// arguments from the loader's source and acts: 0 goes on, anything else
// stops loading (after the error was reported). The base itself is the
// directive that does nothing (ENDIF and the ignored words).
class BaseDirective {
public:
    BaseDirective() = default;
    virtual ~BaseDirective() = default;
    BaseDirective(const BaseDirective&) = delete;
    BaseDirective& operator=(const BaseDirective&) = delete;

    virtual short Process(LoadInfo*) { return 0; }
    // True for directives that declare language values.
    virtual bool QelObject() const { return false; }
    // The type the directive declares.
    virtual QelType Type() const { return qtEmpty; }
    // One member of a STRUCT definition from its name (an element count in
    // brackets may be attached) and its initial text.
    virtual StructElement MakeSE(std::string& name, std::string& initial);

    // One integer read from the source with the path's default scan; 0 when
    // no number follows.
    long enter_long(IOPath* source);
};

// --- loading directives ---------------------------------------------------

class IncludeDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

class InsertDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

class PrintDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

class SearchDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

class ProgressDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

class StaticDir : public BaseDirective {
public:
    short Process(LoadInfo* loader) override;
};

// :IFNDEF (ifndef true) and :IFDEF (ifndef false).
class IfDir : public BaseDirective {
public:
    explicit IfDir(bool skipWhenDefined) : ifndef(skipWhenDefined) {}
    short Process(LoadInfo* loader) override;

private:
    bool ifndef;
};

// --- declaration directives ------------------------------------------------

class QelObjDir : public BaseDirective {
public:
    explicit QelObjDir(QelType declared) : type(declared) {}
    bool QelObject() const override { return true; }
    QelType Type() const override { return type; }
    StructElement MakeSE(std::string& name, std::string& initial) override;

protected:
    QelType type;
};

class FctDir : public QelObjDir {
public:
    FctDir() : QelObjDir(qtFct) {}
    short Process(LoadInfo* loader) override;
};

// INT, LONG, FLOAT, DOUBLE.
class NumericDir : public QelObjDir {
public:
    explicit NumericDir(QelType declared) : QelObjDir(declared) {}
    short Process(LoadInfo* loader) override;
};

class CharDir : public QelObjDir {
public:
    CharDir() : QelObjDir(qtChar) {}
    short Process(LoadInfo* loader) override;
};

class PtrDir : public QelObjDir {
public:
    PtrDir() : QelObjDir(qtPtr) {}
    short Process(LoadInfo* loader) override;
};

// NAMELIST, RTGMGR, STTR, XML, XLB: objects bound to the program, with an
// optional braced initial text.
class NameInitValDir : public QelObjDir {
public:
    NameInitValDir(QelType declared, bool initialOptional)
        : QelObjDir(declared), optional(initialOptional) {}
    short Process(LoadInfo* loader) override;

private:
    bool optional;
};

// POLYFCT.
class CrvFitDir : public QelObjDir {
public:
    CrvFitDir() : QelObjDir(qtCurveFit) {}
    short Process(LoadInfo* loader) override;
};

// STRUCT: defines STRUCT types.
class StructDefDir : public QelObjDir {
public:
    StructDefDir() : QelObjDir(qtStructDef) {}
    short Process(LoadInfo* loader) override;
};

// The name of a STRUCT type: declares STRUCT values and STRUCT arrays of the
// definition that the directive lookup found last.
class StructDir : public QelObjDir {
public:
    StructDir() : QelObjDir(qtUserStruct) {}
    short Process(LoadInfo* loader) override;
    StructElement MakeSE(std::string& name, std::string& initial) override;

    UserStructDef* definition = nullptr;
};
