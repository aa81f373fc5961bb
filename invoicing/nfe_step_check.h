#pragma once

// The invoice configuration of a branch (series, species), the invoice found by its number and
// the checks that guard numbering and the NF-e steps, shared by the invoice, NF-e, receivables
// and delivery-load windows.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::invoicing {

// SERIE of NF_CFG_P for the company and branch; "0" when it has none.
QString RetornaSerieNFFilial(db::Database &db, int empresa, int filial);

// ESPECIE of NF_CFG_P for the company and branch; empty when none.
QString RetornaEspecieNFFilial(db::Database &db, int empresa, int filial);

// Opens `query` on the company's invoice of the branch with that number and series (both
// trimmed), one row per item: the header's NF, COD_LANC, COD_EMP, COD_DIV, COD_FIL_DEST, SERIE,
// ESPECIE_NF, COD_CLI, CFOP, FLAG, NFE_STATUS, NFE_SITUACAO, NFE_PROTOCOLO_NFE, the items'
// PRODUTO and QTD, the CFOP's EST (TCFO, which the invoice must have) and the product's UNID.
// The rows are read once, by the invoice's and its products' keys: a Refresh does not read
// them again.
void ConsultaNFPorNumero(db::Dataset &query, int empresa, int filial, const QString &nf,
                         const QString &serie);

// True, after "Não foi possível  gerar a NF. Já existe um titulo com o número …" (kind "E"),
// when the branch has a receivable title of type 'NF' with that number and series.
bool ValidaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                             const QString &serie);
// The same check for a caller inside a transaction: the text to show once it has ended, or
// empty when no such title exists.
QString RecusaTituloNFExistente(db::Database &db, int empresa, int filial, int nf,
                                const QString &serie);
// That text, for a caller that checked the title itself.
QString MensagemTituloNFExistente(int nf, const QString &serie);

// True when the invoice of the branch's series with that number may enter the step: 0 NF-e
// generation (FLAG "I", no NFE_STATUS, situation "1", no protocol), 1 sending of the batch
// ("I", no status, "4", no protocol), 2 query of the batch's return ("I", status "0", "5", a
// protocol). False for any other step and for an invoice not found.
bool ValidaEtapaNFe(db::Database &db, int empresa, int filial, int nf, int etapa);

// True when every item of the invoice (COD_LANC of the company's branch) carries a CFOP of the
// invoice's destination (ComparaCFOPItemDestino: an item without a CFOP of its own takes the
// invoice's): nothing then. Otherwise the refusal "O CFOP %1 do item %2 não corresponde ao
// destino da nota fiscal (CFOP %3)." for the first item that does not, for the caller to show
// (kind "E") once its transaction ends: a released invoice is not rewritten, even where the
// code has a twin.
// `itens`, when given, receives the items in item order (all of them when it refuses none), for
// a caller that needs them next.
struct ItemLidoNF {
    int item = 0;
    QString produto; // PRODUTO as stored
    QString sitTrib; // SIT_TRIB as stored
    // VR_TOTAL, VR_FRETE, VR_SEGURO and VR_DESPACESS, null read as 0.
    double vrTotal = 0, vrFrete = 0, vrSeguro = 0, vrDespAcess = 0;
};
QString RecusaCFOPItensNF(db::Database &db, int empresa, int filial, int codLanc,
                          QList<ItemLidoNF> *itens = nullptr);
// The same for a caller that holds the invoice's row: `cfopNota` is its CFOP as stored.
QString RecusaCFOPItensNF(db::Database &db, int empresa, int filial, int codLanc,
                          const QString &cfopNota, QList<ItemLidoNF> *itens = nullptr);

// Reopens `header` on the NF_LANC row of that COD_LANC (unique over every company).
void AbreLancamentoNF(db::Dataset &header, int codLanc);

} // namespace tarvo::invoicing
