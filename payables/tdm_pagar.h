#pragma once

// The payables data module: the payables parameters (the database's one row), the look-up
// lists of cost centres, analytic result accounts and standard histories of the current
// company, one title with its instalments, and the three work tables of a settlement held in
// memory with their posting and TIPOLIQ rules. The program keeps one (CriaDmPagar); every
// payables window and the windows of other areas that book payables use it.

#include "framework/db/dataset.h"

#include <QString>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class Tdm_pagar {
    db::Database *db_;
    void criaTabelasBaixa();
    void criaListasFiltro();

public:
    explicit Tdm_pagar(db::Database &connection);
    ~Tdm_pagar();
    Tdm_pagar(const Tdm_pagar &) = delete;
    Tdm_pagar &operator=(const Tdm_pagar &) = delete;

    db::Database &Connection() const { return *db_; }

    // The one CP_PARAMETROS row: HAB_VALIDA_TOTAL_FINANCXNF, OBG_CENTRO_CUSTO,
    // OBRIGA_CONTA_RESULTADO, OBR_PREE_NUM_DOC, OBRIG_VINC_CXBC and the interest and discount
    // result accounts with their title types.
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

    // The report filters' lookup lists of the current company: suppliers (COD_FORN,
    // COD_FORN_STRING, PESSOA, RAZAO_SOCIAL, FANTASIA, CNPJ; by trade name for display type 0,
    // by company name for 1), expense accounts, cost centres and analytic result accounts
    // (COD_REDUZIDO_STRING), each by description. Their aux twins stay empty until a caller
    // gives them a text of its own.
    db::Dataset adodtslckFornecedores;
    db::Dataset adodtslckDespesas;
    db::Dataset adodtslckCentroCusto;
    db::Dataset adodtslckContaResultado;
    db::Dataset adodtslckauxFornecedores;
    db::Dataset adodtslckauxDespesas;
    db::Dataset adodtslckauxCentroCusto;
    db::Dataset adodtslckauxContaResultado;
    void AbreListasFiltro();

    // A payable title (CP_TITULOS) and its instalments (CP_PARCELAS, by instalment), opened by
    // company, supplier, title number and kind, edited in memory. A paid instalment row is not
    // deleted: "Título já liquidado, exclusão não permitida !" and the row stays. The title's
    // calculated NOME_CLI_RATEIO is the apportionment customer's name of the current company
    // (company name for display type 1, trade name otherwise), read only for a code above 0.
    db::Dataset TB_TITULOS;
    db::Dataset TB_PARCELAS;
    void AbreTitulo(int empresa, int fornecedor, int titulo, const QString &tipo);
    void AbreParcelas(int empresa, int fornecedor, int titulo, const QString &tipo);

    // The user's display type (TIPO_EXIBICAO) the names follow.
    int TipoExibicao = 0;

    // The parameter of that name ("" when there is none).
    QString Parametro(const QString &coluna);

    // The settlement work table: one row per instalment being paid (Seq, Cod_Emp, Cod_Fil,
    // Titulo, Tipo, Lote, Parcela, Desconto, DataVenc, Juros, DataPagto, ValorDocto, ValorPago,
    // Cod_Forn, Cod_FPG, FornDesp, Descricao, Nome_Fantasia, Razao_Social, TIPOLIQ, VR_SALDO,
    // DT_VENCTO_TRANSP), amounts as decimals of four places. Every post sets ValorPago: for
    // "LIQ.TOT" document + interest − discount as it stands (no remainder date), for a partial
    // kind that less the remainder, to the cent.
    db::Dataset cds_TabTemp;
    // The payment lines of a settlement: Descricao, Cod_Fpg, Lote, Valor_Pago, Dt_Pagto,
    // Dt_Movto, Usuario, CMC7, Cheque_Id.
    db::Dataset cds_Exibir_Rec_Parc;
    // A creditor's open instalments picked for settlement: Cod_Emp, Cod_Fil, Titulo, Tipo,
    // Parcela, DataVenc, ValorDocto, SimNao, Cod_Forne, Obs.
    db::Dataset cdsTitAbeDesp;
    // Empties the three (they stay open).
    void EsvaziaTabelasBaixa();

    // Whether the settlement window is open: only then does a TIPOLIQ change carry its rule.
    bool janelaBaixaAberta = false;
    // Sets TIPOLIQ of the cds_TabTemp row being edited or inserted. With the settlement window
    // open, a partial kind takes the instalment's due date as the remainder's, clears interest
    // and discount and makes the remainder document − paid (paid then to the cent); "LIQ.TOT"
    // empties the remainder and its date.
    void DefineTipoLiq(const QString &tipoLiq);
};

// The text of a title's SITUACAO: "ABERTO" for "A", "LIQUIDADO" for "F", else "INDEFINIDO".
QString DescricaoSituacaoTitulo(const QString &situacao);

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner);
// The program's module; nullptr before the program made it (tests).
Tdm_pagar *dm_pagar();

} // namespace tarvo::payables
