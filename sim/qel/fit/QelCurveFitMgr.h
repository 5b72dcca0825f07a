#pragma once

#include <memory>
#include <vector>

class QelApp;
class QelPolyFct;

// The CF keywords of one program. Each pops its curve fit first (the
// pointer chain followed); a missing or freed fit is the fatal run-time
// error 24 "CurveFitter required". A failed fit is no error: CFFIT and
// CFVALID answer 0 and CFERR gives the fit's message.
//
// The fits CFNEW makes belong to the program: the manager keeps them and
// deletes what CFFREE left when the program ends.
class QelCurveFitMgr {
public:
    explicit QelCurveFitMgr(QelApp& program);
    ~QelCurveFitMgr();
    QelCurveFitMgr(const QelCurveFitMgr&) = delete;
    QelCurveFitMgr& operator=(const QelCurveFitMgr&) = delete;

    // ( item flag power -- cf ): the item below the flag is dropped.
    void CFNEW();
    // ( cf -- ): deletes a fit CFNEW made; any other fit stays.
    void CFFREE();
    // ( flag power cf -- )
    void CFDEF();
    // ( xs ys [[flag] power] cf -- ok )
    void CFFIT();
    // ( cf -- ok )
    void CFVALID();
    // ( [dest] cf -- ): the last error, empty while the statistics are valid.
    void CFERR();
    // ( x cf -- y )
    void CFVAL();
    // ( start y cf -- x )
    void CFINV();
    // ( sel cf -- v ): 1 R2, 2 MSE, 3 SES, 4 SEI, 5 SSR, else 0.
    void CFSTATS();
    // ( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )
    void CFCOEFFS();

    // Deletes a fit this manager keeps; false when it keeps no such fit.
    bool Free(QelPolyFct* fit);
    // Pops the curve fit on top; fatal error 24 otherwise.
    QelPolyFct* _PopCFFatal();

private:
    QelApp& program_;
    std::vector<std::unique_ptr<QelPolyFct>> made_;
};

// POLY ( coeffs x -- y ) and REGRESS ( order xs ys out [flag] -- det ): the
// curve words on plain numeric arrays.
void exec_poly(QelApp& program);
void exec_regress(QelApp& program);
