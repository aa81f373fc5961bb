/*
 * Maps each sales routine's caption to the window class it opens and to the way that window is
 * placed and shown. Rows are composed from small builders, each taking a row by value and
 * returning it changed, so a table entry reads from the inside out. Two static lists result, the
 * menu's own table and the rows for the order list's rights, and the caption lookup searches them
 * in that order. The graphic order print is settled apart: its row is marked, and the sales
 * parameter, read as text, then picks the window.
 */
#include "commercial/sales_menu_table.h"

#include "framework/db/database.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

using E = EspecialVendas;

// Starts a row with a caption, a class and a place; the other fields keep the struct's defaults,
// so the row opens a new, non-modal window in its own size. The place is top first, then left: 0,
// 240 means the upper edge, 240 from the left.
LinhaMenuVendas nova(const char16_t *caption, const char16_t *classe, int top, int left)
{
    // Zero is a real coordinate here and not "unset". Only -1 leaves the place to the window, and
    // the struct starts with that value, so a row built without this function keeps the window's
    // own position.
    LinhaMenuVendas l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.top = top;
    l.left = left;
    return l;
}

// The same as nova, but the class's single instance is used instead of a further window. It suits
// rows where a second copy of the window is not wanted.
LinhaMenuVendas unica(const char16_t *caption, const char16_t *classe, int top, int left)
{
    LinhaMenuVendas l = nova(caption, classe, top, left);
    l.unica = true;
    return l;
}

// Turns a finished row into a modal one. The place given to the inner builder is dropped, so the
// 0, 0 written in the modal rows has no effect, and centralizada tells whether the window is
// centred.
LinhaMenuVendas modal(LinhaMenuVendas l, bool centralizada)
{
    // The parameter is a copy, so changing it touches no row in the table; the same holds for
    // especial and tamanho.
    l.modal = true;
    l.centralizada = centralizada;
    // Both coordinates return to -1, the window's own position. modal(nova(u"Corte", u"TfrmCorte",
    // 0, 0), true) thus ends with top and left at -1 and centralizada true.
    l.top = -1;
    l.left = -1;
    return l;
}

// Marks a row whose opening the menu arranges itself. Class, place and size are left as they were,
// so the menu can still use them.
LinhaMenuVendas especial(LinhaMenuVendas l, EspecialVendas e)
{
    l.especial = e;
    return l;
}

// Sets the size in the order width, height. A 0 keeps the window's own measure on that side, so
// 860, 0 fixes the width alone, while the "Leão Jr.(Mate Leão)" row fixes both, 268 by 391.
LinhaMenuVendas tamanho(LinhaMenuVendas l, int largura, int altura)
{
    l.largura = largura;
    l.altura = altura;
    return l;
}

