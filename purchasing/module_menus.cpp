#include "purchasing/module_menus.h"

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

using L = LinhaMenuModulo;
using I = LinhaMenuModulo::Instancia;
using E = EspecialMenu;

L unica(const char16_t *caption, const char16_t *classe)
{
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    return l;
}

L nova(const char16_t *caption, const char16_t *classe)
{
    L l = unica(caption, classe);
    l.instancia = I::Nova;
    return l;
}

L semUso(L l)
{
    l.gravaUso = false;
    return l;
}

L modal(L l, bool centralizada)
{
    l.modal = true;
    l.centralizada = centralizada;
    l.top = -1;
    l.left = -1;
    return l;
}

L origem(L l, const char16_t *modulo)
{
    l.moduloOrigem = QString::fromUtf16(modulo);
    return l;
}

L especial(L l, E e)
{
    l.especial = e;
    return l;
}

L seFechada(L l)
{
    l.instancia = I::UnicaSeFechada;
    return l;
}

QList<L> montaCompras()
{
    return {
        unica(u"Compradores", u"TfrmComprador"),
        unica(u"Emissão do Pedido", u"TfrmPed_Compra"),
        unica(u"Autorização", u"TfrmAutPed_Compra"),
        unica(u"Autorizadores", u"TfrmAutorizador"),
        unica(u"Histórico p/ Fornecedor", u"TfrmConsHistCompForn"),
        unica(u"Histórico p/ Produtos", u"TfrmConsHistCompProd"),
        unica(u"Sugestão/Nec. de Compras", u"TfrmSugNecCompra"),
        semUso(unica(u"Rel. cotações", u"TR_sit_cot")),
        semUso(unica(u"Pedidos em aberto", u"TR_pedaberto")),
        unica(u"Previsão Financeira de Compras", u"TfrmPrevFinanceira"),
        unica(u"Conferência Cega", u"TfrmConferenciaCega"),
        unica(u"Cancelamento Pedido de Compra", u"TfrmCancelaPedCompra"),
        unica(u"Balizamento de Compras", u"TfrmBalizamentoCompra"),
        unica(u"Posição Para Compras", u"TfrmrptRelPosicaoParaCompras"),
        modal(nova(u"Impressão Pedido de Compra", u"TfrmImpGraficaPedCompra"), false),
        unica(u"Atualização de Estoques", u"TfrmAtualizacaoEstoqMin"),
        origem(unica(u"Departamentos", u"TfrmDeptos"), u"Compras"),
        origem(unica(u"Seção - Compras", u"TfrmSecao"), u"Compras"),
        origem(unica(u"Categoria/Local - Compras", u"TfrmLocal"), u"Compras"),
        unica(u"Cadastro Relação Prod. x Forn.", u"TfrmCadRelProdxForn"),
        unica(u"Relação Prod. x Forn.", u"TfrmRelProdxForn"),
        unica(u"Processa Prod. x Forn.", u"TfrmProcessaRelProdxForn"),
        unica(u"Centro de Custo", u"TfrmCentroCustoCompras"),
        unica(u"Cadastro de Requisição", u"TfrmRequisicaoCompra"),
        unica(u"Autorizar Requisições", u"TfrmAutorizaRequisicao"),
        unica(u"Lote para Cotação", u"TfrmMontaLoteCota"),
        unica(u"Envia Lote de Cotação", u"TfrmEnviaLoteCota"),
        unica(u"Cadastro de Cotação", u"TfrmCadCotacao"),
        unica(u"Escolha do Fornecedor", u"TfrmEscolhaFornecedor"),
        unica(u"Processa Pedido", u"TfrmProcessaPDCompra"),
        unica(u"Acompanhamento para Compras", u"TrptrelAcompCompras"),
        unica(u"Pedido de Compras", u"TrptrelPedidoCompras"),
        origem(unica(u"Sub-Categoria", u"TfrmSubCategoria"), u"Compras"),
        unica(u"Reabertura", u"TfrmReabrePedCompra"),
        unica(u"Layout do Pedido de Compra", u"TfrmLayoutPedidoCompra"),
        modal(unica(u"Análise ABC - Compras", u"TfrmAnaliseABC_Compras"), true),
        unica(u"Parâmetros Sugestão de Compras", u"TfrmParamSugestaoCompras"),
    };
}

