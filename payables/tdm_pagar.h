#pragma once

// The payables data module: the payables parameters (the database's one row), the look-up
// lists of cost centres, analytic result accounts and standard histories of the current
// company, one title with its instalments, and the three work tables of a settlement held in
// memory with their posting and TIPOLIQ rules. The program keeps one (CriaDmPagar); every
// payables window and the windows of other areas that book payables use it.

#include "framework/db/dataset.h"

#include <QDate>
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
    void criaCadastros();
    void criaConsultas();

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

    // ===== Registers and consultations (tdm_pagar_cadastros.cpp) =====

    // The current company's cost centres (COD_CUSTOS, COD_EMPR, DESCRICAO required, up to 250)
    // and expense groups (COD_EMP, COD_GRUPO, NOME required, up to 40), for their register
    // windows. Each post and delete writes the table at once, the row selected by the current
    // company and the code the row was read with; a refused or failing statement leaves the
    // row unposted and the table as it was.
    db::Dataset TB_CUSTOS{db_, db::Dataset::Kind::Client};
    db::Dataset tbGrupoDespesa{db_, db::Dataset::Kind::Client};
    // The current company's expense accounts by description: COD_EMP, COD_CONTA, DESCRICAO,
    // COD_GRUPO, COD_INTCTB, CONTA_RESULTADO_RED, COD_HIST_PADRAO.
    db::Dataset tb_cdesp{db_};
    // The chart of result accounts of the current company, every column, by reduced code.
    db::Dataset adodtsPlanoContas{db_};
    // For the expense registers: the groups by code; the accounts by code with their group's
    // name DESC_GRUPO (a left join: an account without a group keeps an empty name).
    db::Dataset adodtsGruposDespesas{db_};
    db::Dataset adodtsContasDespesas{db_};
    // The current company's titles, supplier and expense ones together, by issue date and
    // number, with the creditor's name FORNECEDOR (trade name or account description), the
    // branch's DIVISAO, the term's DESC_CPG and the calculated DESCR_SITUACAO; their
    // instalments (by instalment) follow the current title.
    db::Dataset adodtsCPTitulos{db_};
    db::Dataset adodtsCPParcelas{db_};
    // The current company's cancelled-title copies with the creditor's NOME_CLI, the branch's
    // RAZAO_SOCIAL and DESC_CPG, by deletion time; a copy whose creditor or branch is gone is
    // not listed.
    // The instalment copies follow the current one (its SEQ).
    db::Dataset adodtsTitulosExcCP{db_};
    db::Dataset adodtsParcelasExcCP{db_};
    // One instalment of a title by company, number, type, instalment and flag, under every
    // creditor and branch that hold it: COD_DIV, TITULO, TIPO_TITULO, COD_FORN, FANTASIA (flag
    // "F") or DESCRICAO (flag "D"), PARCELA, DT_EMISSAO, DT_VENCTO, FLAG, VR_PARCELA.
    db::Dataset qry_ConsTitulos{db_};
    // The current company's cheques, read only: CHEQUE_ID, COD_BAN, AGENCIA, CONTA_CORRENTE,
    // NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO.
    db::Dataset cdsConsChq{db_};

    void AbreCadastros();
    void AbreTitulos();
    void AbreTitulosExcluidos();
    // The cancelled-title search: by title number ("Titulo"), by the creditor's name
    // ("Fornec./Desp.": a supplier's trade name, an expense account's description) or by the
    // deletion's day ("Período", from the first day's 00:00 to the last day's 23:59:59); a
    // number or name equal to the text or, with `semelhanca`, containing it. By deletion time
    // and number.
    enum class PesquisaExc { Titulo, Credor, Periodo };
    void PesquisaTitulosExcluidos(PesquisaExc opcao, const QString &texto, bool semelhanca,
                                  const QDate &inicio = QDate(), const QDate &fim = QDate());
    void ConsultaTitulo(int empresa, int titulo, const QString &tipo, int parcela,
                        const QString &flag);
    void AbreCheques();
};

// The text of a title's SITUACAO: "ABERTO" for "A", "LIQUIDADO" for "F", else "INDEFINIDO".
QString DescricaoSituacaoTitulo(const QString &situacao);

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner);
// The program's module; nullptr before the program made it (tests).
Tdm_pagar *dm_pagar();

} // namespace tarvo::payables