// Builds the whole table anew at each call; TabelaMenuVendas calls it once and keeps the result.
// Captions must match the catalogue's letter by letter, and each should occur once, because the
// lookup stops at the first match.
QList<LinhaMenuVendas> montaTabela()
{
    // Names the -1 for rows that are not modal but still keep the window's own position; modal
    // rows get the same value from modal.
    const int propria = -1;
    // For "Atendimento - Cliente", unica gives the class, the place 0, 0 and the single instance,
    // especial adds the mark, and tamanho sets the width to 1067 with the height left alone. It
    // shares the class TF_orcamentos with "Pedidos", so a class name does not identify a row; the
    // caption does.
    return {
        unica(u"Vendedores", u"TfrmVendedores", 0, 20),
        unica(u"Formas de Pagto", u"Tfrm_Fpgto", 20, 20),
        unica(u"Caixas", u"Tfrm_Caixas", 20, 20),
        unica(u"Mensagem Comercial", u"TfrmMsgCom", 20, 20),
        tamanho(especial(nova(u"Pedidos", u"TF_orcamentos", 0, 0), E::Pedidos), 860, 0),
        tamanho(especial(unica(u"Atendimento - Cliente", u"TF_orcamentos", 0, 0),
                         E::AtendimentoCliente),
                1067, 0),
        nova(u"Gestão do Pedido", u"TF_cancela", 0, 10),
        nova(u"Ficha por cliente", u"TF_fichacli", 20, 0),
        nova(u"Relatório de Vendas", u"TR_vendas", 0, 240),
        nova(u"Faturamento", u"TR_fat", 40, 20),
        modal(nova(u"Comissões", u"TR_comissao", 0, 0), false),
        modal(nova(u"Comissões II", u"TfrmRelComissaoII", 0, 0), false),
        modal(nova(u"Comissão sobre Faturamento", u"TfrmComissaoFaturamento", 0, 0), false),
        nova(u"Vendas por classes", u"TfrmRelVdaClasse", 0, 240),
        nova(u"Historico do cliente", u"TR_Hist_cliente", 0, 240),
        nova(u"Estatistica de vendas", u"TR_est_vda", 0, 240),
        nova(u"Clientes p/ vendedor", u"TfrmClientes", 0, 240),
        unica(u"Relatório Sep. de Mercadorias", u"TfrmSepMercadorias", 0, 240),
        especial(unica(u"Imp. Gráfica Ped.Vendas", u"TfrmImpGraficaPedVenda", 0, 240),
                 E::ImpGraficaPedido),
        unica(u"Pedidos Cancelados", u"TfrmRelPedCan", 0, 240),
        nova(u"Curva ABC", u"TfrmCurvaABC", 0, 240),
        nova(u"Gerar Arq.Produtos", u"TfrmGerArqTxt", 100, 100),
        nova(u"Capturar Movimento", u"TfrmCapMovPDV", 66, 200),
        especial(unica(u"Cancelamento Captura", u"TfrmCancelECF", 0, 0), E::CancelamentoCaptura),
        nova(u"Emissão", u"TfrmEmiBoleto", 0, 0),
        nova(u"Reimpressão", u"TfrmReimpBoleto", 0, 0),
        nova(u"Cancelamento", u"TfrmCancBoleto", 0, 0),
        nova(u"Negociação", u"TfrmNegociacaoPreco", 100, 100),
        nova(u"Movimento Interno", u"TF_orcamentos_vcusto", 40, 10),
        nova(u"Metas da Empresa", u"TfrmCadMetEmp", 40, 10),
        nova(u"Metas por Vendedor", u"TfrmCadMetVdr", 40, 10),
        nova(u"Períodos da Meta", u"TfrmCadMetPer", 40, 10),
        unica(u"Abertura", u"TfrmAberturaLoteDig", 40, 10),
        unica(u"Fechamento do Lote", u"TfrmFecLot", 10, 10),
        unica(u"Ajustes Sequencia", u"TfrmAjuSeq", 10, 10),
        unica(u"Positiv.Cliente", u"TfrmPosCliPro", 10, 10),
        unica(u"Cadastro", u"TfrmListaPreco2", 0, 0),
        nova(u"Lista de preços I", u"TR_listapreco", 0, 240),
        nova(u"Lista de preços II", u"TfrmRelLstPrecoII", 0, 240),
        unica(u"Lista de preços III", u"TfrmRelLstPrecoIII", 0, 240),
        unica(u"Lista de preços IV", u"TfrmRelLstPrecoIV", 0, 240),
        unica(u"Lista de preços V", u"TfrmRelLstPrecoV", 0, 240),
        unica(u"Lista de preços VI", u"TfrmListaPrecoVI", 0, 240),
        unica(u"Por Vendedor e Produto", u"TfrmComDifVendProd", 40, 20),
        unica(u"Por Vendedor e Classe Prod.", u"TfrmComDifVendClass", 40, 20),
        unica(u"Pedidos em Aberto por Produto", u"TF_consPedAbeProd", 40, 20),
        unica(u"Pedidos Faturados", u"TfrmRelPedFat", 0, 240),
        unica(u"Ajuste", u"TfrmRotVisAjuste", 40, 20),
        unica(u"Impressão", u"TrptImpRotVisitas", 0, 240),
        unica(u"Força de Vendas", u"TfrmIntegracaoFV", 20, 20),
        unica(u"Integração Danone", u"TfrmIntegracaoDANONE", 58, 375),
        unica(u"Imp. Ficha Cadastral", u"TfrmFichaCadastral", 0, 240),
        unica(u"Atualização", u"TfrmVDLstPrcAtualizacao", 20, 20),
        unica(u"Atualização II", u"TfrmVDLstPrcAtualizacaoII", 20, 20),
        unica(u"Vínculo Cliente x Produto", u"TfrmVincCliProd", 40, 20),
        unica(u"Supervisor de Vendas", u"TfrmSupervisorVda", 20, 20),
        unica(u"Contrato Comercial", u"TfrmContratoComercial", 20, 20),
        unica(u"Feriados", u"TfrmFeriados", 20, 20),
        unica(u"Prod. Vinc. Cliente", u"TrptProdVincCli", 0, 240),
        unica(u"Comissões III", u"TfrmrptRelComissaoIII", 0, 240),
        unica(u"Comissões IV", u"TfrmrptRelComissaoIV", 0, 240),
        unica(u"Copia Lista de Preços", u"TfrmCopiaLista", 0, 0),
        unica(u"Clientes sem Movto XX Meses", u"TfrmCliSemMovim", 0, 240),
        unica(u"Produtividade dos Vendedores", u"TfrmProdutividade_Vendedor", 0, 240),
        unica(u"Comissões V", u"TfrmComissoesV", 0, 240),
        unica(u"Comissões VI", u"TfrmComissoesVI", 0, 240),
        unica(u"Altera Lista Preço Clientes", u"TfrmAlteraListaPreco_Clientes", 20, 20),
        nova(u"Vendas por Cidades", u"TfrmRelVdaCidades", 0, 240),
        nova(u"Vendas por Fabricantes", u"TfrmRelVdaFabricante", 0, 240),
        unica(u"Pedidos PDA Por Vendedor", u"TfrmPedidosPDA_Por_Vendedor", 0, 240),
        unica(u"Diferença Venda x Lista", u"TfrmDifVendaLista", 0, 240),
        unica(u"Ficha por Cliente II", u"TfrmFichaCliII", 0, 240),
        unica(u"Pontuação de Produtos", u"TfrmPontuacaoProdutos", 10, 0),
        unica(u"Posição por Produto", u"TfrmrelPontuacaoProdutos", 0, 240),
        unica(u"Promotor de Vendas", u"TfrmPromotorVendas", 40, 0),
        unica(u"EDI", u"TfrmIntegracaoFV_EDI", 10, 0),
        nova(u"Tipos de Movimento", u"TfrmTipoMovVenda", 40, 10),
        nova(u"Integração Genexis", u"TfrmIntegracaoGenexis", 0, 240),
        nova(u"Preço Dif. por Cliente", u"TfrmPrecoDifCliente", 10, 0),
        unica(u"Classif. Clientes", u"TfrmClassCli", 0, 0),
        nova(u"Produtos S/ Movimentação", u"TfrmProdNPositiv", 0, 240),
        nova(u"Motivos de Não Venda", u"TfrmMotivoNVenda", 0, 0),
        nova(u"Prod. Não Positiv. P/ Cliente", u"TfrmProdNPositivPCliente", 0, 240),
        nova(u"Pedidos Cancelados P/ Usuário", u"TfrmrptrelPDCancPorUsuario", 0, 240),
        nova(u"Pedidos Faturados P/ Usuário", u"TfrmPDFatPorUsuario", 0, 240),
        tamanho(nova(u"Leão Jr.(Mate Leão)", u"TfrmIntegracaoMateLeao", 60, 400), 268, 391),
        nova(u"Múltiplas Listas por Cidade", u"TfrmMultiplasListaCidades", 0, 0),
        nova(u"Positivação de Vendas", u"TfrmPositivacaoVendas", 0, 240),
        nova(u"Objetivos por Vendedor", u"TfrmMetaVendaDanone", 0, 0),
        nova(u"Equipamentos para Exposição", u"TfrmEquipExposicao", 0, 0),
        nova(u"Clientes(Pré-Cadastro)", u"TfrmPreCadastroClientes", 0, 0),
        nova(u"Central do Cliente", u"TfrmCentralCliente", 0, 0),
        modal(nova(u"Corte", u"TfrmCorte", 0, 0), true),
        // An MDI child by its template, turned into a normal window for the modal loop.
        modal(nova(u"Inativação de Clientes", u"TfrmInativCli", 0, 0), true),
        nova(u"Solicitado X Atendido", u"TrptrelSolicXAtend", 0, 240),
        nova(u"Meta por Vendedor X Produto", u"TfrmMetasComVendProd", 0, 0),
        nova(u"Rel.Mensal Vendedor X Produto", u"TrptrelMetaMensalVendProd", 0, 240),
        unica(u"Pré Venda Avance", u"TfrmExportaPRVAvance", 0, 0),
        nova(u"Gerar Arq. Busca Preço", u"TfrmGerArqPrecoPDV", 0, 0),
        nova(u"Meta por Vendedor", u"TfrmMetasComVend", 0, 0),
        nova(u"Rel. Mensal Vendedor", u"TrptrelMetaMensalVend", 0, 240),
        modal(nova(u"Processamento de Meta p/ PDA", u"TfrmProcessaMetaPDA", 0, 0), true),
        nova(u"Por Vendedor e Faixa de Desconto", u"TfrmComissaoDesc", 50, 50),
        nova(u"Positivação de Vendas por Produto", u"TrptrelPositivacaoProduto", 0, 240),
        nova(u"Troca de Vendedor", u"TfrmTrocaVendedor", 0, 0),
        nova(u"Pedidos em Carteira", u"TrptrelPedidosEmCarteira", 0, 240),
        nova(u"Metas por Vendedor x Fabricante", u"TfrmMetasComVendFabric", 0, 0),
        nova(u"Rel. Mensal Vendedor x Fabricante", u"TrptrelMetaMensalVendFabric", 0, 240),
        nova(u"Metas por Vendedor x Classe", u"TfrmMetasComVendClasse", 0, 0),
        nova(u"Rel. Mensal Vendedor x Classe", u"TrptrelMetaMensalVendClasse", 0, 240),
        modal(nova(u"Substituição de Clientes", u"TfrmSubstituiClientes", 0, 0), true),
        nova(u"Layout do Pedido de Venda", u"TfrmLayoutPedidoVenda", 0, 0),
        nova(u"Análise Cesta de Itens", u"TrptrelAnaliseCestaItens", 0, 240),
        nova(u"Layout Etiquetas", u"TfrmLayoutEtiqPesoItemSepAut", 0, 0),
        nova(u"Relatório R2 Danone", u"TrptrelR2Danone", 0, 240),
        nova(u"Accera - Unilever", u"TfrmIntegracaoAccera", 60, 400),
        nova(u"Accera - Parâmetros", u"TfrmAcceraParametros", 60, 400),
        nova(u"Genexis - Parâmetros", u"TfrmGenexisParametros", 0, 0),
        modal(nova(u"Grid de Análises", u"TfrmGridAnalisesVendas", 0, 0), false),
        nova(u"Selmi - Parâmetros", u"TfrmSelmiParam", 0, 0),
        nova(u"Selmi - Geração", u"TfrmSelmiGeracao", 0, 0),
        // A normal hidden window by its own definition, shown as an MDI child.
        nova(u"Enviar Pedido de Venda por Email", u"TfrmEnviaPedVenda", 0, 240),
        unica(u"Relação de Não Venda", u"TrptrelNaoVenda", 0, 240),
        unica(u"Rel. Alteração de Preços", u"TfrmHistAltPrc", 0, 240),
        unica(u"Acompanhamento dos Caixas", u"TrptrelAcompanhamentoCaixasPDV", 0, 240),
        modal(unica(u"Localização - Pedido", u"TfrmAcompanhamentoLocalPed", 0, 0), true),
        unica(u"NeoGrid - Parâmetros", u"TfrmIntegracaoNeoGrid", 0, 0),
        unica(u"Heinz - Geração NeoGrid", u"TfrmIntegNeoGrid", 0, 240),
        modal(unica(u"Central de Faturamento", u"TfrmCentralFaturamento", 0, 0), false),
        unica(u"Credenciadoras de Cartões", u"TfrmCredenciadorasCartao", 0, 0),
        unica(u"Usuários PDV", u"TfrmPDVUsuarios", 0, 0),
        unica(u"Controles para Sangria", u"TfrmPDVControleSangria", 0, 0),
        unica(u"Kits Promocionais", u"TfrmKitsPromocionais", 0, 0),
        unica(u"Impressão de Etiquetas de Gôndola", u"TfrmImpressaoEtiquetasGondola", propria,
              propria),
        unica(u"Demonstrativo de Margem", u"TrptrelDemonstrativoMargem", 0, 240),
        // An open one is brought forward; a new one shows at its own position.
        unica(u"Integração Frutap - Geração", u"TfrmFrutapGeracao", propria, propria),
        unica(u"Integração Frutap - Parâmetros", u"TfrmFrutapParametros", propria, propria),
        unica(u"Preço Negociado por Rede", u"TfrmNegociacaoRede", 0, 0),
        unica(u"Por Vendedor e Margem de Lucro", u"TfrmComissaoVdrMargLucro", 0, 0),
        unica(u"Pedidos por produto", u"TrptrelPedidosPorProduto", 0, 240),
        unica(u"Consultoria Broker", u"TfrmOperacaoBroker", 0, 120),
        unica(u"Calculadora", u"TfrmCalculadoraImpostos", 0, 240),
        unica(u"Relatório Calculadora", u"TfrmRelCalculadoraImpostos", 0, 240),
        nova(u"Kelloggs - Geração", u"TfrmIntegracaoKelloggs", 60, 440),
        nova(u"Kelloggs - Parâmetros", u"TfrmKelloggsParametros", 0, 240),
        nova(u"JDE - Geração", u"TfrmIntegracaoJde", 60, 440),
        nova(u"JDE - Parâmetros", u"TfrmJdeParametros", 0, 240),
        nova(u"Relatórios - Consignado", u"TfrmRelConsignacaoPedidos", 0, 240),
        nova(u"Controle de Pedidos", u"TfrmBaixaConsignado", 0, 240),
        nova(u"Clientes(Cliente PDV)", u"TfrmClientePDV", 0, 240),
    };
}

