#pragma once

// The composition of a delivery load (LG_ROMANEIO with its documents, CT-e keys and route
// states): numbering, the header checks, the save, cancel and delete. The window keeps the
// header and the MDF-e rows on screen; what is written, and when, lives here. Every write runs
// in one transaction; a load already checked or settled ("2", "3") is never written.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The header columns the composition reads and writes (LG_ROMANEIO without ROMID and COD_EMP).
const QStringList &ColunasComposicao();

// A load header: ROMID, COD_EMP and the columns above, by upper-case column name.
struct Romaneio {
    QVariantMap v;
    int romId() const { return v.value(QStringLiteral("ROMID")).toInt(); }
    int codEmp() const { return v.value(QStringLiteral("COD_EMP")).toInt(); }
    QVariant valor(const QString &coluna) const { return v.value(coluna); }
    QString texto(const QString &coluna) const { return v.value(coluna).toString().trimmed(); }
    void set(const QString &coluna, const QVariant &valor) { v.insert(coluna, valor); }
};

struct CteRomaneio {
    int cteId = 0;
    QString chave;
    QString segCodBarras;
    int cidade = 0;
    QString cidadeDescricao; // shown only
};

struct UfPercurso {
    int ufId = 0;
    QString uf;
};

// The load as the composition window holds it.
struct ComposicaoRomaneio {
    Romaneio cabecalho;
    QList<CteRomaneio> ctes;
    QList<UfPercurso> percurso;
};

// The load number the window shows for a new load: the largest ROMID over all companies plus
// one, 1 when there is none or it is below 1. Read only; the number is taken again when the
// header is first stored.
int MaxCodComposicao(db::Database &db);

// The company's load; nothing when the number is another company's or unknown.
std::optional<Romaneio> LeRomaneio(db::Database &db, int company, int romId);
QList<CteRomaneio> CarregaDadosCTE(db::Database &db, int company, int romId);
QList<UfPercurso> CarregaDadosPercurso(db::Database &db, int company, int romId);

// A refusal: the message (information box unless `erro`) and the header column to focus.
struct Recusa {
    QString mensagem;
    QString campo;
    bool erro = false;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// "Informe o Veículo" … "Informe a Kilometragem de saída", in the window's order.
Recusa ConsistirDadosComposicao(const Romaneio &r);

// Why a load in this situation cannot be altered ("2", "3", then the MDF-e situations 6–9, 11);
// empty when it can.
QString MotivoSemAlteracao(const QString &situacao, int mdfeSituacao);
// The alteration's check on the stored header, taken with lockRows: the message of the
// situation found, or empty when the load may be altered (also when it is gone).
QString VerificaAlteracao(db::Database &db, int company, int romId);
// Why it cannot be deleted ("2", "3"); empty when it can.
QString MotivoSemExclusao(const QString &situacao);

// "Não Gerado" … "Cancelado" for 0 to 11; empty otherwise.
QString DescricaoSituacaoMDFe(const QVariant &situacao);

// Stores a new load's header (the first document inclusion, or a save of a load that has only
// CT-e keys): the number is taken here, the largest over all companies plus one under a lock
// that two workstations share, and written into `r`. PEND_SINCRONIZACAO and SINCRONIZADO empty
// become "N" and "A". Joins the caller's transaction.
int GravaCabecalhoNovo(db::Database &db, Romaneio &r);

struct OpcoesGravacao {
    bool novo = false;      // a new load (USUARIO) or an alteration (USUA_INCALT)
    bool impressao = false; // saved for printing: SITUACAO "1", else "0"
    QString usuario;        // the user's nickname
    QDateTime agora;        // DT_INCALT
};

// The save, after the window's checks: no documents and no CT-e keys is refused ("Adicione ao
// menos um item ou CTe na Composição!"); a stored header is taken with lockRows and written
// only while SITUACAO is "0" or "1" (otherwise the alteration's message for the situation
// found). In one transaction: the header with its weights, deliveries, situation and audit,
// the customers' itinerary when ATUITICLI is "S", the CT-e rows and route states (replacing
// the stored ones). Any failure rolls everything back and throws tarvo::Error; a refusal is
// returned with nothing written. An alteration leaves the MDF-e's own columns (every MDFE_ one
// but the issuing branch MDFE_DIV) as the MDF-e queue and services stored them.
Recusa SalvaComposicao(db::Database &db, ComposicaoRomaneio &c, const OpcoesGravacao &o);

// "Informe a quantidade de Engradados" when the company's ROM_QTD_ENG is "S" and no crates.
Recusa ConsistirEngradados(db::Database &db, const Romaneio &r);

// Deletes the load with its payments, documents, CT-e rows and route states, in one
// transaction, after locking the header; "2" and "3" are refused with their messages.
Recusa ExcluiComposicao(db::Database &db, int company, int romId);

// Undoes an unfinished composition in one transaction: a new load loses every document and
// its stored header (`cabecalhoGravado`); an alteration loses the documents above
// `ultimaSeqGravada`. Documents removed or moved meanwhile stay so.
void CancelaComposicao(db::Database &db, int company, int romId, bool novo, bool cabecalhoGravado,
                       int ultimaSeqGravada);

// PESLIQ and PESBRU of the load's documents (SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID), two
// decimals; 0 when none.
void CalcPesoLiqPesoBruto(db::Database &db, Romaneio &r);

// Number of the load's documents.
int QuantidadeItensComposicao(db::Database &db, int company, int romId);
// Distinct customers of the load's documents (orders, invoices and titles).
int QtdEntrega(db::Database &db, int company, int romId);
// For each order of the load, in sequence, its customer gets `itnCod`.
void AtualizarItnCli(db::Database &db, int company, int romId, const QVariant &itnCod);

// The itinerary's description by its full key (company and code); empty when none.
QString ConsultaItinerario(db::Database &db, int company, const QVariant &itnCod);

} // namespace tarvo::logistics
