#pragma once

// The maintenance of a creditor's payable titles: its instalments listed (open, paid in a
// period, or both), the deletion of a title with its cancelled copies, the boleto mark of an
// instalment, the accounts the user may see and the right to supplier titles. Every list and
// write is the current company's; values are bound.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct PRC_ERP_CONS_TIT_PAGAR_Args {
    int PCOD_EMP = 0;
    int PCOD_FORN = 0;
    int PTIPO_PESQ = 0; // 0 open, 1 paid in the period, 2 both
    QString PFLAG;      // 'F' supplier, 'D' expense account
    QDate PDT_INI;
    QDate PDT_FIM;
};

// One row per instalment of the creditor's titles of that flag: COD_FORN, COD_DIV, TITULO,
// BOLETO, TIPO_TITULO, DT_EMISSAO, VR_TOTAL, DT_PAGTO, DT_VENCTO, DT_VENCTO_ORIG, VR_PARCELA,
// VLR_PAGO (VR_PAGO), PARCELA, OBS (the instalment's), DOC, ESPECIE, SERIE, CONTA_RESULTADO_RED,
// COD_CUSTOS, JUROS, DESCONTOS and the title's COD_BARRAS. Open: no payment date, of a title
// not settled ('F'); paid: a payment date within the period, both days included. By due date,
// title and instalment.
db::RowSet PRC_ERP_CONS_TIT_PAGAR(db::Database &db, const PRC_ERP_CONS_TIT_PAGAR_Args &args);

struct ChaveTituloCP {
    int empresa = 0;
    int fornecedor = 0;
    int titulo = 0;
    QString tipo;
};

// Whether every instalment of the title is paid (none open: also a title without any), the
// alteration's test; and whether any is, the deletion's.
bool TituloLiquidado(db::Database &db, const ChaveTituloCP &t);
bool TituloTemParcelaPaga(db::Database &db, const ChaveTituloCP &t);

struct ExclusaoTituloPagar {
    ChaveTituloCP chave;
    int filial = 0; // the title's COD_DIV
    bool despesa = false;
    int usuario = 0;
    QString nomeUsuario;
    QString motivo;
};

// In one transaction, the title locked: a paid instalment refuses with "Exclusão não permitida,
// parcelas pagas ou título liquidado !"; otherwise title and instalments are copied under the
// next SEQ with the user's name and the reason, then deleted. Any failure rolls it all back and
// throws "Não foi possível excluir o título N" with the database's message. The right of the
// routine "Titulos" is checked again. Returns the copies' SEQ.
int ExcluiTituloPagar(db::Database &db, const ExclusaoTituloPagar &e);
QString MensagemExclusaoParcelasPagas();

// The mark after a press of "Boleto": 'S' → 'N'; 'N', empty or missing → 'S'; any other value
// is left alone (nullopt).
std::optional<QString> ProximaMarcaBoleto(const QString &atual);

struct MarcaBoletoParcela_Args {
    ChaveTituloCP chave;
    int parcela = 0;
    int filial = 0;
    QString valor;
};

// Sets BOLETO on the instalment (by its whole key) and, for a title a stock entry generated
// (TIPO_INCLUSAO '0'), COBRANCA on that entry (LANC the title number, same company, creditor and
// branch) with the title's bar code when it has one; one transaction.
void MarcaBoletoParcela(db::Database &db, const MarcaBoletoParcela_Args &a);

// The company's expense accounts the user may see: those not restricted to users and those
// linked to the user; with a code, that account only. COD_CONTA, DESCRICAO by description.
db::RowSet ContasDespesaVisiveis(db::Database &db, int empresa, int usuario,
                                 std::optional<int> codigo = std::nullopt);

// The "Contas a Pagar" routine (menu 1, item 8) that lets a user key supplier titles.
inline constexpr int kMenuTitulosFornecedor = 1;
inline constexpr int kItemTitulosFornecedor = 8;
bool PermiteTitulosFornecedor(db::Database &db, int empresa, int usuario);

// The company's stock entry (CE_MOVIM) numbered as the title, of that creditor: the entry that
// generated it; nullopt when there is none.
std::optional<int> EntradaDoTitulo(db::Database &db, int empresa, int credor, int titulo);

// The instalments of the company's titles of the creditor and flag numbered `numero`, by entry
// number (TITULO) or by document (DOC): COD_FORN, TITULO, PARCELA, DT_PAGTO by title and
// instalment.
db::RowSet PesquisaTituloPorNumero(db::Database &db, int empresa, int credor, const QString &flag,
                                   bool porDocumento, int numero);

} // namespace tarvo::payables
