/*
 * Shows one month's product costs of a company and branch in two interchangeable views, a pivot
 * and a flat grid, with panels of totals below. The constructor builds the widgets without data;
 * Configura then reads the rows and totals into linhas_ and totais_ and pushes them to the pivot,
 * the grid and the labels. kColunas ties grid column numbers to field names, and totaisLabels_
 * does the same for the total labels. The Excel and e-mail buttons both export the flat grid, not
 * the pivot, whichever view is on screen.
 */
#include "reports/ui/frm_gera_tab_custos.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/window_opener.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/pivot_model.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/tarvo_application.h"
#include "reports/tabela_custos.h"
#include "reports/ui/frm_envia_tab_custo.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// One grid column: campo is the field looked up in linhas_, titulo the header text and casas the
// number of decimals. A negative casas makes preencheGrade show the value as text; zero or more
// sends it through formatFloat and right-aligns it. The position in kColunas is the column number
// in grade_, so moving an entry moves header, cells and visibility together.
struct Coluna {
    const char16_t *campo, *titulo;
    int casas; // -1 text
};

// The grid's columns in order; the cost columns after the figures, shown by the set-up.
const Coluna kColunas[] = {
    {u"COD_PROD", u"Código", -1},
    {u"DESCR_PROD", u"Produto", -1},
    {u"UNID", u"Unid", -1},
    {u"QTD_PROD_BRUTA", u"Total \nProdução bruta", 3},
    {u"QTD_PROD_LIQ", u"Total \nProdução líquida", 3},
    {u"QTD_HRS", u"Horas utilizadas\n(Conforme padrão)", 2},
    {u"PERC_HRS_CONS", u"% Representatividade\n(Horas consumidas)", 3},
    {u"VLR_MAT_ACUM_PRC_MED", u"Valor acumulado das \nmatérias primas/insumos (R$) \n(Baseado no preço médio)", 2},
    {u"VLR_MAT_ACUM_ULT_PRC", u"Valor acumulado das \nmatérias primas/insumos (R$) \n(Baseado no último preço)", 2},
    {u"MO_DIR", u"Mão de obra\nDireta (R$)", 2},
    {u"MO_IND", u"Mão de obra\nIndireta (R$)", 2},
    {u"DESP_IND", u"Despesas\nOperacionais (R$)", 2},
    {u"DESP_ADM", u"Despesas\nAdministrativas (R$)", 2},
    {u"DESP_COM", u"Despesas\nComerciais (R$)", 2},
    {u"PROD_BRUTA_PRC_MED", u"Produção bruta\nPreço médio (R$)", 2},
    {u"PROD_BRUTA_PRC_MED_UNID", u"Produção bruta\nPreço médio por unidade", 2},
    {u"PROD_BRUTA_ULT_PRC", u"Produção bruta\nÚltimo preço (R$)", 2},
    {u"PROD_BRUTA_ULT_PRC_UNID", u"Produção bruta\nÚltimo preço por unidade", 2},
    {u"PROD_LIQ_PRC_MED", u"Produção líquida\nPreço médio (R$)", 2},
    {u"PROD_LIQ_PRC_MED_UNID", u"Produção líquida\nPreço médio por unidade", 2},
    {u"PROD_LIQ_ULT_PRC", u"Produção líquida\nÚltimo preço (R$)", 2},
    {u"PROD_LIQ_ULT_PRC_UNID", u"Produção líquida\nÚltimo preço por unidade", 2},
};

