#include "shell/main_menu_catalogue.h"

#include "admin/direitos_usuario.h"
#include "barcode/codebar_menu.h"
#include "catalogue/catalogue_menu.h"
#include "collection/carteira_cobranca.h"
#include "commercial/sales_menu_catalogue.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "hr/menu_rh.h"
#include "payables/menu_verba_comercial.h"
#include "production/pcp_menu.h"
#include "purchasing/module_menus.h"
#include "receivables/menus_financeiros.h"
#include "receivables/receivables_menu.h"
#include "retail/varejo_menu.h"
#include "salesforce/adm_afv_menu.h"
#include "shell/invoice_menu.h"
#include "shell/logistics_menu.h"
#include "shell/menu_dispatch.h"
#include "taxbooks/fiscal_partners_menu.h"
#include "taxbooks/obligations_menu.h"
#include "taxbooks/ressarcimento_st_menu.h"
#include "treasury/menu_tesouraria.h"

#include <QSet>
#include <QSqlQuery>

#include <tuple>

namespace tarvo::shell {

namespace {

LinhaMenuPrincipal p(int menu, int item, const char16_t *descricao, const char16_t *formul = u"",
                     const char16_t *bpl = u"tarvo_purchasing_ui")
{
    return {menu, item, QString::fromUtf16(descricao), QString::fromUtf16(formul),
            QString::fromUtf16(bpl)};
}

using Chave = std::tuple<QString, int, int>;

QSet<QString> chavesCatalogo(db::Database &db)
{
    QSet<QString> chaves;
    QSqlQuery q = db.exec(QStringLiteral("SELECT SISTEMA, MENU, ITEM FROM TMENU"));
    while (q.next())
        chaves.insert(
            QStringLiteral("%1|%2|%3")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
    return chaves;
}

} // namespace

const QList<LinhaMenuPrincipal> &LinhasMenuPrincipal()
{
    // Menu 6 has no node of its own: its routines join menu 5. No header bears a routine's
    // caption unless it is meant to open that area's menu window. Kept where their readers
    // look: 5/5 is the customer register's right, 9/2 the handheld capture's, 13/1 the main
    // menu right of the user record.
    static const QList<LinhaMenuPrincipal> linhas{
        p(1, 0, u"Cadastros"),
        p(1, 3, u"CFO"),
        p(1, 4, u"Fornecedores"),
        p(1, 5, u"Atividades"),
        p(1, 6, u"Bancos"),
        p(1, 7, u"Estados"),
        // The older suppliers register, by class; its rights are those of "Fornecedores".
        p(1, 10, u"Fornecedores (Resumido)", u"TF_cadforn", u"tarvo_purchasing_ui"),
        p(1, 13, u"Redes"),
        p(1, 14, u"Grupo Econômico"),
        p(2, 0, u"Comercial"),
        p(2, 3, u"Verba Comercial"),
        p(2, 4, u"Dashboard - Vendas"),
        p(2, 5, u"Supervisor de Vendas"),
        p(2, 6, u"Catálogo de Produtos"),
        p(2, 7, u"Unilever - Parâmetros"),
        p(3, 0, u"Estoques", u"TF_estoques"),
        p(3, 1, u"App Conferência - Estoques"),
        p(3, 2, u"Balanças"),
        p(4, 0, u"Compras", u"Tf_compras"),
        p(5, 0, u"Clientes e Cobrança"),
        p(5, 1, u"Cart.Cobrança"),
        p(5, 2, u"Param.Boletos"),
        p(5, 3, u"Assistente de Boletos"),
        p(5, 4, u"Conciliação Cartões"),
        p(5, 5, u"Clientes"),
        p(5, 6, u"Cobrança"),
        // The compact customer register, by class; its rights are those of "Clientes".
        p(5, 7, u"Clientes (Resumido)", u"TF_Clientes", u"tarvo_commercial_ui"),
        p(6, 1, u"Caixa e Bancos"),
        p(6, 2, u"Tesouraria"),
        // The receivables menu, by class.
        p(6, 3, u"Contas a Receber", u"TF_receber", u"tarvo_receivables_ui"),
        // The payables menu, by class.
        p(6, 4, u"Contas a Pagar", u"Tf_pagar", u"tarvo_receivables_ui"),
        // The cash interface of settled receipts and payments, by class (its right: 6/5).
        p(6, 5, u"Interface CP/CR", u"TfrmCXInterface", u"tarvo_treasury_ui"),
        p(7, 0, u"Fiscal"),
        p(7, 1, u"Obrigações Acessórias"),
        p(7, 2, u"Ressarcimentos"),
        p(7, 3, u"Parceiros Fiscais"),
        // The invoice module menu, by class.
        p(7, 4, u"Notas Fiscais", u"TF_nf", u"tarvo_shell_ui"),
        // The fiscal average-cost closing of a branch and month, by class.
        p(7, 5, u"Fechamento Custo Médio", u"TfrmFechtoCustoMedio", u"tarvo_invoicing_ui"),
        // Invoice cancellation and denied-NF-e reversal, by class.
        p(7, 6, u"Cancelar NF", u"TF_cancelaNF", u"tarvo_nfe_ui"),
        p(8, 0, u"NF-e"),
        p(8, 1, u"Gerar NFe"),
        p(8, 2, u"DANFE"),
        p(8, 3, u"Carta de Correção"),
        p(8, 4, u"Distribuir NFe"),
        p(9, 0, u"Força de Vendas"),
        p(9, 1, u"Administração AFV"),
        p(9, 2, u"Captura"),
        p(9, 3, u"Distribuição"),
        p(9, 4, u"Monitor Automático"),
        p(10, 0, u"Logística"),
        p(10, 1, u"Carregamento"),
        p(10, 2, u"Encerramento"),
        p(10, 3, u"Parâmetros"),
        p(11, 0, u"PCP"),
        p(11, 1, u"Formação de Custos"),
        p(11, 2, u"Custo Industrial"),
        p(11, 3, u"Dashboard - PCP"),
        p(11, 4, u"Dashboard - Custo"),
        p(12, 0, u"Recursos Humanos"),
        p(12, 1, u"Depto Pessoal"),
        p(12, 2, u"Departamento Pessoal"),
        p(13, 0, u"Sistema"),
        p(13, 2, u"Empresa"),
        p(13, 3, u"Filial"),
        p(13, 4, u"Usuários"),
        p(13, 5, u"Param. Sistema"),
        p(13, 6, u"Atualizações"),
        p(13, 7, u"Backup"),
        p(13, 8, u"Auditoria de Acesso"),
        p(13, 9, u"Tarvo - Query"),
        p(13, 10, u"Configuração de Alertas"),
        p(13, 11, u"Validador de Dados"),
        p(13, 12, u"Novidades das Versões"),
        p(14, 0, u"Varejo"),
        p(14, 1, u"Administração Varejo"),
        p(14, 2, u"ZodeZev"),
        p(15, 0, u"Comércio Eletrônico"),
        p(15, 1, u"ZoR2E - Gerenciamento"),
        p(15, 2, u"ZoR2E - Parâmetros"),
        p(15, 3, u"DoD2O - Parâmetros"),
        p(15, 4, u"DoD2O - Ativação Logins"),
        p(15, 5, u"DoD2O - Gerenciamento"),
        p(16, 0, u"Apoio"),
        p(16, 1, u"Apoio - Browser"),
        p(16, 2, u"Base de Conhecimento"),
    };
    return linhas;
}

QStringList ClassesDosMenus()
{
    QStringList classes;
    for (const LinhaMenuPrincipal &row : LinhasMenuPrincipal())
        classes << row.formul;
    for (const RotinaFixa &row : TabelaRotinasFixas())
        if (row.tipo != TipoRotinaFixa::Acao && row.tipo != TipoRotinaFixa::Endereco)
            classes << row.alvo;
    for (const catalogue::LinhaCatalogo &row : catalogue::linhasCatalogoEstoque())
        classes << row.formul;
    classes << commercial::ClassesMenuVendas() << commercial::ClassesCatalogoVendas()
            << purchasing::ClassesMenusModulos();
    for (const purchasing::LinhaMenuModulo &row : TabelaMenuLogistica())
        classes << row.classe;
    for (const purchasing::LinhaMenuModulo &row : TabelaMenuNotaFiscal())
        classes << row.classe;
    for (const app::LinhaMenuModulo &row : salesforce::TabelaMenuAdmAfv())
        classes << row.classe;
    for (const auto *tabela :
         {&receivables::TabelaMenuReceber(), &receivables::TabelaMenuPagar(),
          &receivables::TabelaMenuCaixaeBancos(), &receivables::TabelaMenuCobranca(),
          &taxbooks::TabelaMenuObrigAcessorias(), &taxbooks::TabelaMenuParceirosFiscais(),
          &taxbooks::TabelaMenuRessarcimentos()})
        for (const app::LinhaMenuModulo &row : *tabela)
            classes << row.classe;
    for (const app::LinhaMenuModulo &row : barcode::TabelaMenuCodeBar())
        classes << row.classe;
    for (const app::LinhaMenuModulo &row : production::TabelaMenuPCP())
        classes << row.classe;
    for (const app::LinhaMenuModulo &row : payables::TabelaMenuVerbaComercial())
        classes << row.classe;
    for (const app::LinhaMenuModulo &row : treasury::TabelaMenuTesouraria())
        classes << row.classe;
    classes.removeAll(QString());
    classes.removeDuplicates();
    return classes;
}

void seedMenuCatalogues(db::Database &db)
{
    // One transaction: rows are never left seeded without the administrators' rights to them.
    db::Transaction tx(db);
    // Moved before the keys are read: a place a moved row left is new to whoever held it.
    MoveLinhasMenuNotaFiscal(db);
    MoveLinhasMenuLogistica(db);
    // The networks and economic groups registers left items 8 and 9 for their rights' 13 and 14.
    app::moveLinhasPorDescricao(
        db, app::sistemaPrincipal(),
        {{app::sistemaPrincipal(), 1, 13, QStringLiteral("Redes")},
         {app::sistemaPrincipal(), 1, 14, QStringLiteral("Grupo Econômico")}});
    const QSet<QString> antes = chavesCatalogo(db);
    app::seedMenuCatalogue(db);
    catalogue::seedCatalogueMenu(db);
    commercial::seedSalesMenu(db);
    purchasing::seedModuleMenus(db);
    seedLogisticsMenu(db);
    seedInvoiceMenu(db);
    receivables::seedReceivablesMenu(db);
    receivables::seedMenusFinanceiros(db);
    taxbooks::seedObrigAcessoriasMenu(db);
    taxbooks::seedParceirosFiscaisMenu(db);
    taxbooks::seedRessarcimentosMenu(db);
    salesforce::seedAdmAfvMenu(db);
    barcode::seedCodeBarMenu(db);
    app::seedHelpRight(db);
    collection::seedDireitoDesbloqueioCarteira(db);
    retail::seedVarejoMenu(db);
    production::seedPCPMenu(db);
    admin::SemeiaDireitosAdministracao(db);
    payables::seedMenuVerbaComercial(db);
    treasury::seedMenuTesouraria(db);
    hr::seedMenusRH(db);

    QList<app::LinhaCatalogoMenu> linhas;
    for (const LinhaMenuPrincipal &row : LinhasMenuPrincipal())
        linhas.append(
            {app::sistemaPrincipal(), row.menu, row.item, row.descricao, row.formul, row.bpl});
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Grava);

