/*
 * Holds the sales side's fixed menu catalogue rows and writes them to the database. Three builders
 * fill in the fields that are the same for a kind of row, and one static list made with them is
 * the single source for what follows. Seeding turns that list into the framework's row type and
 * hands it over in one call; the list of classes is drawn from the same rows, so both follow an
 * edit to it. A row is placed by system, menu and item together, so the two systems can use the
 * same numbers.
 */
#include "commercial/sales_menu_catalogue.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::commercial {

namespace {

// Builds a visible row of the "Vendas" system. The class stays empty because these routines get
// their window from the sales menu table, by caption: a caption changed here and not there makes
// LinhaMenuVendasPorCaption return nullptr.
LinhaCatalogoVendas v(int menu, int item, const char16_t *descricao)
{
    // The braces fill the struct in declaration order, so a field inserted in the middle of
    // LinhaCatalogoVendas shifts the values in all three builders. v(2, 6, u"Corte") gives
    // "Vendas", 2, 6, "Corte", an empty class and true.
    return {QStringLiteral("Vendas"), menu, item, QString::fromUtf16(descricao), QString(), true};
}

// Builds a row with visivel false, for a key that must exist as a right but not as a menu entry.
// The system is an argument here, so it has to be spelt exactly as in v for the row to belong with
// the visible ones.
LinhaCatalogoVendas oculta(const char16_t *sistema, int menu, int item, const char16_t *descricao)
{
    // fromUtf16 gets no length and reads up to the terminating zero, which a u"" literal has; a
    // text without one must not be passed.
    return {QString::fromUtf16(sistema),   menu,      item,
            QString::fromUtf16(descricao), QString(), false};
}

// Builds a visible row of the main tree, the one kind of row here that can name a class. An empty
// formul is accepted as well: "Cidades" has one, and so it does not appear in
// ClassesCatalogoVendas.
LinhaCatalogoVendas principal(int menu, int item, const char16_t *descricao, const char16_t *formul)
{
    // The system's name is asked of the framework instead of being written here, so these rows
    // stay under whatever key the main tree uses. It also keeps this system's menu 2, item 1 apart
    // from item 1 of menu 2 in "Vendas".
    return {app::sistemaPrincipal(),    menu, item, QString::fromUtf16(descricao),
            QString::fromUtf16(formul), true};
}

} // namespace

