#pragma once

// The freight bill (TfrmNFConhecimentoTransp): a carrier's transport document kept as a stock
// movement of its own (a CE_MOVIM header with one CE_MOVIM_ITEM line of product 999999 that moves
// no stock), linked to the goods entries whose freight it paid (CE_MOVIM_VINC_CTE), its value
// spread over their items (VR_FRETE_CTE) and, when the freight was the issuer's charge, a payable
// title of the carrier ("NF", numbered with the movement).
//
// - ValidaConhecimento: the save checks in their order; the first refusal with its field.
// - SalvaConhecimento: one transaction for header, item, links, apportionment, title and entry
//   books; any failure, the title's included, rolls all of it back.
// - ExcluiConhecimento: the paid-instalment check, then one transaction for title, instalments,
//   apportioned freight, links, item and header.
// - RateiaFreteConhecimento / LimpaFreteRateado: the apportionment, computed here at a fixed
//   precision with shares at four decimals.
//
// No routine asks or shows anything: refusals and questions come back to the window.

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The product code that stands for freight on the freight bill's line.
inline constexpr int kProdutoFrete = 999999;

// The nine transport document models: a movement of one of them is a freight bill.
const std::vector<QString> &ModelosConhecimento();
bool EhModeloConhecimento(const QString &modelo);

// A goods entry the freight bill covers.
struct VinculoConhecimento {
    int filial = 0;   // COD_DIV of the entry
    int lancVinc = 0; // LANC_VINC
    int docVinc = 0;  // DOC_VINC
};

struct ConhecimentoTransporte {
    int empresa = 0;
    int lanc = 0; // 0 until the first save
    int filial = 0;
    int fornecedor = 0;
    QDate data, emissao, saida;
    int doc = 0;
    QString serie = QStringLiteral("1");
    QString modelo = QStringLiteral("57");
    QString especie = QStringLiteral("CTR");
    QString emitente = QStringLiteral("T");
    QString tipoCte = QStringLiteral("0");
    int lancComplemento = 0;
    QString chave;
    QString cfop;
    int cpg = 0;
    QString tipoFrete; // "0", "1", "2", "9"
    QString natFrete;  // IND_NAT_FRT
    QString cobranca = QStringLiteral("N");
    QString codBarras;
    double vrProdutos = 0;
    double vrDesconto = 0;
    double bcIcms = 0;
    QString obs;
    // Where the transport began and ended (IBGE codes) as the CT-e states them; 0 takes them
    // from the parties at save (MunicipiosConhecimento).
    int munOrigem = 0, munDestino = 0;
    // The item line.
    QString cst;       // ICMS situation, "00-…" or just the code
    double icms = 0;   // rate
    double redBase = 0;
    double vrIcms = 0;
    QString cstPis;    // CST_PIS, and CST_COFINS
    double aliqPis = 0, aliqCofins = 0;
    std::vector<VinculoConhecimento> vinculos;
};

// A refusal: the message, the field (the window's control name part) and whether it is an error.
struct RecusaConhecimento {
    QString campo;
    QString mensagem;
    bool erro = false;
};

// PIS and COFINS of the document value: rate × VR_PRODUTOS / 100 to the cent, the base the value
// when the tax is above 0.
struct PisCofins {
    double vrPis = 0, bcPis = 0, vrCofins = 0, bcCofins = 0;
};
PisCofins CalculaPisCofins(double vrProdutos, double aliqPis, double aliqCofins);

// The transport's origin and destination municipalities (IBGE codes, 0 when unknown). Those the
// CT-e gave are kept; otherwise the goods went from the partner of the first entry the bill
// covers (the carrier's town when it covers none) to the branch, the other way round for a
// sale's freight (natures 0 and 1).
std::pair<int, int> MunicipiosConhecimento(db::Database &db, const ConhecimentoTransporte &c);

// Fills the municipalities of the stored freight bills that have none, as their save would.
void CompletaMunicipiosConhecimentos(db::Database &db);

// ValidaCFOPUFFornecedor: the CFOP's FORA_ESTADO against the branch's and the carrier's states.
std::optional<RecusaConhecimento> ValidaCFOPUFFornecedor(db::Database &db,
                                                         const ConhecimentoTransporte &c);

// Leaving the CFOP, and again at save: one of an outgoing kind (EST 'S') is refused.
std::optional<RecusaConhecimento> ValidaCfopEntradaConhecimento(db::Database &db, int empresa,
                                                                const QString &cfop);

// CalculaPIS (`cofins` false) and CalculaCOFINS: the rate must suit the PIS/COFINS situation,
// which "00" does not check.
std::optional<RecusaConhecimento> ValidaAliquotaPisCofins(db::Database &db, const QString &cstPis,
                                                          double aliquota, bool cofins);

// The access key of a model 57 document: 44 digits whose last is the module-11 check digit.
std::optional<QString> ValidaChaveConhecimento(const QString &modelo, const QString &chave);

// `nomeUsuario` opens the refusal of a boleto line that does not hold.
std::optional<RecusaConhecimento> ValidaConhecimento(db::Database &db,
                                                     const ConhecimentoTransporte &c,
                                                     const QString &nomeUsuario = QString());

// The question of "Salvar" when the CFOP generates accounts and the freight is not the issuer's
// charge; nothing otherwise.
std::optional<QString> PerguntaFreteSemTitulo(db::Database &db, const ConhecimentoTransporte &c,
                                              const QString &nomeUsuario);

struct ResultadoConhecimento {
    bool gravado = false;
    int lanc = 0;
    QString mensagem; // the refusal or the failure, shown after the rollback
};

// Saves (inserts when c.lanc is 0). The links replace those stored. The checks must have passed.
ResultadoConhecimento SalvaConhecimento(db::Database &db, const ConhecimentoTransporte &c,
                                        const QString &apelido);

// "Alterar": the refusal when the freight bill's title has a paid instalment.
std::optional<QString> RecusaAlteracaoConhecimento(db::Database &db, int empresa, int lanc);

ResultadoConhecimento ExcluiConhecimento(db::Database &db, int empresa, int lanc);

// Reads a stored freight bill with its item line and links; nothing when it is not there.
std::optional<ConhecimentoTransporte> LeConhecimento(db::Database &db, int empresa, int lanc);

// Another freight bill of the company covering the entry (the first), for the question of
// "Adiciona lançamento"; 0 none.
int ConhecimentoQueCobreEntrada(db::Database &db, int empresa, int lancEntrada, int lancCte);

// Spreads the freight of every freight bill linked to the entries over their items: each item's
// share (F / S) × VR_LV_CONTABIL at four decimals, each entry's total of its shares. Entries whose
// book values add up to 0 are refused. Joins the caller's transaction.
void RateiaFreteConhecimento(db::Database &db, int empresa, int lancCte,
                             const std::vector<int> &entradas);

// Clears the freight of the entries this freight bill covers and spreads again over each of them
// what their other freight bills still charge. Joins the caller's transaction.
void LimpaFreteRateado(db::Database &db, int empresa, int lancCte);

} // namespace tarvo::receipt