// Builds the field list and the starting layout of the pivot. The fields left without an area
// here, from pvtCodDiv to the end of the list, still go to the model with their captions and
// formats.
report::PivotModel modeloPivot()
{
    const QString qtd = u"#,0.000;-#,0.000"_s, val = u"#,0.00;-#,0.00"_s;
    QList<report::PivotField> campos{
        {u"pvtClasse"_s, u"CLASSE"_s, u"Classe"_s, {}},
        {u"pvtProduto"_s, u"DESCR_PROD"_s, u"Produto"_s, {}},
        {u"pvtUnid"_s, u"UNID"_s, u"Unid"_s, {}},
        {u"pvtQtdBruta"_s, u"QTD_PROD_BRUTA"_s, u"Produção Bruta"_s, qtd},
        {u"pvtQtdLiq"_s, u"QTD_PROD_LIQ"_s, u"Produção Líquida"_s, qtd},
        {u"pvtHoras"_s, u"QTD_HRS"_s, u"Horas Utilizadas (Conforme Padrão)"_s, val},
        {u"pvtPercHoras"_s, u"PERC_HRS_CONS"_s, u"% Representatividade (Horas Consumidas)"_s, qtd},
        {u"pvtMoDir"_s, u"MO_DIR"_s, u"Mão de Obra Direta (R$)"_s, val},
        {u"pvtMatMedio"_s, u"VLR_MAT_ACUM_PRC_MED"_s, u"Valor Acumulado (R$) (Baseado no Preço Médio)"_s, val},
        {u"pvtMatUltimo"_s, u"VLR_MAT_ACUM_ULT_PRC"_s, u"Valor Acumulado (R$) (Baseado no Último Preço)"_s, val},
        {u"pvtMoInd"_s, u"MO_IND"_s, u"Mão de Obra Indireta (R$)"_s, val},
        {u"pvtDespInd"_s, u"DESP_IND"_s, u"Despesas Operacionais (R$)"_s, val},
        {u"pvtDespAdm"_s, u"DESP_ADM"_s, u"Despesas Administrativas (R$)"_s, val},
        {u"pvtDespCom"_s, u"DESP_COM"_s, u"Despesas Comerciais (R$)"_s, val},
        {u"pvtBrutaMedio"_s, u"PROD_BRUTA_PRC_MED"_s, u"Prod.Bruta - Preço Médio (R$)"_s, val},
        {u"pvtBrutaUltimo"_s, u"PROD_BRUTA_ULT_PRC"_s, u"Prod.Bruta - Último Preço (R$)"_s, val},
        {u"pvtLiqMedio"_s, u"PROD_LIQ_PRC_MED"_s, u"Prod.Líquida - Preço Médio (R$)"_s, val},
        {u"pvtLiqUltimo"_s, u"PROD_LIQ_ULT_PRC"_s, u"Prod.Líquida - Último Preço (R$)"_s, val},
        {u"pvtCodDiv"_s, u"COD_DIV"_s, u"Filial"_s, {}},
        {u"pvtCodProd"_s, u"COD_PROD"_s, u"Código"_s, {}},
        {u"pvtMesAno"_s, u"MES_ANO"_s, u"Mês"_s, {}},
        {u"pvtBrutaMedioUn"_s, u"PROD_BRUTA_PRC_MED_UNID"_s, u"Prod.Bruta - Preço Médio por Unidade"_s, val},
        {u"pvtBrutaUltimoUn"_s, u"PROD_BRUTA_ULT_PRC_UNID"_s, u"Prod.Bruta - Ult. Preço por Unidade"_s, val},
        {u"pvtLiqMedioUn"_s, u"PROD_LIQ_PRC_MED_UNID"_s, u"Prod.Líquida - Custo Médio por Unidade"_s, val},
        {u"pvtLiqUltimoUn"_s, u"PROD_LIQ_ULT_PRC_UNID"_s, u"Prod.Liquida - Ult. Preço por Unidade"_s, val}};
    report::PivotModel m(campos);
    int i = 0;
    for (const char16_t *id : {u"pvtClasse", u"pvtProduto", u"pvtUnid"})
        m.place(QString::fromUtf16(id), report::PivotArea::Row, i++);
    i = 0;
    // The loop relies on the order of campos: index 3 is pvtQtdBruta and index 17 is pvtLiqUltimo,
    // which gives 15 data fields at positions 0 to 14. A field inserted before pvtCodDiv shifts
    // that window, so the bounds have to move with the list.
    for (int c = 3; c < 18; ++c)
        m.place(campos[c].id, report::PivotArea::Data, i++);
    m.setGrandTotals(QString(), u"Total Geral"_s);
    return m;
}

} // namespace

