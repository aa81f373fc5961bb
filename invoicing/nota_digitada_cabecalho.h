#pragma once

// The keyed invoice's header while it is keyed: the fiscal treatment and its CFOP, the CFOP's
// own checks, the destination branch of a transfer, the payment condition shown, the party's
// display, the complemented invoice and the freight modalities.

#include "invoicing/nota_digitada.h"
#include "invoicing/pesquisa_nf.h"

#include <QList>
#include <QPair>

namespace tarvo::invoicing {

// FRETE_CONTA, by the texts of the modality combo; "Sem Frete" writes 9 and no carrier.
inline constexpr int FreteSemFrete = 9;
QList<QPair<QString, int>> ModalidadesFrete();

// The treatment's row the header and the item block read.
struct TratamentoNota {
    bool existe = false;
    QString codFiscal;
    QString tribPisCofins, cstPis, cstCofins;
    QString tribIpi, ipi;
    QString incentivoFiscal, redBasCalcFe;
    QString habCredAtivoImob, tipoCredAtivoImob;
    QString ressarcimentoSt;
    QString leiTransparencia;
    // The consumer and presence indicators the invoice's NF-e states (read as integers).
    int indFinal = 0, indPres = 0;
};
TratamentoNota LeTratamentoNota(db::Database &db, int empresa, int codTratFisc);

// Whether the header's treatment grants an incentive (INCENTIVO_FISCAL "S") and some line's
// product has an active incentive row without law for the invoice's branch and treatment.
bool ExisteIncentivoFiscalNF(db::Database &db, const NotaDigitada &nota);

// The header takes the treatment and, when it names one, its CFOP (and ForaEstado). A transfer
// CFOP gets the first branch as its destination; any other CFOP none. True for a transfer,
// when the window shows the destination branch.
bool AplicaCFOPDoTratamento(db::Database &db, NotaDigitada &nota, int codTratFisc);

// What leaving the header CFOP asks of the window.
struct SaidaCfop {
    std::optional<RecusaNf> recusa;
    bool escolheCfo = false;     // empty while keying: the window shows "Seleciona CFO"
    bool icmsEditavel = false;   // a return (ESTORNO 'S') lets the ICMS rate be keyed
    bool focoTratamento = false; // the refusal sends the focus to the treatment
};
// The CFOP "*" is left alone. A CFOP other than the treatment's is refused; a registered one
// sets ForaEstado and, for a new invoice, clears CPG (99 for an output return, whose party is
// a supplier); an unregistered one is "CFO não cadastrado".
SaidaCfop SaiCfopNota(db::Database &db, NotaDigitada &nota);

// An import: a CFOP beginning with 3 that the register marks HAB_IMPORTACAO 'S'. Its party may
// lack a valid document and its lines carry import declarations.
bool CfopImportacao(db::Database &db, int empresa, const QString &cfop);

// DESCRICAO of the company's payment condition; empty when there is none.
QString DescricaoCondicaoPagamento(db::Database &db, int empresa, const QVariant &cpg);

// The party shown beside its code: the customer's or, for "F", the supplier's row.
struct ParticipanteNota {
    bool existe = false;
    QString razaoSocial, cnpj, ie, uf, cidade, obsFiscal;
};
ParticipanteNota LeParticipanteNota(db::Database &db, int empresa, const QString &tipo, int codigo);

// Links the invoice the search found as the one this invoice complements: its access key in
// NFE_CHAVEACESSO_NFCOMP and its number in `nfComplementada`. Not found or cancelled: the
// refusal, and the link cleared.
std::optional<RecusaNf> VinculaNFComplementar(db::Database &db, NotaDigitada &nota,
                                              const PesquisaNf &pesquisa, QString &nfComplementada);

} // namespace tarvo::invoicing
