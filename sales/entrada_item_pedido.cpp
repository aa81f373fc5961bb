#include "sales/entrada_item_pedido.h"

#include "sales/pedido_estado.h"

namespace tarvo::sales {

CodigoDigitado InterpretaCodigoDigitado(const QString &texto, int, bool)
{
    return {false, texto.trimmed(), 0};
}
QString ConsultaCodigoBarrasProduto(db::Database &, int, const QString &) { return {}; }
std::optional<ProdutoItemPedido> LocalizaProdutoPedido(db::Database &db, int company, int,
                                                       const ParametrosItemPedido &,
                                                       const QString &codigo, QString &)
{
    return LeProdutoItemPedido(db, company, codigo.toInt());
}
QString VerificaAtividadeProduto(db::Database &, int, int, const ParametrosItemPedido &,
                                 const ProdutoItemPedido &)
{
    return {};
}
QString CanceladoInicialItem(db::Database &, int, int, const ParametrosItemPedido &,
                             const ProdutoItemPedido &)
{
    return QStringLiteral("N");
}
bool ProdutoAtivoFilial(db::Database &, int, int, const ProdutoItemPedido &) { return true; }
double RetornaCustoFilial(db::Database &, int, int, int) { return 0; }
double CustoInicialItem(db::Database &, int, int, const ParametrosItemPedido &,
                        const ProdutoItemPedido &produto, bool cancelado)
{
    return cancelado ? 0 : produto.VR_COMPRA;
}
int AtribuiFilialEstoqueFisico(db::Database &, int, const QVariant &, int orderBranch)
{
    return orderBranch;
}
double EstoqueFilial(db::Database &, int, int, int) { return 0; }
double EstoqueDisponivelItem(Tdm_venda &, int, int, const ParametrosItemPedido &,
                             const ProdutoItemPedido &, const SituacaoEstoqueItem &)
{
    return 0;
}
VerificacaoEstoque AvaliaEstoqueItem(const ParametrosItemPedido &, const EstadoPedido &, bool,
                                     double, double, const QString &, const QString &)
{
    return {};
}
double AjustaSinalQuantidade(double quantidade, const QString &) { return quantidade; }
bool ConverteUnidadeItem(ItemPedido &, const ProdutoItemPedido &) { return false; }
QString ValidaMultiplosItem(double, const ProdutoItemPedido &, const ParametrosItemPedido &)
{
    return {};
}
bool IniciaInclusaoItem(EstadoPedido &estado, bool, int, QString &)
{
    estado.InclusaoItem = 1;
    return true;
}

} // namespace tarvo::sales