TfrmGeraTabCustos::TfrmGeraTabCustos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmGeraTabCustos"_s);
    setWindowTitle(u":: Tabela de Custos ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    lblMesReferencia = new QLabel(this);
    lblMesReferencia->setObjectName(u"lblMesReferencia"_s);
    lblFilial = new QLabel(this);
    lblFilial->setObjectName(u"lblFilial"_s);
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(u"lblUsuario"_s);
    auto *visualizacao = new QGroupBox(u"Visualização"_s, this);
    auto *vl = new QHBoxLayout(visualizacao);
    rdbAnaliseBI = new QRadioButton(u"Análise B.I."_s, visualizacao);
    rdbAnaliseBI->setObjectName(u"rdbAnaliseBI"_s);
    rdbGridCusto = new QRadioButton(u"Grid Custo"_s, visualizacao);
    rdbGridCusto->setObjectName(u"rdbGridCusto"_s);
    vl->addWidget(rdbAnaliseBI);
    vl->addWidget(rdbGridCusto);
    cabecalho->addWidget(new QLabel(u"Mês Referência :"_s, this));
    cabecalho->addWidget(lblMesReferencia);
    cabecalho->addWidget(lblFilial, 1);
    cabecalho->addWidget(lblUsuario);
    cabecalho->addWidget(visualizacao);
    layout->addLayout(cabecalho);

    pgcVisualizacao = new QStackedWidget(this);
    cxdbpvgrdCustos = new report::PivotGrid(pgcVisualizacao);
    cxdbpvgrdCustos->setObjectName(u"cxdbpvgrdCustos"_s);
    cxdbpvgrdCustos->setPivotModel(modeloPivot());
    wwdbgrdCustos = new QTableView(pgcVisualizacao);
    wwdbgrdCustos->setObjectName(u"wwdbgrdCustos"_s);
    wwdbgrdCustos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdCustos->setAlternatingRowColors(true);
    wwdbgrdCustos->setProperty("exportTitle", u"Custos"_s);
    // Zero rows but the full column count up front, so the header items are set once here;
    // preencheGrade later replaces the rows and leaves the headers alone.
    grade_ = new QStandardItemModel(0, int(std::size(kColunas)), this);
    for (int c = 0; c < int(std::size(kColunas)); ++c)
        grade_->setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf16(kColunas[c].titulo)));
    wwdbgrdCustos->setModel(grade_);
    pgcVisualizacao->addWidget(cxdbpvgrdCustos);
    pgcVisualizacao->addWidget(wwdbgrdCustos);
    layout->addWidget(pgcVisualizacao, 1);
    montaTotais(layout);

    auto *botoes = new QHBoxLayout;
    // Appends the new button to botoes at once, so the order of the calls is the order on screen;
    // the stretch added before the last call pushes Fechar to the right edge.
    const auto botao = [&](const QString &texto, const char16_t *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromUtf16(nome));
        botoes->addWidget(b);
        return b;
    };
    QPushButton *excel = botao(u"Excel"_s, u"btnExcel");
    QPushButton *email = botao(u"E-mail"_s, u"btnEmail");
    QPushButton *dashboard = botao(u"Dashboard"_s, u"btnDashboard");
    botoes->addStretch(1);
    QPushButton *fechar = botao(u"Fechar"_s, u"btnFechar");
    layout->addLayout(botoes);
    // ExportaPlanilha can throw and Qt does not support an exception leaving a slot, hence the
    // ui::guarded wrapper around this click and the next.
    connect(excel, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnExcelClick(); }); });
    connect(email, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnEmailClick(); }); });
    connect(dashboard, &QPushButton::clicked, this, [] {
        ui::ModoAbertura modo;
        modo.instancia = ui::ModoAbertura::Instancia::Unica;
        ui::windowOpener().open(u"TfrmDashboardCusto"_s, modo);
    });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    // One connection serves both radio buttons. They share the group box as parent and are
    // therefore exclusive, so picking the grid unchecks rdbAnaliseBI, fires toggled(false) and
    // brings up wwdbgrdCustos.
    connect(rdbAnaliseBI, &QRadioButton::toggled, this, [this](bool on) {
        pgcVisualizacao->setCurrentWidget(on ? static_cast<QWidget *>(cxdbpvgrdCustos)
                                             : wwdbgrdCustos);
    });
    // Checked after the connection is made, so the handler runs and the buttons and the stack
    // agree from the start.
    rdbAnaliseBI->setChecked(true);
}