// Builds the rows for rights that belong to the order list and have no window of their own. Each
// repeats the class, mark and width of the "Pedidos" row, so a change to that row's opening has to
// be made here too.
QList<LinhaMenuVendas> montaDireitosLista()
{
    // These captions are items 11 to 14 and 16 of menu 2 in the catalogue. Item 15, "Atendimento -
    // Cliente", is missing on purpose: it opens a different page and has its row in the main
    // table.
    return {
        tamanho(especial(nova(u"Romaneio de Separação VI", u"TF_orcamentos", 0, 0), E::Pedidos),
                860, 0),
        tamanho(especial(nova(u"Romaneio de Separação VII", u"TF_orcamentos", 0, 0), E::Pedidos),
                860, 0),
        tamanho(especial(nova(u"Situação do Pedido", u"TF_orcamentos", 0, 0), E::Pedidos), 860, 0),
        tamanho(especial(nova(u"Desbloqueio de Pedido", u"TF_orcamentos", 0, 0), E::Pedidos), 860,
                0),
        tamanho(especial(nova(u"Etiqueta GS1-128", u"TF_orcamentos", 0, 0), E::Pedidos), 860, 0),
    };
}

} // namespace

// Kept apart from the main table, so code that walks TabelaMenuVendas does not meet these rows.
// ClassesMenuVendas loses nothing by that, since their class is already in the table through
// "Pedidos".
const QList<LinhaMenuVendas> &LinhasDireitosListaPedidos()
{
    // Built on the first call and never changed afterwards, so pointers to its rows stay good
    // until the program ends.
    static const QList<LinhaMenuVendas> linhas = montaDireitosLista();
    return linhas;
}

