/*
 * Lets the user pick a branch, sellers, movement types, a manufacturer and some of its products,
 * then queries one calendar year and previews the result. The constructor only lays out empty
 * widgets; FormShow fills them, and a change of manufacturer refills the product list through
 * cbbFabricanteChange. Printing goes from actImprimirExecute to imprime, which checks the three
 * check lists, has Parametros turn the screen into procedure arguments, runs the query and hands
 * rows and header to the preview. FormShow has to run before a print, because imprime refuses
 * empty lists.
 */
#include "reports/ui/rptrel_analise_cesta_itens.h"

#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"
#include "stock/product_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TrptrelAnaliseCestaItens::TrptrelAnaliseCestaItens(QWidget *parent)
    : TrptrelAnaliseCestaItens(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Caption() can be called in the base initializer because it is static and needs no finished
// object.
TrptrelAnaliseCestaItens::TrptrelAnaliseCestaItens(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelAnaliseCestaItens"_s, Caption(),
                          u"UrptrelAnaliseCestaItens"_s, parent)
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    // The delimiter is a parameter because products use a semicolon while sellers and movement
    // types use a comma. Parametros hands the combo's text to the filter builders, so a delimiter
    // changed here must suit the builder that reads it.
    const auto checks = [&](const QString &nome, const QString &delimitador) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(delimitador);
        c->setMinimumWidth(340);
        return c;
    };
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s, u","_s);
    cxckhbxTipoMovto = checks(u"cxckhbxTipoMovto"_s, u","_s);
    cbbFabricante = new QComboBox(body());
    cbbFabricante->setObjectName(u"cbbFabricante"_s);
    cxckhbxProdutos = checks(u"cxckhbxProdutos"_s, u";"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    form->addRow(u"Tipo de Movimento"_s, cxckhbxTipoMovto);
    form->addRow(u"Fabricante"_s, cbbFabricante);
    form->addRow(u"Produtos do Fabricante (Cesta de Itens)"_s, cxckhbxProdutos);
    grade->addLayout(form, 0, 0);
    // Only the year counts: one picker in place of the period's two.
    grpPeriodo->hide();
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *hp = new QHBoxLayout(periodo);
    dtpAno = new QDateEdit(periodo);
    dtpAno->setObjectName(u"dtpAno"_s);
    dtpAno->setDisplayFormat(u"yyyy"_s);
    dtpAno->setCalendarPopup(true);
    hp->addWidget(new QLabel(u"Ano"_s, periodo));
    hp->addWidget(dtpAno);
    hp->addStretch();
    grade->addWidget(periodo, 1, 0);

    auto *agrupamento = new QGroupBox(u"Agrupamento"_s, body());
    auto *ha = new QHBoxLayout(agrupamento);
    chkQuebraFilial = new QCheckBox(u"Filial"_s, agrupamento);
    chkQuebraFilial->setObjectName(u"chkQuebraFilial"_s);
    chkQuebraVendedor = new QCheckBox(u"Vendedor"_s, agrupamento);
    chkQuebraVendedor->setObjectName(u"chkQuebraVendedor"_s);
    ha->addWidget(chkQuebraFilial);
    ha->addWidget(chkQuebraVendedor);
    wwrdgTipoData = new TOpcoesRelatorio(u"wwrdgTipoData"_s, u"Tipo de Pesquisa - Data"_s,
                                         {u"Data do Pedido"_s, u"Data de Entrega"_s}, 2, body());
    wwrdgFormatacao = new TOpcoesRelatorio(
        u"wwrdgFormatacao"_s, u"Formatação"_s,
        {u"Valores em Reais"_s, u"Valores em Reais sem centavos"_s}, 1, body());
    auto *direita = new QVBoxLayout;
    // The element type is spelled out because the list mixes QGroupBox and TOpcoesRelatorio
    // pointers, from which no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{agrupamento, wwrdgTipoData,
                                                       wwrdgFormatacao})
        direita->addWidget(w);
    direita->addStretch();
    grade->addLayout(direita, 0, 1, 2, 1);
    // Fires on program changes of the index as well as on the user's, which is why FormShow blocks
    // the signal while it fills the combo.
    connect(cbbFabricante, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbFabricanteChange(); }); });
}

QString TrptrelAnaliseCestaItens::Caption()
{
    return u":: Análise Cesta de Itens ::"_s;
}

void TrptrelAnaliseCestaItens::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    // An empty list gets index -1, the "nothing selected" state of a QComboBox.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    MarcaSoPrimeiro(cxckhbxVendedor);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, false, true, cxckhbxTipoMovto);
    cxckhbxTipoMovto->unselectAll();
    // Starts with the first two movement types checked. The second bound covers short lists: with
    // one type only item 0 is checked, with none the loop does nothing.
    for (int i = 0; i < 2 && i < cxckhbxTipoMovto->count(); ++i)
        cxckhbxTipoMovto->setChecked(i, true);
    {
        // Without the blocker, filling the combo and setting its index would each be able to run
        // cbbFabricanteChange and its product query. The braces end the blocking before the one
        // explicit call below, which is needed because the blocked signals are not sent later.
        const QSignalBlocker quieto(cbbFabricante);
        PreencheComboFabricantes(db_, scope, false, cbbFabricante);
        cbbFabricante->setCurrentIndex(cbbFabricante->count() > 0 ? 0 : -1);
    }
    cbbFabricanteChange();
    // Only the year of this date is used; Parametros ignores its day and month.
    dtpAno->setDate(wwdtpFim->date());
    wwrdgTipoData->setItemIndex(0);
    wwrdgFormatacao->setItemIndex(0);
}

