#pragma once

// The return invoice being prepared by the return wizard: the kind of the documents returned,
// the documents the search found (with their ticks), the items of the chosen ones with their
// values as loaded and as edited, the recipient and the return page's header figures. The
// search, the item loader and the choice of documents are functions over it; the wizard's grids
// only show it.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::invoicing {

enum class TipoNotaDevolucao { Emitida = 0, Entrada = 1, Cupom = 2 };
enum class TipoCupomDevolucao { ECF = 0, SAT = 1, NFCe = 2 };

// A message for the user: its text and kind ("I", "E").
struct AvisoDevolucao {
    QString mensagem;
    QString tipo = QStringLiteral("I");
};

// One document found by the search, in the list's field names (COD_DIV, NF, SERIE, …).
struct DocumentoDevolucao {
    QVariantMap campos;
    bool selecionado = false; // SELECIONAR "S"

    QVariant campo(const QString &nome) const { return campos.value(nome); }
    int inteiro(const QString &nome) const { return campos.value(nome).toInt(); }
};

// One item of a chosen document. `carregado` keeps the values as the loader read them (the
// return page rescales from them); `atual` holds the values being edited. QTD_ORG is what is
// left to return of the document's item.
struct ItemDevolucao {
    QVariantMap carregado;
    QVariantMap atual;
    bool parcial = false; // PARCIAL "S": chosen for the return

    QVariant valor(const QString &nome) const { return atual.value(nome); }
    double numero(const QString &nome) const { return atual.value(nome).toDouble(); }
    void define(const QString &nome, const QVariant &v) { carregado[nome] = v, atual[nome] = v; }
};

struct DestinatarioDevolucao {
    int codigo = 0;
    QString razaoSocial, nomeFantasia, cnpj, ie, endereco, numero, bairro, cep;
};

// The return page's header figures.
struct TotaisDevolucao {
    double baseIcms = 0, vrIcms = 0, baseSt = 0, vrSt = 0, produtos = 0, frete = 0, seguro = 0,
           despAcess = 0, ipi = 0, desconto = 0, cofins = 0, pis = 0, ii = 0, vrNf = 0;
    double pesoBruto = 0, pesoLiq = 0;
};

// The customer a coupon is returned to (cdsAux_CadCli): 0 for an unidentified consumer.
struct ClienteCupomDevolucao {
    int codDiv = 0;
    int codPed = 0;
    int codCli = 0;
};

// What the return page's header holds beyond the figures: treatment, exit time, transport,
// volumes, the body remark and the financial choice.
struct CabecalhoDevolucao {
    QString tratamento; // the fiscal treatment's DESCRICAO
    QString cfop;       // edtCFO
    QString horaSaida;  // "HH:mm", empty for none
    bool semFrete = false;
    int codTransp = -1; // -1: no carrier
    QString modalidadeFrete; // "0" to "4", empty for none
    QString qtdVol, especie, marca, numeracao;
    QString obsCorpoNf; // a draft value of the return, never the reference invoice's row
    bool geraFinanceiro = false;
    int tipoIntegracaoFinanceiro = -1; // 0 receivables, 1 negative payable; -1 none chosen
};

struct DevolucaoRascunho {
    TipoNotaDevolucao tipo = TipoNotaDevolucao::Emitida;
    TipoCupomDevolucao tipoCupom = TipoCupomDevolucao::ECF;
    bool parcial = false;

    QList<DocumentoDevolucao> documentos;
    QList<ItemDevolucao> itens;
    DestinatarioDevolucao destinatario;
    TotaisDevolucao totais;
    QString obs;
    // The treatment's remark (ICMS-ST and IPI moved out of their fields), rebuilt on each pass.
    QString obsFiscal;
    QDate dataSaida;
    CabecalhoDevolucao cabecalho;
    // The figures before the fiscal treatment moved anything, so that a second pass starts over.
    std::optional<TotaisDevolucao> totaisBase;

    int crtDivisao = 0;
    bool possuiCSOSN = false;
    QList<ClienteCupomDevolucao> clientesCupom;

    // The document key of the kind: COD_LANC, LANC or COD_PED.
    QString campoChave() const;
    // The field of an item that holds its return CFOP: CFOP_NFS, CFOP_NFE or CFOP.
    QString campoCfopItem() const;
    // The document's number as the messages and remarks show it.
    QString campoNumero() const;
    bool cupom() const { return tipo == TipoNotaDevolucao::Cupom; }

    QList<int> selecionados() const;
    // The document of an item (by its branch and key); -1 when none.
    int documentoDoItem(const ItemDevolucao &item) const;
    // Empties the item lists and everything taken from them.
    void limpaItens();
    // Back from any page: no results, no items.
    void limpa();
};

} // namespace tarvo::invoicing
