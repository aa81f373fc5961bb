#pragma once

// The boletos of a delivery load: the load's receivable instalments still without boleto, one
// boleto each (or, when HAB_AGRUPAMENTO_BOL_ROMCARGA is "S", one per customer's group), issued in
// one run with one transaction. Each boleto takes its portfolio's nosso número with the
// portfolio row locked, is filled into the portfolio's engine (the CobreBem account for the
// older portfolios, else the engine TIPO_IMPRESSAO names) and recorded with the instalments'
// links; the whole run is printed after the commit. Every box of a run is shown once its
// transaction has ended.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::logistics {

// The boletos to issue for company PCOD_EMP's load PROMID, branch PCOD_FIL (0 every branch):
// one row per instalment, or per customer's group when the receivables parameters group them.
db::RowSet SP_ERP_CONSBOLETOSAEMITIRSINTETICOPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                      int PCOD_FIL);
// The same instalments of the load for customer PCOD_CLI, one row each.
db::RowSet SP_ERP_CONSBOLETOSAEMITIRANALITICOPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                      int PCOD_CLI);

// The boleto rows of the load for the branch (0: all).
db::RowSet BoletosDoRomaneio(db::Database &db, int company, int romId, int filial);
// Their BOLVLR added up.
double TotalBoletosRomaneio(db::Database &db, int company, int romId, int filial);

// A bank-portfolio pair of the per-title mode with its boleto count.
struct ParBoletosRomaneio {
    QString banco, carteira, nome;
    int quantidade = 0;
};
// The pairs of the load's boleto rows in the order met: rows below their minimum value
// (TCPG_COBRANCA) and rows whose portfolio is not registered are not counted.
QList<ParBoletosRomaneio> ParesBoletosRomaneio(collection::TdmCobranca &dm, int company,
                                               int romId);
// "Banco-Carteira : 001-17   - Quantidade de Boletos (003)".
QString TextoParBoletos(const ParBoletosRomaneio &par);
// The bank (characters 18 to 20) and portfolio (22 to 24) of a pair's text, trimmed.
ParBoletosRomaneio ParDoTexto(const QString &texto);

// The branch of a branch combo text ("001-MATRIZ" 1, "000-TODAS" 0); nothing when the text does
// not start with digits before its first "-".
std::optional<int> FilialDoTexto(const QString &texto);

// The company has a portfolio printed by CobreBem.
bool ExisteCarteiraCobreBem(db::Database &db, int company);

struct PedidoBoletosRomaneio {
    int romId = 0;
    int filial = 0; // CodFilial
    // Chosen-bank mode: the typed bank and the chosen portfolio. Per-title mode: the pair
    // picked, the only one whose rows are issued.
    QString banco, carteira;
};

struct ResultadoBoletosRomaneio {
    int emitidos = 0;
    bool impresso = false;
    // "Informe o banco!": the window puts the focus on the bank.
    bool faltaBanco = false;
};

class EmissaoBoletosRomaneio {
public:
    // The company's branches (tb_divisao) for the guarantor line.
    EmissaoBoletosRomaneio(collection::TdmCobranca &dm, receivables::Tdm_crp &crp,
                           db::Dataset &filiais, int company);

    // One run over the load's boleto rows.
    ResultadoBoletosRomaneio Executa(const PedidoBoletosRomaneio &pedido);

private:
    struct Corrida;
    collection::TdmCobranca &dm_;
    receivables::Tdm_crp &crp_;
    db::Dataset &filiais_;
    int company_;
};

} // namespace tarvo::logistics
