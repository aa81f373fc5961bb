/*
 * Holds the draft's rules that depend on the document kind, together with its selection, its item
 * lookup and its two levels of clearing. Documents and items carry the key under the same field
 * name, which lets one campoChave serve both sides of a match.
 */
#include "invoicing/return_draft.h"

namespace tarvo::invoicing {

QString DevolucaoRascunho::campoChave() const
{
    switch (tipo) {
    case TipoNotaDevolucao::Emitida:
        return QStringLiteral("COD_LANC");
    case TipoNotaDevolucao::Entrada:
        return QStringLiteral("LANC");
    case TipoNotaDevolucao::Cupom:
        // Coupons leave the switch for the return below it, so every path yields a name.
        break;
    }
    return QStringLiteral("COD_PED");
}

QString DevolucaoRascunho::campoCfopItem() const
{
    switch (tipo) {
    case TipoNotaDevolucao::Emitida:
        return QStringLiteral("CFOP_NFS");
    case TipoNotaDevolucao::Entrada:
        return QStringLiteral("CFOP_NFE");
    case TipoNotaDevolucao::Cupom:
        break;
    }
    return QStringLiteral("CFOP");
}

QString DevolucaoRascunho::campoNumero() const
{
    switch (tipo) {
    case TipoNotaDevolucao::Emitida:
        return QStringLiteral("NF");
    case TipoNotaDevolucao::Entrada:
        return QStringLiteral("DOC");
    case TipoNotaDevolucao::Cupom:
        break;
    }
    return QStringLiteral("NumVenPDV");
}

QList<int> DevolucaoRascunho::selecionados() const
{
    QList<int> list;
    // Ascending positions, so the first entry is the topmost ticked document.
    for (int i = 0; i < documentos.size(); ++i)
        if (documentos[i].selecionado)
            list.append(i);
    return list;
}

int DevolucaoRascunho::documentoDoItem(const ItemDevolucao &item) const
{
    const QString chave = campoChave();
    // Coupon items keep their branch in COD_FIL. Key 500 of branch 1 must not match key 500 of
    // branch 2.
    const QString filialItem = cupom() ? QStringLiteral("COD_FIL") : QStringLiteral("COD_DIV");
    for (int i = 0; i < documentos.size(); ++i) {
        const DocumentoDevolucao &d = documentos[i];
        if (d.inteiro(chave) == item.valor(chave).toInt() &&
            d.inteiro(QStringLiteral("COD_DIV")) == item.valor(filialItem).toInt())
            return i;
    }
    return -1;
}

void DevolucaoRascunho::limpaItens()
{
    // Documents, ticks, cabecalho, dataSaida and crtDivisao survive, so a repeated Next keeps its
    // selection.
    itens.clear();
    clientesCupom.clear();
    totais = TotaisDevolucao{};
    destinatario = DestinatarioDevolucao{};
    obs.clear();
    obsFiscal.clear();
    totaisBase.reset();
    possuiCSOSN = false;
}

void DevolucaoRascunho::limpa()
{
    documentos.clear();
    limpaItens();
}

} // namespace tarvo::invoicing