void TrptrelAnaliseCestaItens::cbbFabricanteChange()
{
    // No selection becomes manufacturer 0, the same fallback Parametros uses, so the product list
    // and the report argument agree.
    const int fabricante =
        cbbFabricante->currentIndex() < 0 ? 0 : CodigoItem(cbbFabricante->currentText());
    PreencheCheckComboProdutosFabricante(db_, EscopoUsuario(), fabricante, u"A"_s, true, true,
                                         cxckhbxProdutos);
    MarcaSoPrimeiro(cxckhbxProdutos);
}

// Reads the widgets as they stand and queries the user's row on each call, so imprime calls it
// once and keeps the result for both the query and the header.
PRC_ERP_ANALISECESTAITENS_Args TrptrelAnaliseCestaItens::Parametros() const
{
    const int empresa = db::currentCompany();
    const int usuario = EscopoUsuario().user;
    QSqlQuery u = db_.exec(
        u"SELECT HABVISSUPER FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {empresa, usuario});
    // The year is widened to whole days: 2023 gives 1 January 2023 to 31 December 2023.
    const int ano = dtpAno->date().year();
    // TextoLista and MontaListaProdutosSQL turn the checked texts into list arguments. PTIPO_DATA
    // is the option's position, 0 for the order date and 1 for the delivery date, so reordering
    // those captions changes the query. When the user has no row, u.next() is false and
    // PHAB_VIS_SUP stays a null string.
    return {.PCOD_EMP = empresa,
            .PCOD_FIL = CodigoItem(cbbFilial->currentText()),
            .PDT_INI = QDate(ano, 1, 1),
            .PDT_FIM = QDate(ano, 12, 31),
            .PCOD_VEND = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text())),
            .PTIPO_MOVTO = TextoLista(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text())),
            .PFABRICANTE =
                cbbFabricante->currentIndex() < 0 ? 0 : CodigoItem(cbbFabricante->currentText()),
            .PPRODUTOS = stock::MontaListaProdutosSQL(db_, empresa, cxckhbxProdutos->text()),
            .PTIPO_DATA = wwrdgTipoData->ItemIndex(),
            .PQUEBRA_FILIAL = chkQuebraFilial->isChecked() ? u"S"_s : u"N"_s,
            .PQUEBRA_VENDEDOR = chkQuebraVendedor->isChecked() ? u"S"_s : u"N"_s,
            .PHAB_VIS_SUP = u.next() ? u.value(0).toString().trimmed() : QString(),
            .PCOD_USER = usuario};
}

// The result starts as false and changes only when imprime returns, so a print that does not
// complete is reported as not printed. The status and repaint calls follow a refused print as well
// as a finished one.
bool TrptrelAnaliseCestaItens::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    repaint();
    return impresso;
}

bool TrptrelAnaliseCestaItens::imprime()
{
    // The qualified name matters: an unqualified call would dispatch back to this class's
    // override, which calls imprime again without end.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    struct Lista {
        TRyCheckCombo *combo;
        QString mensagem;
    };
    const Lista listas[] = {{cxckhbxVendedor, u"Escolha pelo menos um vendedor!"_s},
                            {cxckhbxTipoMovto, u"Escolha pelo menos um tipo de movimento!"_s},
                            {cxckhbxProdutos, u"Escolha pelo menos um produto!"_s}};
    // Stops at the first empty list and moves the focus there, so the user sees one message at a
    // time, sellers first and products last.
    for (const auto &[combo, mensagem] : listas)
        if (combo->text().trimmed().isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            combo->setFocus();
            return false;
        }
    const PRC_ERP_ANALISECESTAITENS_Args a = Parametros();
    db::RowSet rows;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Qt stacks override cursors, so the one set above needs exactly one restore. The
        // destructor gives it on the normal path, on the early return in the catch and when
        // another kind of exception leaves the block.
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } volta;
        try {
            rows = PRC_ERP_ANALISECESTAITENS(db_, a);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao realizar pesquisa! Msg.Original: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
            return false;
        }
    }
    // Runs for an empty result too, and before the header is built.
    if (aoConsultar)
        aoConsultar(rows);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // The year comes from the arguments actually sent, not from the picker again. The sellers are
    // shown as the filter list built for the procedure, while the movement types keep their screen
    // text. Option 1 of the formatting group is the one without cents.
    const CabecalhoCestaItens cab{.empresa = empresa.corporateName,
                                  .filial = cbbFilial->currentText(),
                                  .vendedores = a.PCOD_VEND,
                                  .tiposMovto = cxckhbxTipoMovto->text(),
                                  .ano = a.PDT_INI.year(),
                                  .emissao = db::DataHoraServidor(db_),
                                  .quebraFilial = chkQuebraFilial->isChecked(),
                                  .quebraVendedor = chkQuebraVendedor->isChecked(),
                                  .semCentavos = wwrdgFormatacao->ItemIndex() == 1};
    report::ShowPreview(DesenhaAnaliseCestaItens(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