    // The rows new to the catalogue go to every holder of the administrator right.
    const app::MenuRoutine admin = app::administratorRight();
    QSqlQuery novas = db.exec(QStringLiteral("SELECT SISTEMA, MENU, ITEM FROM TMENU"));
    QList<Chave> aConceder;
    while (novas.next()) {
        const QString chave = QStringLiteral("%1|%2|%3")
                                  .arg(novas.value(0).toString(), novas.value(1).toString(),
                                       novas.value(2).toString());
        if (!antes.contains(chave))
            aConceder.append(
                {novas.value(0).toString(), novas.value(1).toInt(), novas.value(2).toInt()});
    }
    for (const auto &[sistema, menu, item] : aConceder)
        db.exec(QStringLiteral(
                    "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR)"
                    " SELECT A.COD_EMPRESA, A.COD_USER, ?, ?, ?, 'S', 'S', 'S'"
                    " FROM TUSUARIOS_MENU A WHERE A.SISTEMA = ? AND A.MENU = ? AND A.ITEM = ?"
                    " AND NOT EXISTS (SELECT 1 FROM TUSUARIOS_MENU J"
                    " WHERE J.COD_EMPRESA = A.COD_EMPRESA AND J.COD_USER = A.COD_USER"
                    " AND J.SISTEMA = ? AND J.MENU = ? AND J.ITEM = ?)"),
                {sistema, menu, item, admin.system, admin.menu, admin.item, sistema, menu, item});
    admin::CompletaProdutoDireitos(db);
    tx.commit();
}

} // namespace tarvo::shell