QList<L> montaEstoques()
{
    return {
        unica(u"Mercadoria", u"TfrmMercadoria"),
        unica(u"Marcas", u"TfrmMarcas"),
        unica(u"Classes", u"TfrmClasses"),
        unica(u"Unidades", u"TfrmUnidades"),
        unica(u"Fabricantes", u"TfrmFabricantes"),
        unica(u"Tipos", u"TfrmTipos"),
        unica(u"Embalagem", u"TfrmEmbalagem"),
        unica(u"Setor Balança", u"TfrmSetorBalanca"),
        unica(u"Setor Estoque", u"TfrmSetEstoque"),
        unica(u"Textos fiscais", u"TfrmTextosFiscais"),
        unica(u"Produtos", u"TF_Produtos"),
        unica(u"Produto", u"TfrmProdutos"),
        unica(u"Processamentos", u"TfrmProcessamentos"),
        nova(u"Movimentação Estoque", u"TF_movim_est"),
        nova(u"Alteração de preços", u"TF_alterapreco"),
        nova(u"Movimentação", u"TF_consMovim"),
        seFechada(unica(u"Estoque Valorizado", u"TfrmrptRelEstValorizado")),
        nova(u"Lista de preço I", u"TR_listapreco"),
        nova(u"Lista de preço II", u"TfrmRelLstPrecoII"),
        nova(u"Etiquetas", u"TfrmrptrelEtiquetas"),
        nova(u"Inventário", u"TF_invent"),
        nova(u"Gera Prod.Filizola", u"TF_gera_filizola"),
        nova(u"Gerenciamento", u"TfrmPrinc"),
        nova(u"Relatório Produtos I", u"TR_produtos"),
        unica(u"Movimentação (Ult. Fechto)", u"TfrmMovtoEstoqFisUltFechto"),
        unica(u"Recebimentos por Fornecedor", u"TfrmRelRecbtoFornec"),
        unica(u"Fornecedor", u"TfrmEDIFornec"),
        unica(u"Não Processados", u"TfrmLancNProc"),
        unica(u"Kits para venda", u"TfrmArvoreProdutos"),
        unica(u"Ajuste Manual", u"TfrmAjusteManualValidade"),
        unica(u"Relatório de Acompanhamento", u"TfrmAcompanhamentoValidade"),
        especial(unica(u"Estoque Empenhado", u"TrptRelEstoqEmpenho"), E::EmpenhoEstoque),
        unica(u"NFe Entrada", u"TfrmNFeEntrada"),
        unica(u"Setor de Estoque", u"TfrmrptrelProdSetEst"),
        unica(u"Relatório Recebimentos", u"TfrmrptrelRecebimentos"),
        unica(u"Estoque Valorizado na Data", u"TfrmrptrelEstValorData"),
        modal(nova(u"Alteração de Preços II", u"TF_alteraprecoII"), true),
        unica(u"Etiquetas por Peso", u"TrptrelEtiquetasPeso"),
        unica(u"Entradas X Produtos S/ Movto", u"TrptrelEntProdSMovto"),
        modal(nova(u"Fechamento Custo Médio - Estoques", u"TfrmFechtoEstCustoMedio"), true),
        unica(u"Relatório Custo Médio", u"TrptrelEstCustoMedio"),
        unica(u"Classificação SIF/SISP", u"TfrmClassificacaoSIF"),
        unica(u"Controle de Entradas", u"TrptrelControleSIFEntradas"),
        unica(u"Controle de Saídas", u"TrptrelControleSIFSaidas"),
        unica(u"Controle por Romaneio", u"TrptrelControleSIFRomaneio"),
        unica(u"Conhecimento de Transporte", u"TfrmNFConhecimentoTransp"),
        modal(unica(u"Classificação/Manipulação", u"TfrmClassifManipProd"), true),
        unica(u"Recebimento por Produto", u"TfrmRecebimentoPorProd"),
        modal(unica(u"Atualizador Fiscal - Estoques", u"TfrmAtualizadorFiscalProd"), true),
        origem(unica(u"Departamentos - Estoques", u"TfrmDeptos"), u"Estoques"),
        origem(unica(u"Seção", u"TfrmSecao"), u"Estoques"),
        origem(unica(u"Categoria/Local", u"TfrmLocal"), u"Estoques"),
        origem(unica(u"Sub-Categoria - Estoques", u"TfrmSubCategoria"), u"Estoques"),
        unica(u"Giro de Estoque", u"TrptrelGiroEstoque"),
        unica(u"Tipo Setor Estoque", u"TfrmTipoSetorEstoque"),
        unica(u"Parâmetros Consórcio Empresarial", u"TfrmParamConsEmp"),
        unica(u"Processo Consórcio Empresarial", u"TfrmConsEmpPedSup"),
        unica(u"Transações Estoque - Entrada", u"TfrmTransacaoAvulsaEntrada"),
        unica(u"Transações Estoque - Saída", u"TfrmTransacaoAvulsaSaida"),
        unica(u"Transações Estoque - Contagem", u"TfrmTransacaoAvulsaContagem"),
        unica(u"Controle de Saldo", u"TrptrelControleSaldoSIF"),
        unica(u"Rel. Alteração de Preços", u"TfrmHistAltPrc"),
        modal(nova(u"Alteração de Preços III", u"TfrmAlteracaoPrecosIII"), true),
        unica(u"Produtos Similares", u"TfrmCadProdsSimilares"),
        especial(unica(u"Empenho por Filial", u"TfrmEmpenhoFilial"), E::EmpenhoFilial),
        unica(u"Devolução", u"TfrmDevolucaoNF"),
        unica(u"Transferência entre Filiais", u"TfrmTransfFiliais"),
        especial(unica(u"Parâmetros - Transf. entre Filiais", u"TfrmParamTransfFiliais"),
                 E::OrigemMenu),
        unica(u"Relatório Produtos II", u"TrptRelProdutosII"),
        unica(u"Movimentação de Produtos", u"TrptrelMovProdutos"),
        modal(nova(u"Grid de Análises de Produtos", u"TfrmGridAnalisesProdutos"), false),
        unica(u"Transações Estoque - Consultas", u"TrptrelTransacaoAvulsa"),
    };
}

