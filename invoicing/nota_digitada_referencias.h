#pragma once

// The documents a keyed invoice refers to (NF_LANC_DEVOL_REF: this system's invoices, purchase
// notes of the incoming movements, keys typed by hand) and the medicine lots of its lines
// (NF_LANC_ITEM_LOTE_MED), with the checks of their windows and the writers the save runs. The
// search of incoming movements the reference window offers is PesquisaMovimentoEntrada.

#include "invoicing/nota_digitada.h"
#include "invoicing/trat_fisc_register.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace tarvo::invoicing {

// A row of the company's incoming movements (CE_MOVIM) as their search lists it.
struct MovimentoEntrada {
    int lanc = 0;
    QDate data;
    QString cfop;
    QString doc;
    int codDiv = 0;
    QString chave; // CHAVE_FISCAL_ELETRONICA
    QString nome;  // the supplier's name
    double vrProdutos = 0;
    // What the entry movement search (pesquisa_mov_entrada.h) also gives: the partner (a
    // customer for FLAG "C", else a supplier) and who created and last changed the movement.
    int codForn = 0;
    QDateTime dataInc;
    QString usuarioInc;
    QDateTime dataAlt;
    QString usuarioAlt;
};

// The company's incoming movements, the latest first; `texto` (not blank) narrows them to a
// document number or supplier name that contains it.
std::vector<MovimentoEntrada> PesquisaMovimentoEntrada(db::Database &db, int empresa,
                                                       const QString &texto = {});

// A typed access key: 44 characters, not yet in the list; stored as type "0" with zero
// references. The refusals begin with the user's name.
std::optional<QString> VinculaChaveDigitada(NotaDigitada &nota, const QString &chave,
                                            const QString &usuario);

// A chosen incoming movement: its key, not yet linked (type "1", its branch and entry).
std::optional<QString> VinculaMovimentoEntrada(NotaDigitada &nota, const MovimentoEntrada &m,
                                               const QString &usuario);

// The company's invoice the invoice search found (by its key, or with kind "NF" by branch,
// number and series), linked as type "0". "Lançamento não encontrado" without one.
std::optional<QString> VinculaNotaReferenciada(db::Database &db, NotaDigitada &nota,
                                               const QString &tipoPesquisa, const QString &chave,
                                               int filial, const QString &serie, int numero);

// The header's single returned invoice (NFE_CHAVEACESSO_NFDEVOL) and the number shown beside
// it; `mensagem` is what the link refuses with.
struct DevolucaoSimples {
    QString nf;
    std::optional<QString> mensagem;
};

// A chosen incoming movement as the single returned invoice: its DOC and key. None chosen
// clears both; one without key clears both and is refused (the message begins with the
// user's name).
DevolucaoSimples VinculaDevolucaoSimplesMovimento(NotaDigitada &nota,
                                                  const std::optional<MovimentoEntrada> &m,
                                                  const QString &usuario);

// The company's invoice the invoice search found, as the single returned invoice: its NF and
// key; "Lançamento não encontrado" clears both.
DevolucaoSimples VinculaDevolucaoSimplesNota(db::Database &db, NotaDigitada &nota,
                                             const QString &tipoPesquisa, const QString &chave,
                                             int filial, const QString &serie, int numero);

// A new coupon the invoice refers to (NF_LANC_CUPOM_REF): model "2D" of the day given.
RegistroNf NovoCupomReferenciado(const QDate &hoje);

// "Novo" of the lots: the line needs its PMC percentage and unit value; the lot is numbered
// after the line's and priced at PERC_PMC / 100 × VR_UNIT + VR_UNIT.
std::optional<QString> NovoLoteMedicamento(NotaDigitada &nota, int item, RegistroNf &lote);

// The lot's checks before it is kept (the data module's): lot code, quantity, both dates.
std::optional<QString> ValidaLoteMedicamento(const RegistroNf &lote, const QDateTime &agora);

// Keeps a lot: a new one (indice −1) appended, else the lot at `indice` replaced.
std::optional<QString> SalvaLoteMedicamento(NotaDigitada &nota, int item, int indice,
                                            RegistroNf lote, const QDateTime &agora);

// The lots of the order's line (PV_PED_ITEM_LOTE_MED) become the invoice line's, in their order
// (CarregaLotesMedicamentoPedido); an order line without lots leaves the line's as they are.
void CarregaLotesMedicamentoPedido(db::Database &db, int empresa, int pedido, int itemPedido,
                                   ItemRascunhoNf &linha);

// A confirmed line prices its lots again when its PMC changed (AtualizaPMCLotesItem).
void AtualizaPMCLotesItem(ItemRascunhoNf &linha);

// The writers of the save, inside its transaction: PRC_ERP_INSERE_NF_LANC_DEVOL_REF for each
// referenced document and SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED for each lot of the line.
void GravaDocumentosReferenciadosNF(db::Database &db, const NotaDigitada &nota, int codLanc);
void GravaLotesMedicamentoItemNF(db::Database &db, const NotaDigitada &nota,
                                 const ItemRascunhoNf &linha, int codLanc);

} // namespace tarvo::invoicing
