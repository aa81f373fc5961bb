#pragma once

// Goods for loading: the products of a delivery batch summed per product and stock sector, and
// the fixed-width listings the warehouse picks and loads by ("Sintético", "Analítico",
// "Sintético II", "III", "IV" and "V"), for the screen preview and the text printer.

#include "framework/db/row_set.h"
#include "framework/report/text_print.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct SP_ERP_CONSPRODROMCARREGAMENTO_Args {
    int PCOD_EMP = 0;
    int PCOD_LOTE = 0;
    QString PCOD_SET;
    int PORDENACAO = 0;
    int PTIPO = 0;
    QString PPED_ABERTO;
    std::optional<int> PORG_VOL; // none: the product register's packs
};

// One row per product and product stock sector over the live items of company PCOD_EMP's batch
// PCOD_LOTE orders. PPED_ABERTO "T" takes every order but the cancelled ones, another letter
// the orders of that SITUACAO. PCOD_SET is "0" (every sector) or codes joined by ", ", read as
// integers and bound; an empty text selects no sector, anything else is refused. QTD sums the
// item quantities; PE whole packs of PE_QTD units, RESTO_FATOR whole boxes of FATOR units in
// what is left, RESTO_QTD the rest; the weights are the product's weights times QTD.
// PORDENACAO 1 orders by description, 2 by sector and description. PORG_VOL 1 takes PE from
// the order items' boxes (QTD_VOLUMES_IT summed); RESTO_FATOR and RESTO_QTD then split what
// those packs of PE_QTD leave (nothing for a product without one).
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO(db::Database &db,
                                          const SP_ERP_CONSPRODROMCARREGAMENTO_Args &args);

// The box weights PESO_CX of product PCOD_PROD in the batch's orders, by order and box.
db::RowSet PRC_ERP_CONSVOLUMESROMCARREGAMENTO(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                              const QString &PPED_ABERTO, int PCOD_PROD);

// A choice among `low` .. `high`; anything else is refused naming the parameter.
int OpcaoCarreg(int valor, const QString &parametro, int low, int high);

// The conditions the goods-for-loading routines share, their values appended to `params`: the
// orders (alias P) of a situation letter, every order but the cancelled ones for "T"; and the
// products of a sector text, "0" every sector, codes joined by ", ", an empty text none
// (anything else is refused). `coluna` is a fixed column name of the caller's statement.
QString CondicaoSituacaoCarreg(const QString &letra, QVariantList &params);
QString CondicaoSetoresCarreg(const QString &texto, const QString &coluna, QVariantList &params);

// The report types, in the window's order.
enum class TipoMercCarreg {
    Sintetico = 0,
    Analitico = 1,
    AnaliticoII = 2,
    SinteticoII = 3,
    Avulsos = 4,
    SinteticoIII = 5,
    SinteticoIV = 6,
    SinteticoV = 7,
    AnaliticoIII = 8,
    ComposicaoKits = 9,
};

struct FiltroMercCarreg {
    int lote = 0;
    QString setores = QStringLiteral("0"); // "0" or the codes joined by ", "
    int ordenacao = 1;                     // 1 description, 2 stock sector
    int tipo = 1;                          // 1, or 2 for "Sintético II"
    QString pedAberto = QStringLiteral("T");
    int origemVolumes = 0; // 0 product register, 1 order volumes
};

// The batch header of the company: itinerary and vehicle model; nothing for a batch it does not
// have (with `somenteFechados`, one not closed).
struct CabecalhoLoteCarreg {
    QString itinerario;
    QString veiculo;
};
std::optional<CabecalhoLoteCarreg> CabecalhoLoteCarregamento(db::Database &db, int company,
                                                            int lote, bool somenteFechados);
QString mensagemLoteNaoEncontrado(int lote);

// TPARAMETROS.IMP_NOVO_REPORT and EXIBE_LOTE_FEC_MERC_CARREG of the company, trimmed.
QString ImpNovoReport(db::Database &db, int company);
bool SomenteLotesFechados(db::Database &db, int company);

// The company's stock sectors by description: code and description.
QList<std::pair<int, QString>> SetoresEstoque(db::Database &db, int company);

db::RowSet ConsultaMercadoriasCarregamento(db::Database &db, int company,
                                           const FiltroMercCarreg &filtro);
QList<double> ConsultaVolumesCarregamento(db::Database &db, int company, int lote,
                                          const QString &pedAberto, int codProd);

struct OpcoesMercCarreg {
    TipoMercCarreg tipo = TipoMercCarreg::Sintetico;
    int lote = 0;
    QString itinerario; // ITNDES of the batch header
    QString veiculo;    // MODELO
    bool ordemSetor = false;
    bool codAux = false;  // "Imprime Cód.Aux." "Sim"
    bool volumes = false; // "Imprime Volumes" "Sim"
    int origemVolumes = 0;
    QString situacao = QStringLiteral("T"); // the letter sent as @PPED_ABERTO
    QString situacaoTexto;                  // the situation entry as listed ("0-Todos")
    QString impNovoReport;                  // TPARAMETROS.IMP_NOVO_REPORT, trimmed
    QDate emissao;
};

// The screen text, one entry per line (a page feed is the character 12 opening a line).
QStringList TextoTelaMercadoriasCarregamento(db::Database &db, int company,
                                             const db::RowSet &linhas,
                                             const OpcoesMercCarreg &o);
// The same lines as the preview memo takes them: each ended by a carriage return.
QByteArray BytesTelaMercadoriasCarregamento(const QStringList &linhas);

// The printer text: condensed on before the first line, off after the last.
report::TextPrint ImpressoraMercadoriasCarregamento(db::Database &db, int company,
                                                    const db::RowSet &linhas,
                                                    const OpcoesMercCarreg &o);

} // namespace tarvo::logistics