LinhaCatalogoModulo c(int menu, int item, const char16_t *descricao)
{
    return {SistemaCompras(), menu, item, QString::fromUtf16(descricao)};
}

LinhaCatalogoModulo e(int menu, int item, const char16_t *descricao)
{
    return {SistemaEstoques(), menu, item, QString::fromUtf16(descricao)};
}

} // namespace

QString SistemaCompras()
{
    return QStringLiteral("Compras");
}

QString SistemaEstoques()
{
    return QStringLiteral("Estoques");
}

const QList<LinhaMenuModulo> &TabelaMenuCompras()
{
    static const QList<LinhaMenuModulo> tabela = montaCompras();
    return tabela;
}

const QList<LinhaMenuModulo> &TabelaMenuEstoques()
{
    static const QList<LinhaMenuModulo> tabela = montaEstoques();
    return tabela;
}

QStringList ClassesMenusModulos()
{
    QStringList classes;
    for (const auto *tabela : {&TabelaMenuCompras(), &TabelaMenuEstoques()})
        for (const LinhaMenuModulo &linha : *tabela)
            if (!classes.contains(linha.classe))
                classes << linha.classe;
    return classes;
}

QString RecusaEmpenho(db::Database &db, EspecialMenu especial)
{
    if (especial != E::EmpenhoEstoque && especial != E::EmpenhoFilial)
        return {};
    QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO"));
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("N"))
        return {};
    return especial == E::EmpenhoEstoque
               ? QStringLiteral("O parâmetro Habilita Empenho de Pedidos não está habilitado")
               : QStringLiteral("O parâmetro de Empenho de Pedidos não está habilitado");
}