void TfrmGeraTabCustos::montaTotais(QBoxLayout *layout)
{
    // Two rows of panels: the window keeps beside the menu tree.
    auto *totais = new QGridLayout;
    int painel = 0;
    // Builds one titled panel from pairs of caption and field name. Each value label is left empty
    // and remembered in totaisLabels_, because the figures arrive only with Configura.
    const auto grupo = [&](const QString &titulo,
                           std::initializer_list<std::pair<const char16_t *, const char16_t *>> l) {
        auto *g = new QGroupBox(titulo, this);
        auto *gl = new QGridLayout(g);
        int linha = 0;
        for (const auto &[rotulo, campo] : l) {
            auto *texto = new QLabel(QString::fromUtf16(rotulo), g);
            texto->setWordWrap(true);
            gl->addWidget(texto, linha, 0);
            auto *valor = new QLabel(g);
            valor->setObjectName(u"lblTot"_s + QString::fromUtf16(campo));
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The row number advances only here, after the caption has used it, so caption and
            // value stay side by side.
            gl->addWidget(valor, linha++, 1);
            // preencheTotais walks these pairs and looks each name up in totais_, so the text has
            // to match a column there; a label that is not appended here gets no figure.
            totaisLabels_.append({QString::fromUtf16(campo), valor});
        }
        // Three panels to a row: numbers 0 to 2 fill row 0, then Produção as number 3 lands at row
        // 1, column 0 and Custos Totais as number 4 at row 1, column 1.
        totais->addWidget(g, painel / 3, painel % 3);
        ++painel;
    };
    grupo(u"Custo Direto"_s, {{u"Mão de obra direta (R$)", u"MO_DIR"},
                              {u"Valor Acumulado das matérias \nprimas/insumos (R$) \n(Baseado no Preço Médio)",
                               u"VLR_MAT_ACUM_PRC_MED"},
                              {u"Valor Acumulado (R$) \n(Baseado no Ultimo Preço)", u"VLR_MAT_ACUM_ULT_PRC"}});
    grupo(u"Custo Indireto"_s, {{u"Mão de obra indireta (R$)", u"MO_IND"},
                                {u"Despesas Operacionais (R$)", u"DESP_IND"}});
    grupo(u"Outros Custos"_s, {{u"Despesas Administrativas (R$)", u"DESP_ADM"},
                               {u"Despesas Comerciais (R$)", u"DESP_COM"}});
    grupo(u"Produção"_s, {{u"Quantidade de \nprodução bruta", u"QTD_PROD_BRUTA"},
                          {u"Quantidade de \nprodução liquida ", u"QTD_PROD_LIQ"},
                          {u"Horas Utilizadas\n(Conforme Padrão)", u"QTD_HRS"}});
    grupo(u"Custos Totais"_s, {{u"Produção Bruta - Preço Médio (R$)", u"PROD_BRUTA_PRC_MED"},
                               {u"Produção Bruta - Ultimo Preço (R$)", u"PROD_BRUTA_ULT_PRC"},
                               {u"Produção Líquida - Preço Médio (R$)", u"PROD_LIQ_PRC_MED"},
                               {u"Produção Líquida - Ultimo Preço (R$)", u"PROD_LIQ_ULT_PRC"}});
    layout->addLayout(totais);
}

