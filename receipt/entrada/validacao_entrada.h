#pragma once

// The checks a keyed stock movement (TF_movim_est) runs before anything reaches the database:
// the header before the save, the item when it is confirmed, the item's tax situations on a
// fiscal note, and the two item value exits. Each returns its refusal (message, kind, the
// control to focus and what the window does next) or nothing; none shows a message, so the
// save can run them before its transaction and show the refusal itself. A question the clerk
// must answer comes back as a refusal marked `pergunta`: the window asks it and, on the
// answer that goes on, runs the check again with the question confirmed.

#include "receipt/entrada/detalhe_fiscal_item.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct RecusaEntrada {
    enum class Acao {
        Nenhuma,
        AbreDetalheFiscal, // the item fiscal detail window opens for the value to be keyed
        AbreTotais,        // the "Cálculo do Imposto" panel opens
    };
    QString mensagem;
    QString tipo; // "I" or "E"
    QString foco; // the control to focus, or empty
    Acao acao = Acao::Nenhuma;
    bool pergunta = false; // a question: the window asks; the default answer stops
    bool padraoSim = false; // the question's default answer is Yes
};

// --- The header.

struct CabecalhoValidacao {
    int empresa = 0;
    bool inserindo = false;   // a new movement ("Novo")
    bool focoNoCFOP = false;  // the CFOP code lookup holds the focus
    QString cfop;             // the CFOP code lookup's value
    QString foraEstado;       // FORA_ESTADO of the CFOP row
    QString ufParceiro, ufFilial;
    QString doc;              // DOC as typed
    int codForn = 0;
    QString serie, especie, flag;
    QString vrProdutos;       // VR_PRODUTOS as typed
    int itens = 0;
    bool nfComplementar = false;
    int lancComplemento = 0;
    QDateTime dtEmissao, data, dtSaida; // an empty date counts as the earliest
    QDate dataServidor;
    int codDiv = 0;
    int codFilDest = 0;       // 0: no destination branch
    QString tipo;             // '1' fiscal note
    double vrIcms = 0, stVrIcms = 0;
    QString chaveFiscal, chaveFiscalRef;
};

// ValidaCabecalho in its order. `dataConfirmada`: the clerk already answered Yes to the entry
// date off the server's date. `chave`: the access key refusal of a fiscal note, when any.
std::optional<RecusaEntrada> ValidaCabecalho(db::Database &db, const CabecalhoValidacao &c,
                                             bool dataConfirmada,
                                             const std::optional<QString> &chave);

// Another movement of the current company with the header's partner, number, series, species
// and partner kind: the refusal "Documento já cadastrado !…". Only for a new movement whose
// CFOP lookup does not hold the focus.
std::optional<RecusaEntrada> VerificaDocumentoDuplicado(db::Database &db,
                                                        const CabecalhoValidacao &c);

// --- The item.

struct ItemValidacao {
    QString produto, qtd, vrUnit; // as typed
    int filialEstoque = 0;        // the physical-stock branch, 0 when none is shown
    double stPercMva = 0, icms = 0;
    bool notaFiscal = false, escrituraFiscal = false;
    QVariant aliqPis, cstPis, aliqCofins, cstCofins; // null when empty
    bool camposOriginais = false; // HAB_CAMPOS_ORIG_NF 'S'
    double qtdNum = 0, vrUnitNum = 0, vrDesconto = 0;
    double qtdOrig = 0, vrUnitOrig = 0;
    QString unidOrig, unidProduto;
};

// ValidaItem in its order; `stConfirmado`: the clerk went on past the ST-with-own-ICMS question.
std::optional<RecusaEntrada> ValidaItem(const ItemValidacao &i, bool stConfirmado);

// --- The item's tax situations (a fiscal note). The figures the check recomputes and the
// codes it maps stay in the item, whatever the result.

// The IPI and PIS figures are worked out again by the detail window's rules, the COFINS ones
// by this check's own (an empty base takes the item total), before the codes are read.
std::optional<RecusaEntrada> ValidaCSTItem(db::Database &db, ItemFiscalDetalhe &item);

// --- The item value exits.

struct ValoresItem {
    double qtd = 0, vrUnit = 0, vrDesconto = 0, vrTotal = 0;
    bool vrUnitVazio = false;
};

// Leaving "Vr.Total" with `texto` typed: the unit value from the total and the discount.
// `focoDestino` names the control the focus went to ("VRUNIT", "VR_DESCONTO", "PRODUTO").
std::optional<RecusaEntrada> SaidaTotalItem(ValoresItem &v, const QString &texto,
                                            const QString &focoDestino);
// Leaving "Vlr.Desconto": the total from quantity, unit value and discount.
std::optional<RecusaEntrada> SaidaDescontoItem(ValoresItem &v, const QString &focoDestino);

// The link a sales return's receivable carries in CR_TITULO.OBS.
QString VinculoTituloMovimento(int lanc);

} // namespace tarvo::receipt