const QList<LinhaCatalogoModulo> &LinhasCatalogoModulos()
{
    // No group bears a routine's caption, which would open that routine. Kept where their
    // windows read rights: Compras 1/5-7 (hierarchy), 4/3 and 4/5 (approval, reopening);
    // Estoques 1/1-20 (registers; 1/3 is also the processing window's), 2/1 (movements),
    // 2/3 (incoming NF-e), 2/5 (freight bills), 2/6, 2/7, 8/1, 11/1-3 (stock transactions).
    static const QList<LinhaCatalogoModulo> linhas{
        c(1, 0, u"Cadastros"),
        c(1, 1, u"Compradores"),
        c(1, 2, u"Autorizadores"),
        c(1, 3, u"Centro de Custo"),
        c(1, 4, u"Departamentos"),
        c(1, 5, u"Seção - Compras"),
        c(1, 6, u"Categoria/Local - Compras"),
        c(1, 7, u"Sub-Categoria"),
        c(1, 8, u"Cadastro Relação Prod. x Forn."),
        c(1, 9, u"Parâmetros Sugestão de Compras"),
        c(2, 0, u"Cotações"),
        c(2, 1, u"Cadastro de Requisição"),
        c(2, 2, u"Autorizar Requisições"),
        c(2, 3, u"Lote para Cotação"),
        c(2, 4, u"Envia Lote de Cotação"),
        c(2, 5, u"Cadastro de Cotação"),
        c(2, 6, u"Escolha do Fornecedor"),
        c(2, 7, u"Processa Pedido"),
        c(2, 8, u"Rel. cotações"),
        c(3, 0, u"Relatórios"),
        c(3, 1, u"Histórico p/ Fornecedor"),
        c(3, 2, u"Histórico p/ Produtos"),
        c(3, 3, u"Pedidos em aberto"),
        c(3, 4, u"Posição Para Compras"),
        c(3, 5, u"Acompanhamento para Compras"),
        c(3, 6, u"Pedido de Compras"),
        c(3, 7, u"Relação Prod. x Forn."),
        c(3, 8, u"Análise ABC - Compras"),
        c(4, 0, u"Pedidos"),
        c(4, 1, u"Emissão do Pedido"),
        c(4, 2, u"Impressão Pedido de Compra"),
        c(4, 3, u"Autorização"),
        c(4, 4, u"Cancelamento Pedido de Compra"),
        c(4, 5, u"Reabertura"),
        c(4, 6, u"Layout do Pedido de Compra"),
        c(4, 7, u"Previsão Financeira de Compras"),
        c(5, 0, u"Sugestão de Compras"),
        c(5, 1, u"Sugestão/Nec. de Compras"),
        c(5, 2, u"Balizamento de Compras"),
        c(5, 3, u"Processa Prod. x Forn."),
        c(5, 4, u"Atualização de Estoques"),
        c(6, 0, u"Recebimento"),
        c(6, 1, u"Conferência Cega"),
        e(1, 0, u"Cadastros"),
        e(1, 1, u"Mercadoria"),
        e(1, 2, u"Marcas"),
        e(1, 3, u"Classes"),
        e(1, 4, u"Produtos"),
        e(1, 5, u"Seção"),
        e(1, 6, u"Categoria/Local"),
        e(1, 7, u"Sub-Categoria - Estoques"),
        e(1, 8, u"Unidades"),
        e(1, 9, u"Fabricantes"),
        e(1, 10, u"Tipos"),
        e(1, 11, u"Embalagem"),
        e(1, 12, u"Setor Balança"),
        e(1, 13, u"Setor Estoque"),
        e(1, 14, u"Textos fiscais"),
        e(1, 15, u"Produto"),
        e(1, 16, u"Kits para venda"),
        e(1, 18, u"Classificação SIF/SISP"),
        e(1, 19, u"Departamentos - Estoques"),
        e(1, 21, u"Tipo Setor Estoque"),
        e(1, 22, u"Produtos Similares"),
        e(2, 0, u"Movimentações"),
        e(2, 1, u"Movimentação Estoque"),
        e(2, 2, u"Alteração de Preços II"),
        e(2, 3, u"NFe Entrada"),
        e(2, 4, u"Não Processados"),
        e(2, 5, u"Conhecimento de Transporte"),
        e(2, 6, u"Classificação/Manipulação"),
        e(2, 7, u"Alteração de preços"),
        e(2, 8, u"Alteração de Preços III"),
        e(2, 9, u"Processamentos"),
        e(2, 10, u"Inventário"),
        e(2, 11, u"Gerenciamento"),
        e(2, 12, u"Atualizador Fiscal - Estoques"),
        e(2, 13, u"Fechamento Custo Médio - Estoques"),
        e(2, 14, u"Devolução"),
        e(2, 15, u"Gera Prod.Filizola"),
        e(2, 16, u"Grid de Análises de Produtos"),
        e(3, 0, u"Relatórios"),
        e(3, 1, u"Movimentação"),
        e(3, 2, u"Estoque Valorizado"),
        e(3, 3, u"Lista de preço I"),
        e(3, 4, u"Lista de preço II"),
        e(3, 5, u"Etiquetas"),
        e(3, 6, u"Relatório Produtos I"),
        e(3, 7, u"Movimentação (Ult. Fechto)"),
        e(3, 8, u"Recebimentos por Fornecedor"),
        e(3, 9, u"Estoque Empenhado"),
        e(3, 10, u"Setor de Estoque"),
        e(3, 11, u"Relatório Recebimentos"),
        e(3, 12, u"Estoque Valorizado na Data"),
        e(3, 13, u"Etiquetas por Peso"),
        e(3, 14, u"Entradas X Produtos S/ Movto"),
        e(3, 15, u"Relatório Custo Médio"),
        e(3, 16, u"Recebimento por Produto"),
        e(3, 17, u"Giro de Estoque"),
        e(3, 18, u"Rel. Alteração de Preços"),
        e(3, 19, u"Relatório Produtos II"),
        e(3, 20, u"Movimentação de Produtos"),
        e(4, 0, u"EDI"),
        e(4, 1, u"Fornecedor"),
        e(5, 0, u"SIF/SISP"),
        e(5, 1, u"Controle de Entradas"),
        e(5, 2, u"Controle de Saídas"),
        e(5, 3, u"Controle por Romaneio"),
        e(5, 4, u"Controle de Saldo"),
        e(6, 0, u"Consórcio Empresarial"),
        e(6, 1, u"Parâmetros Consórcio Empresarial"),
        e(6, 2, u"Processo Consórcio Empresarial"),
        e(7, 0, u"Transferências"),
        e(7, 1, u"Transferência entre Filiais"),
        e(7, 2, u"Parâmetros - Transf. entre Filiais"),
        e(7, 3, u"Empenho por Filial"),
        e(8, 0, u"Validade"),
        e(8, 1, u"Ajuste Manual"),
        e(8, 2, u"Relatório de Acompanhamento"),
        e(11, 0, u"Transações Estoque"),
        e(11, 1, u"Transações Estoque - Entrada"),
        e(11, 2, u"Transações Estoque - Saída"),
        e(11, 3, u"Transações Estoque - Contagem"),
        e(11, 4, u"Transações Estoque - Consultas"),
    };
    return linhas;
}

void seedModuleMenus(db::Database &db)
{
    QList<app::LinhaCatalogoMenu> linhas;
    for (const LinhaCatalogoModulo &row : LinhasCatalogoModulos())
        linhas.append({row.sistema, row.menu, row.item, row.descricao});
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Deixa);
}

} // namespace tarvo::purchasing