// Hands out one shared list by reference, so callers loop over it without a copy. The numbers are
// written by hand and gaps are normal: menu 2 goes from item 9 to 11, menu 13 from 1 to 6, and the
// menus from 13 to 17. A new row should take a free number and not push the later ones along,
// since rights are read by these keys.
const QList<LinhaCatalogoVendas> &linhasCatalogoVendas()
{
    // No group bears a routine's caption, which would open that routine.
    // Which groups exist and where each routine sits is this installation's choice; the keys
    // that routine windows read their rights from (Cadastros 8 to 16 and 18, Pedidos 2 and 11 to
    // 16, Preços 1 to 3, Lotes 1, Lista de Preços 1, Apoio 6, Layouts 5) are fixed. Cadastros 7 is
    // the product lookup's likeness right.
    static const QList<LinhaCatalogoVendas> linhas{
        principal(1, 1, u"Condição de Pagamento", u"TfrmCPG"),
        // Opened by its caption through the main tree's fixed routines.
        principal(1, 2, u"Cidades", u""),
        principal(2, 1, u"Vendas", u"TF_vendas"),
        // The stock menu's pricing of goods entries, opened by class from the main tree.
        principal(2, 2, u"Alteração de preços", u"TF_alterapreco"),
        v(1, 0, u"Cadastros"),
        v(1, 1, u"Vendedores"),
        v(1, 2, u"Formas de Pagto"),
        v(1, 3, u"Caixas"),
        v(1, 4, u"Mensagem Comercial"),
        v(1, 5, u"Vínculo Cliente x Produto"),
        v(1, 6, u"Central do Cliente"),
        oculta(u"Vendas", 1, 7, u"Pesquisa de Produtos por Semelhança"),
        v(1, 8, u"Supervisor de Vendas"),
        v(1, 9, u"Contrato Comercial"),
        v(1, 10, u"Feriados"),
        v(1, 11, u"Promotor de Vendas"),
        v(1, 12, u"Tipos de Movimento"),
        v(1, 13, u"Classif. Clientes"),
        v(1, 14, u"Motivos de Não Venda"),
        v(1, 15, u"Múltiplas Listas por Cidade"),
        v(1, 16, u"Clientes(Pré-Cadastro)"),
        v(1, 17, u"Inativação de Clientes"),
        v(1, 18, u"Clientes(Cliente PDV)"),
        v(1, 19, u"Substituição de Clientes"),
        v(1, 20, u"Troca de Vendedor"),
        v(2, 0, u"Pedidos de Venda"),
        v(2, 1, u"Pedidos"),
        v(2, 2, u"Gestão do Pedido"),
        v(2, 3, u"Movimento Interno"),
        v(2, 4, u"Imp. Gráfica Ped.Vendas"),
        v(2, 5, u"Enviar Pedido de Venda por Email"),
        v(2, 6, u"Corte"),
        v(2, 7, u"Localização - Pedido"),
        v(2, 8, u"Central de Faturamento"),
        v(2, 9, u"Controle de Pedidos"),
        // The order list's own rights (its prints, situation changes, lock release and GS1
        // labels); each row opens the order list, where they apply.
        v(2, 11, u"Romaneio de Separação VI"),
        v(2, 12, u"Romaneio de Separação VII"),
        v(2, 13, u"Situação do Pedido"),
        v(2, 14, u"Desbloqueio de Pedido"),
        v(2, 15, u"Atendimento - Cliente"),
        v(2, 16, u"Etiqueta GS1-128"),
        v(3, 0, u"Relatórios"),
        v(3, 1, u"Ficha por cliente"),
        v(3, 2, u"Relatório de Vendas"),
        v(3, 3, u"Faturamento"),
        v(3, 4, u"Vendas por classes"),
        v(3, 5, u"Historico do cliente"),
        v(3, 6, u"Estatistica de vendas"),
        v(3, 7, u"Clientes p/ vendedor"),
        v(3, 8, u"Pedidos Cancelados"),
        v(3, 9, u"Curva ABC"),
        v(3, 10, u"Positiv.Cliente"),
        v(3, 11, u"Pedidos em Aberto por Produto"),
        v(3, 12, u"Pedidos Faturados"),
        v(3, 13, u"Imp. Ficha Cadastral"),
        v(3, 14, u"Prod. Vinc. Cliente"),
        v(3, 15, u"Clientes sem Movto XX Meses"),
        v(3, 16, u"Produtividade dos Vendedores"),
        v(3, 17, u"Vendas por Cidades"),
        v(3, 18, u"Vendas por Fabricantes"),
        v(3, 19, u"Pedidos PDA Por Vendedor"),
        v(3, 20, u"Diferença Venda x Lista"),
        v(3, 21, u"Ficha por Cliente II"),
        v(3, 22, u"Produtos S/ Movimentação"),
        v(3, 23, u"Prod. Não Positiv. P/ Cliente"),
        v(3, 24, u"Pedidos Cancelados P/ Usuário"),
        v(3, 25, u"Pedidos Faturados P/ Usuário"),
        v(3, 26, u"Positivação de Vendas"),
        v(3, 27, u"Solicitado X Atendido"),
        v(3, 28, u"Positivação de Vendas por Produto"),
        v(3, 29, u"Pedidos em Carteira"),
        v(3, 30, u"Análise Cesta de Itens"),
        v(3, 31, u"Grid de Análises"),
        v(3, 32, u"Relação de Não Venda"),
        v(3, 33, u"Rel. Alteração de Preços"),
        v(3, 34, u"Demonstrativo de Margem"),
        v(3, 35, u"Pedidos por produto"),
        v(3, 36, u"Relatórios - Consignado"),
        v(3, 37, u"Relatório Calculadora"),
        v(4, 0, u"Comissionamento"),
        v(4, 1, u"Comissões"),
        v(4, 2, u"Comissões II"),
        v(4, 3, u"Comissão sobre Faturamento"),
        v(4, 4, u"Por Vendedor e Produto"),
        v(4, 5, u"Por Vendedor e Classe Prod."),
        v(4, 6, u"Comissões III"),
        v(4, 7, u"Comissões IV"),
        v(4, 8, u"Comissões V"),
        v(4, 9, u"Comissões VI"),
        v(4, 10, u"Por Vendedor e Faixa de Desconto"),
        v(4, 11, u"Por Vendedor e Margem de Lucro"),
        v(4, 12, u"Pontuação de Produtos"),
        v(4, 13, u"Posição por Produto"),
        v(5, 0, u"Metas"),
        v(5, 1, u"Metas da Empresa"),
        v(5, 2, u"Metas por Vendedor"),
        v(5, 3, u"Períodos da Meta"),
        v(5, 4, u"Meta por Vendedor X Produto"),
        v(5, 5, u"Rel.Mensal Vendedor X Produto"),
        v(5, 6, u"Meta por Vendedor"),
        v(5, 7, u"Rel. Mensal Vendedor"),
        v(5, 8, u"Processamento de Meta p/ PDA"),
        v(5, 9, u"Metas por Vendedor x Fabricante"),
        v(5, 10, u"Rel. Mensal Vendedor x Fabricante"),
        v(5, 11, u"Metas por Vendedor x Classe"),
        v(5, 12, u"Rel. Mensal Vendedor x Classe"),
        v(5, 13, u"Objetivos por Vendedor"),
        v(6, 0, u"Frente de Caixa"),
        v(6, 1, u"Gerar Arq.Produtos"),
        v(6, 2, u"Capturar Movimento"),
        v(6, 3, u"Cancelamento Captura"),
        v(6, 4, u"Pré Venda Avance"),
        v(6, 5, u"Gerar Arq. Busca Preço"),
        v(6, 6, u"Acompanhamento dos Caixas"),
        v(6, 7, u"Credenciadoras de Cartões"),
        v(6, 8, u"Usuários PDV"),
        v(6, 9, u"Controles para Sangria"),
        v(6, 10, u"Kits Promocionais"),
        v(6, 11, u"Impressão de Etiquetas de Gôndola"),
        v(7, 0, u"Preços"),
        v(7, 1, u"Negociação"),
        v(7, 2, u"Preço Dif. por Cliente"),
        v(7, 3, u"Preço Negociado por Rede"),
        v(7, 4, u"Copia Lista de Preços"),
        v(7, 5, u"Altera Lista Preço Clientes"),
        v(7, 6, u"Calculadora"),
        v(8, 0, u"Boletos"),
        v(8, 1, u"Emissão"),
        v(8, 2, u"Reimpressão"),
        v(8, 3, u"Cancelamento"),
        v(9, 0, u"Lotes de Digitação"),
        v(9, 1, u"Abertura"),
        v(9, 2, u"Fechamento do Lote"),
        v(9, 3, u"Ajustes Sequencia"),
        v(9, 4, u"Relatório Sep. de Mercadorias"),
        v(10, 0, u"Lista de Preços"),
        v(10, 1, u"Cadastro"),
        v(10, 2, u"Lista de preços I"),
        v(10, 3, u"Lista de preços II"),
        v(10, 4, u"Lista de preços III"),
        v(10, 5, u"Lista de preços IV"),
        v(10, 6, u"Lista de preços V"),
        v(10, 7, u"Lista de preços VI"),
        v(10, 8, u"Atualização"),
        v(10, 9, u"Atualização II"),
        v(11, 0, u"Roteiro de Visitas"),
        v(11, 1, u"Ajuste"),
        v(11, 2, u"Impressão"),
        v(12, 0, u"Integrações"),
        v(12, 1, u"Força de Vendas"),
        v(12, 2, u"Integração Danone"),
        v(12, 3, u"EDI"),
        v(12, 4, u"Integração Genexis"),
        v(12, 5, u"Leão Jr.(Mate Leão)"),
        v(12, 6, u"Relatório R2 Danone"),
        v(12, 7, u"Accera - Unilever"),
        v(12, 8, u"Accera - Parâmetros"),
        v(12, 9, u"Genexis - Parâmetros"),
        v(12, 10, u"Selmi - Parâmetros"),
        v(12, 11, u"Selmi - Geração"),
        v(12, 12, u"NeoGrid - Parâmetros"),
        v(12, 13, u"Heinz - Geração NeoGrid"),
        v(12, 14, u"Integração Frutap - Geração"),
        v(12, 15, u"Integração Frutap - Parâmetros"),
        v(12, 16, u"Kelloggs - Geração"),
        v(12, 17, u"Kelloggs - Parâmetros"),
        v(12, 18, u"JDE - Geração"),
        v(12, 19, u"JDE - Parâmetros"),
        v(13, 0, u"Apoio"),
        v(13, 1, u"Consultoria Broker"),
        v(13, 6, u"Equipamentos para Exposição"),
        v(17, 0, u"Layouts"),
        v(17, 5, u"Layout do Pedido de Venda"),
        v(17, 6, u"Layout Etiquetas"),
        // The sales analyses centre's management right: a right only.
        oculta(u"Vendas", 18, 0, u"Gerência de Análises"),
        oculta(u"Vendas", 18, 2, u"Gerenciar Análises de Vendas"),
    };
    // A function static is built on the first call, once even if several threads arrive together,
    // and lives until the program ends, so the reference stays valid for callers that keep it.
    return linhas;
}