// Returns the one table by reference. It has to remain a reference to static data, because
// LinhaMenuVendasPorCaption hands out pointers into it.
const QList<LinhaMenuVendas> &TabelaMenuVendas()
{
    static const QList<LinhaMenuVendas> tabela = montaTabela();
    return tabela;
}

// Searches both lists from front to back and returns a pointer into the static data. The caller
// does not own the row and must not delete it, but may keep the pointer.
const LinhaMenuVendas *LinhaMenuVendasPorCaption(const QString &caption)
{
    // The comparison is exact, with no trimming: "Ficha por cliente" is found, "Ficha por Cliente"
    // is not. The main table comes first, so it would win if a caption stood in both lists.
    for (const LinhaMenuVendas &linha : TabelaMenuVendas())
        if (linha.caption == caption)
            return &linha;
    for (const LinhaMenuVendas &linha : LinhasDireitosListaPedidos())
        if (linha.caption == caption)
            return &linha;
    // Group captions such as "Cadastros" end here as well, since neither list has a row for them,
    // and so does an empty caption. Callers must test the pointer before using it.
    return nullptr;
}

// Gives the row to open for the text that QtdViasImpGraficaPedido returns. The result is a fresh
// row without the ImpGraficaPedido mark, so it can be opened like an ordinary one; the caller must
// first check that classe is not empty.
LinhaMenuVendas ImpGraficaPedidoPorParametro(const QString &qtdVias)
{
    // Blanks around the value are dropped, but the rest is compared as text and not as a number: "
    // 2 " counts as "2", while "02" matches neither case.
    const QString vias = qtdVias.trimmed();
    if (vias == QLatin1String("1"))
        return unica(u"Imp. Gráfica Ped.Vendas", u"TfrmImpGraficaPedVenda", 0, 240);
    // The second window has its own place, so the row is built here and not copied from the table,
    // which holds only the first window's class.
    if (vias == QLatin1String("2"))
        return unica(u"Imp. Gráfica Ped.Vendas", u"TfrmImpGraficaPedVenda2", 40, 20);
    // The caption is still filled in, so the caller can tell which routine has nothing to open;
    // the class stays empty and the other fields keep their defaults.
    LinhaMenuVendas nenhuma;
    nenhuma.caption = QStringLiteral("Imp. Gráfica Ped.Vendas");
    return nenhuma;
}

// Reads the sales parameters and turns the number of copies into the text
// ImpGraficaPedidoPorParametro expects.
QString QtdViasImpGraficaPedido(db::Database &db)
{
    const std::optional<int> vias = sales::ParametrosVenda::le(db).QTDVIASIMPGRAFPED;
    // A parameter without a value becomes an empty text and not "0". Both lead to no window, but
    // the empty text keeps "not set" distinct from a stored zero.
    return vias ? QString::number(*vias) : QString();
}

// Lists the classes in the order in which they first appear in the table, with the second print
// window at the end.
QStringList ClassesMenuVendas()
{
    QStringList classes;
    // The check is needed because rows can share a class: TF_orcamentos comes from "Pedidos" and
    // again from "Atendimento - Cliente", and is listed once.
    for (const LinhaMenuVendas &linha : TabelaMenuVendas())
        if (!classes.contains(linha.classe))
            classes << linha.classe;
    // This class is named only in ImpGraficaPedidoPorParametro, so the loop cannot find it. It is
    // added without a check; if a table row ever names it, this line would produce a repeat.
    classes << QStringLiteral("TfrmImpGraficaPedVenda2");
    return classes;
}

} // namespace tarvo::commercial
