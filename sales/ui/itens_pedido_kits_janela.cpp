/*
 * Carries out a kit insertion on the order window's datasets, with a way back. Guarda takes images
 * of the items and composition links and keeps the order value, and Restaura puts them back, so
 * Guarda has to run before anything changes. In between, Remove, Renumera and SubtraiValorPedido
 * adjust the earlier lines, and Insere keys each new line through the window and links it to its
 * composition items. A refused line ends in an exception, and calling Restaura is left to the
 * caller.
 */
#include "sales/ui/itens_pedido_kits_janela.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

ItensPedidoKitsJanela::ItensPedidoKitsJanela(TF_pedido &janela, Tdm_venda &dm,
                                             ContextoItensKit contexto,
                                             QList<ComposicaoKit> composicoes)
    : janela_(janela), dm_(dm), contexto_(std::move(contexto)), composicoes_(std::move(composicoes))
{
}

void ItensPedidoKitsJanela::Guarda()
{
    db::Dataset &items = dm_.tbPed_item;
    if (!items.Active())
        items.Open();
    // Settles a pending edit first, so the image is not taken in the middle of a half-typed line.
    items.CheckBrowseMode();
    itens_ = items.TakeImage();
    // When the links' dataset is closed no image is taken, and Restaura then leaves that dataset
    // alone.
    if (dm_.cdsItensComposicoesPed.Active())
        itensComposicoes_ = dm_.cdsItensComposicoesPed.TakeImage();
    valorPedido_ = dm_.tbPedido.FieldByName(u"VR_PEDIDO"_s).Value();
}

void ItensPedidoKitsJanela::Restaura()
{
    db::Dataset &items = dm_.tbPed_item;
    // A line left in insert or edit by a failed insertion is dropped before the image replaces the
    // rows.
    if (items.State() == db::DatasetState::Insert || items.State() == db::DatasetState::Edit)
        items.Cancel();
    if (itens_)
        items.RestoreImage(*itens_);
    if (itensComposicoes_)
        dm_.cdsItensComposicoesPed.RestoreImage(*itensComposicoes_);
    db::Dataset &pedido = dm_.tbPedido;
    // Edit is called only from browse: an order already being inserted or edited stays in that
    // state with its other unsaved fields.
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    pedido.FieldByName(u"VR_PEDIDO"_s).SetValue(valorPedido_);
    items.SetTag(0);
}

void ItensPedidoKitsJanela::Remove(int item)
{
    db::Dataset &items = dm_.tbPed_item;
    if (items.Locate(u"ITEM"_s, item))
        items.Delete();
}

// Nothing here checks that `para` is free, so the caller's order matters. To move items 3 and 4
// down by one, 3 to 2 goes before 4 to 3; the other way round, two lines would claim number 3.
void ItensPedidoKitsJanela::Renumera(int de, int para)
{
    db::Dataset &items = dm_.tbPed_item;
    if (!items.Locate(u"ITEM"_s, de))
        return;
    items.Edit();
    items.FieldByName(u"ITEM"_s).SetValue(para);
    items.Post();
}

void ItensPedidoKitsJanela::SubtraiValorPedido(double valor)
{
    db::Dataset &pedido = dm_.tbPedido;
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    db::Field &total = pedido.FieldByName(u"VR_PEDIDO"_s);
    // Rounding at each subtraction keeps binary residue from building up in the total: 100.30 less
    // 20.10 is stored as 80.20.
    total.SetValue(ArredondaValor(total.AsFloat() - valor, 2));
}

const ItemComposicaoKit *ItensPedidoKitsJanela::origem(const std::pair<int, int> &posicao) const
{
    // The first number is matched against NUM_COMP, while the second is a zero-based index into
    // that composition's items: (2, 0) is the first item of composition 2. The pointer returned
    // points into composicoes_, so it holds only while that list is unchanged.
    for (const ComposicaoKit &c : composicoes_)
        if (c.NUM_COMP == posicao.first && posicao.second >= 0 && posicao.second < c.itens.size())
            return &c.itens[posicao.second];
    return nullptr;
}

void ItensPedidoKitsJanela::Insere(const ItemKitPedido &kit)
{
    const QString nome = QString::number(kit.COD_PROD) + u" - "_s + kit.DESCRICAO + u"!"_s;
    if (progresso)
        progresso(u"Inserindo Item "_s + nome);
    const ItemComposicaoKit vazio;
    // Only the first origin supplies the item's data; with no origin, or one that is not found,
    // the default-built `vazio` is used.
    const ItemComposicaoKit *primeira = kit.origens.isEmpty() ? nullptr : origem(kit.origens[0]);
    const ItemComposicaoKit &dados = primeira ? *primeira : vazio;
    const bool inserido =
        janela_.InsereItemKit(kit.ITEM, kit.COD_PROD, [&](ItemPedido &item, db::Dataset &linha) {
            EmbalagemItem caixas;
            caixas.FATOR_QTD = linha.FieldByName(u"FATOR_QTD"_s).AsFloat();
            caixas.FATOR_UND = linha.FieldByName(u"FATOR_UND"_s).AsString().trimmed();
            caixas.PE_QTD = linha.FieldByName(u"PE_QTD"_s).AsFloat();
            caixas.PE_UND = linha.FieldByName(u"PE_UND"_s).AsString().trimmed();
            CompletaItemKit(
                dm_.Connection(), contexto_, kit, dados, item, caixas,
                [](const QString &texto, const QString &tipo) { MensagemSistema(texto, tipo); });
            // A factor still at zero writes neither quantity nor unit, so the line keeps what it
            // had. The PE pair follows the same rule independently.
            if (caixas.FATOR_QTD != 0) {
                linha.FieldByName(u"FATOR_QTD"_s).SetValue(caixas.FATOR_QTD);
                linha.FieldByName(u"FATOR_UND"_s).SetValue(caixas.FATOR_UND);
            }
            if (caixas.PE_QTD != 0) {
                linha.FieldByName(u"PE_QTD"_s).SetValue(caixas.PE_QTD);
                linha.FieldByName(u"PE_UND"_s).SetValue(caixas.PE_UND);
            }
        });
    // One refused item leaves the order as it was: the compositions go in whole or not at all.
    if (!inserido)
        throw Error(u"O produto "_s + QString::number(kit.COD_PROD) +
                    u" não pôde ser inserido no pedido. As composições não foram inseridas."_s);
    // A line grouped from three origins is inserted once, linked three times and announced as
    // grouped twice.
    for (qsizetype i = 0; i < kit.origens.size(); ++i) {
        if (i > 0 && progresso)
            progresso(u"Agrupando Item "_s + nome);
        VinculaItemComposicaoKit(dm_, kit.origens[i].first, kit.origens[i].second, kit.ITEM);
    }
}

} // namespace tarvo::sales
