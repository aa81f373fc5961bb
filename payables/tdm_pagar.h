#pragma once

// The payables data module as the incoming NF-e's financial window uses it: the company's
// payables parameters and the look-up lists of cost centres, analytic result accounts and
// standard histories. Every dataset reads the application context's company only. The program
// keeps one (CriaDmPagar); the payables windows will grow it.

#include "framework/db/dataset.h"

#include <QString>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class Tdm_pagar {
    db::Database *db_;

public:
    explicit Tdm_pagar(db::Database &connection);
    ~Tdm_pagar();
    Tdm_pagar(const Tdm_pagar &) = delete;
    Tdm_pagar &operator=(const Tdm_pagar &) = delete;

    db::Database &Connection() const { return *db_; }

    // CP_PARAMETROS of the company: HAB_VALIDA_TOTAL_FINANCXNF, OBG_CENTRO_CUSTO,
    // OBRIGA_CONTA_RESULTADO.
    db::Dataset adodtsCP_Parametros;
    // CP_CUSTOS: COD_CUSTOS, DESCRICAO, by code.
    db::Dataset adodtsCentroCusto;
    // TS_CONTARESULTADO with FLAG_SINTANALIT 'A': COD_REDUZIDO, COD_CONTA, DESCRICAO, by
    // COD_CONTA.
    db::Dataset adodtsPlanoContasAnalit;
    // TS_HISTORICOPADRAO: COD_HIST, DESCRICAO, by code.
    db::Dataset adodtsHistPadrao;

    // Reopens the four on the current company.
    void AbreListas();

    // The parameter of that name of the company's row ("" when there is none).
    QString Parametro(const QString &coluna);
};

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner);
// The program's module; nullptr before the program made it (tests).
Tdm_pagar *dm_pagar();

} // namespace tarvo::payables