// Collects the class names that are not empty, in row order. The present rows give TfrmCPG,
// TF_vendas and TF_alterapreco. Repeats are not filtered, so a second row naming one of these
// would list it twice.
QStringList ClassesCatalogoVendas()
{
    QStringList classes;
    for (const LinhaCatalogoVendas &row : linhasCatalogoVendas())
        if (!row.formul.isEmpty())
            classes << row.formul;
    return classes;
}

// Copies each row, group headers and hidden rows included, and writes them all in one call. There
// is no filter on visivel because a hidden row is still needed as a right; the flag travels with
// it.
void seedSalesMenu(db::Database &db)
{
    // A main-tree row with a class opens it by name (BPL set).
    QList<app::LinhaCatalogoMenu> linhas;
    // The values go in by position. Caption, class and module name are three texts side by side,
    // so swapping two of them still compiles. The module name is the same for each row, whether or
    // not the row names a class.
    for (const LinhaCatalogoVendas &row : linhasCatalogoVendas())
        linhas.append({row.sistema, row.menu, row.item, row.descricao, row.formul,
                       QStringLiteral("tarvo_commercial_ui"), row.visivel});
    // Each row is an upsert, so a row taken out of the list above stays in a catalogue that was
    // already seeded with it, and a value edited in the database returns to the one listed here at
    // the next seeding.
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Grava);
}

} // namespace tarvo::commercial
