#pragma once

// The collection route's header and items as the composition and the receipt windows keep them:
// reading and writing the header (CR_ROMANEIO), the route numbers, the items grid, the sheet the
// collector signs, and the deletion of a whole route. Route numbers are unique over every company
// (reserved by ProximoCodigo, kept by a unique key); everything else is read and written only
// within the route's company.

#include "framework/db/row_set.h"
#include "receivables/servicos_romaneio.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct CabecalhoRomaneioCobranca {
    int codEmp = 0;
    int romId = 0;
    QDateTime data;
    QString situacao; // "0" open, "1" in progress, "2" checked, "3" settled in batch
    QVariant codVend;
    QDateTime dathorsai;
    QDateTime dathorchg;
    QString obssai;
    QString obsent;
    QVariant vlrretdesp;
    QString obsretdesp;
    QString usuario;
    QString usuaIncalt;
    QDateTime dtIncalt;
};

// The route `romId` of the company; none when it is another company's or missing.
std::optional<CabecalhoRomaneioCobranca> LeRomaneioCobranca(db::Database &db, int company,
                                                           int romId);
// The company's route with the highest number; 0 when it has none.
int UltimoRomaneioCobranca(db::Database &db, int company);
// What a new route shows as its number before it is written: the highest of every company plus
// one (1 for none). Not reserved: the number written is GravaCabecalhoRomaneioCobranca's.
int MaxCodComposicao(db::Database &db);
// Writes the header. `novo`: takes the route number (ProximoCodigo) into `c.romId` and inserts;
// otherwise updates the company's route `c.romId`.
void GravaCabecalhoRomaneioCobranca(db::Database &db, CabecalhoRomaneioCobranca &c, bool novo);
// The route's items and header in one transaction.
void ExcluiRomaneioCobranca(db::Database &db, int company, int romId);
// As ExcluiRomaneioCobranca, with the receipts the event and batch windows wrote for the route
// (CR_ROMANEIO_PARCELAS and the payment lines of their batches).
void ExcluiRomaneioCobrancaComRecebimentos(db::Database &db, int company, int romId);

// The composition's items grid (ConsultaItensComposicao): ROMID, PARCELA, COD_EMP, COD_FIL,
// COD_PED, TIPO ("Receber" for "0"), COD_ORM, COMPLEMENTO, OBS, NOME_FANTASIA, RAZAO_SOCIAL,
// SERIE, TIPO_DOCTO.
db::RowSet ItensComposicao(db::Database &db, int company, int romId);
// Removes one item of the company's route.
void ExcluiItemComposicao(db::Database &db, int company, int romId, const TituloRomaneio &t);
// The route has a receipt row (CR_ROMANEIO_PARCELAS) for the item's instalment.
bool ItemComRecebimento(db::Database &db, int company, int romId, const TituloRomaneio &t);
// The items grid's row as a title instalment.
TituloRomaneio TituloDoItem(const db::RowSet &itens, qsizetype row);

// The receipt's items grid (ConsultaItensRecRomaneio): ROMID, COD_EMP, COD_FIL, COD_ORM,
// DESCRICAO (the occurrence), COD_PED, PARCELA, TIPO_DOCTO, COMPLEMENTO, OBS, COD_CLI,
// NOME_FANTASIA, RAZAO_SOCIAL, SERIE.
db::RowSet ItensRecebimento(db::Database &db, int company, int romId);
// How many items of the route have no occurrence yet.
int ItensSemOcorrencia(db::Database &db, int company, int romId);
// OCORR_COB of the company's general parameters: "S" lets a route be checked with items the
// collector did not report on.
QString ParametroOcorrCob(db::Database &db, int company);

// The route search: the company's routes by number, or by seller (none: any) and period (an
// invalid start: no date condition; both ends included). ROMID, DATA, SITUACAO as text.
struct FiltroRomaneioCobranca {
    int romId = 0; // > 0: by number alone
    QVariant codVend;
    QDate inicio, fim;
};
db::RowSet PesquisaRomaneiosCobranca(db::Database &db, int company,
                                     const FiltroRomaneioCobranca &filtro);
// "Aberto", "Em andamento", "Fechado e Conferido", "Baixado em lote", "Aguardando definição".
QString SituacaoRomaneioCobranca(const QString &situacao);

// The financial sheets of a received route. The route's batches are those of its receipt rows
// that match an item of the route. Total of titles: the instalment values of the route's items
// that have a receipt row of the route.
double TotalTitulosRomaneio(db::Database &db, int company, int romId);
enum class OrdemFichaAnalitica { DataPagto = 0, Titulo = 1, NomeFantasia = 2 };
// Every receipt row of the route's batches with a payment in a form of the company, once:
// TITULO, TIPO, PARCELA, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, DATA (the title's issue),
// VR_PAR, VR_SALDO, DT_VENCTO_TRANSP, PARC_TRANSP, SERIE, COD_CLI, NOME (the customer's
// seller) and NOME_FANTASIA (the legal name when `razaoSocial`). A customer or seller without
// its row leaves the receipt out.
db::RowSet RecebimentosFichaAnalitica(db::Database &db, int company, int romId, bool razaoSocial,
                                      OrdemFichaAnalitica ordem);

// The rows of the route sheet: distinct title, customer, instalment value, issue and due dates,
// trade name and item note, with the server date as DATAATUAL.
db::RowSet DadosImpressaoRomaneio(db::Database &db, int company, int romId);
// The seller's name; empty when none.
QString NomeVendedor(db::Database &db, int company, const QVariant &codVend);

// The items of the collection route PROMCOBID that PROMID lacks are added to PROMID, both routes
// of one company.
void SP_ERP_COPIA_COB_PARA_COB(db::Database &db, int PROMID, int PROMCOBID);

} // namespace tarvo::receivables
