#pragma once

// The payables data module as the incoming NF-e's and the stock entry's financial windows use
// it: the company's payables parameters, the look-up lists of cost centres, analytic result
// accounts and standard histories, and one title with its instalments. Every dataset reads the
// application context's company only. The program keeps one (CriaDmPagar); the payables windows
// will grow it.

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

    // A payable title (CP_TITULOS) and its instalments (CP_PARCELAS, by instalment), opened by
    // company, supplier, title number and kind.
    db::Dataset TB_TITULOS;
    db::Dataset TB_PARCELAS;
    void AbreTitulo(int empresa, int fornecedor, int titulo, const QString &tipo);
    void AbreParcelas(int empresa, int fornecedor, int titulo, const QString &tipo);

    // The parameter of that name of the company's row ("" when there is none).
    QString Parametro(const QString &coluna);
};

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner);
// The program's module; nullptr before the program made it (tests).
Tdm_pagar *dm_pagar();

} // namespace tarvo::payables