// Loads and shows one month, replacing whatever an earlier call had shown. mes and ano are joined
// with a slash, 05 and 2020 giving 05/2020, and the same key goes to both reads so that rows and
// totals describe the same month.
void TfrmGeraTabCustos::Configura(int empresa, int filial, const QString &mes, const QString &ano,
                                  bool bruto, bool liquido, bool medio, bool ultimo, bool unitario)
{
    empresa_ = empresa;
    rdbAnaliseBI->setChecked(true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    lblUsuario->setText(user.name + u' ' +
                        db_.serverDateTime().toString(u"dd/MM/yyyy hh:mm"_s));
    const QString mesAno = mes + u'/' + ano;
    linhas_ = LeTabelaCustos(db_, empresa, filial, mesAno);
    totais_ = TotaisTabelaCustos(db_, empresa, filial, mesAno);
    // With rows at hand the label takes MES_ANO as it was read; for a month without rows it falls
    // back to the key built from the arguments, so the user still sees which month was asked for.
    lblMesReferencia->setText(linhas_.isEmpty() ? mesAno : linhas_.value(0, u"MES_ANO"_s).toString());
    lblFilial->setText(linhas_.value(0, u"DESCR_RAZAO"_s).toString());
    cxdbpvgrdCustos->setRows(linhas_);
    cxdbpvgrdCustos->refresh();
    // The five switches affect only which columns are visible; the cells of every column are
    // filled regardless. linhas_ has to be loaded by now, as preencheGrade reads it directly.
    preencheGrade(ColunasCustoVisiveis(bruto, liquido, medio, ultimo, unitario));
    preencheTotais();
}

void TfrmGeraTabCustos::preencheGrade(const QStringList &custos)
{
    // removeRows instead of clear(), because QStandardItemModel::clear() would also drop the
    // header items set in the constructor.
    grade_->removeRows(0, grade_->rowCount());
    for (qsizetype r = 0; r < linhas_.size(); ++r) {
        QList<QStandardItem *> l;
        for (const Coluna &c : kColunas) {
            const QVariant v = linhas_.value(r, QString::fromUtf16(c.campo));
            auto *item = new QStandardItem(c.casas < 0 ? v.toString()
                                                       : formatFloat(v.toDouble(), c.casas));
            // COD_PROD is a text column by its casas of -1 but is aligned like a number, hence the
            // extra test.
            if (c.casas >= 0 || QString::fromUtf16(c.campo) == u"COD_PROD")
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l << item;
        }
        grade_->appendRow(l);
    }
    for (int c = 0; c < int(std::size(kColunas)); ++c) {
        const QString campo = QString::fromUtf16(kColunas[c].campo);
        // A column is hidden only when it belongs to ColunasCusto() and was not asked for; one
        // outside that list stays visible. The flag is written for every column, true or false, so
        // one hidden by an earlier Configura comes back when a later call wants it.
        wwdbgrdCustos->setColumnHidden(c, ColunasCusto().contains(campo) && !custos.contains(campo));
    }
}

void TfrmGeraTabCustos::preencheTotais()
{
    for (const auto &[campo, label] : totaisLabels_) {
        // Mirrors the decimals of kColunas: QTD_PROD_BRUTA and QTD_PROD_LIQ match the prefix and
        // get three, while QTD_HRS does not match and gets two like the money fields.
        const int casas = campo.startsWith(u"QTD_PROD"_s) ? 3 : 2;
        label->setText(formatFloat(totais_.value(0, campo).toDouble(), casas));
    }
}

QString TfrmGeraTabCustos::ExportaPlanilha()
{
    // The name is fixed, so the Excel and the e-mail button write to the same path.
    const QString caminho = homePath(u"Custo.slk"_s);
    ui::exportGrid(*wwdbgrdCustos, ui::GridExportType::Sylk, caminho);
    return caminho;
}

void TfrmGeraTabCustos::btnExcelClick()
{
    ui::openExportedFile(ExportaPlanilha());
}

void TfrmGeraTabCustos::btnEmailClick()
{
    // A non-empty answer is the reason for refusing; it is shown to the user and neither the file
    // nor the mail window is produced.
    if (const QString r = RecusaEmailSemDados(linhas_); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    // Exported before the window is created: the window is not handed the path, and if the export
    // throws, no window opens.
    ExportaPlanilha();
    auto *w = new TfrmEnviaTabCusto(db_, this);
    // The window is a child of this form, so it is destroyed along with it; the Qt::Window flag
    // makes it a separate top-level window instead of a widget drawn inside the form.
    w->setWindowFlag(Qt::Window);
    w->show();
}

} // namespace tarvo::reports
