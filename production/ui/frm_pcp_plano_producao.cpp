/*
 * Runs the production plan window on two copies of a record: dados_, the dataset listed on the
 * search page, and plano_, the whole plan edited on the detail page. Scrolling or reopening the
 * list makes carregaPlano read the plan again, and the mostra methods draw it. Edits go into
 * plano_, except the description, which stays in its field until saving. GravaPlanoProducao stores
 * plano_ directly, so the dataset's Insert or Edit state only marks an open edit and is cancelled
 * after a save. Whatever reloads plano_ must run outside that state.
 */
#include "production/ui/frm_pcp_plano_producao.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/value_slices.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "production/relatorio_plano_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Columns of the items grid.
constexpr int kColProduto = 1, kColUnid = 2, kColProducao = 8, kColunas = 10;

QString qtd(double v)
{
    return formatFloat(v, 3);
}

// Only an exact "S" reads as "Sim"; an empty text reads as "Não" just like "N" does, so a caller
// with no plan chosen has to blank the field itself.
QString simNao(const QString &sn)
{
    return sn == u"S"_s ? u"Sim"_s : u"Não"_s;
}

} // namespace

// The pages are built before AfterScroll is set and the list opened, because abreLista ends in
// carregaPlano, which writes to widgets of the detail and audit pages. rebindAction then points
// the inherited actions at this class's methods, which call the base versions themselves where
// they need them.
TfrmPCPPlanoProducao::TfrmPCPPlanoProducao(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPPlanoProducao"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it, so it must be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 2, 1);
    setDataset(&dados_);
    montaPesquisa();
    montaDetalhe();
    montaAuditoria();
    dados_.AfterScroll = [this](db::Dataset &) { carregaPlano(); };
    abreLista();
    rebindAction(actNovo, &TfrmPCPPlanoProducao::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPPlanoProducao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPPlanoProducao::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPCPPlanoProducao::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPCPPlanoProducao::actExcluirExecute);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] { abreLista(); });
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
}

TfrmPCPPlanoProducao::~TfrmPCPPlanoProducao()
{
    // dados_ belongs to this class and is destroyed before the base part of the form. Its callback
    // captures this, so it is dropped first, and the base is detached so that it keeps no pointer
    // to a dataset that is gone.
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPPlanoProducao::Caption()
{
    return u":: Plano de Produção ::"_s;
}

// Adapts the inherited search page to two options, a date range or a code, showing the fields of
// the chosen one. Both dates start on the server's day rather than the workstation's.
void TfrmPCPPlanoProducao::montaPesquisa()
{
    rdbOpc1->setText(u"Período"_s);
    rdbOpc2->setText(u"Código"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    // At most nine digits can be typed, so the largest code, 999999999, still fits an int. An
    // empty text passes as well.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtTxtPesquisa));
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dtpIni = new QDateEdit(hoje, pnlPesquisa);
    dtpIni->setObjectName(u"dtpIni"_s);
    dtpFim = new QDateEdit(hoje, pnlPesquisa);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpIni, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    if (auto *busca = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        // The new widgets follow the code field: if it sits at index 2, they take 3, 4 and 5. If
        // the layout did not hold it, indexOf would give -1 and they would start at 0.
        int onde = busca->indexOf(edtTxtPesquisa) + 1;
        for (QWidget *w : std::initializer_list<QWidget *>{dtpIni, dtpFim, btnPesquisar})
            busca->insertWidget(onde++, w);
    }
    const auto mostraOpcao = [this] {
        const bool periodo = rdbOpc1->isChecked();
        edtTxtPesquisa->setVisible(!periodo);
        dtpIni->setVisible(periodo);
        dtpFim->setVisible(periodo);
    };
    for (QRadioButton *r : {rdbOpc1, rdbOpc2})
        connect(r, &QRadioButton::toggled, this, mostraOpcao);
    // rdbOpc1 was checked before the connections were made, so no signal has set the first
    // visibility and this call does it. A later switch runs the lambda for both buttons, which
    // does no harm because it derives everything from rdbOpc1.
    mostraOpcao();
    connect(btnPesquisar, &QPushButton::clicked, this, [this] {
        pesquisado_ = true;
        ui::guarded([this] { abreLista(); });
    });
}

void TfrmPCPPlanoProducao::montaAuditoria()
{
    // The page has no parent until addTab hands it to the tab control, which owns it from then on.
    tbsAuditoria = new QWidget;
    tbsAuditoria->setObjectName(u"tbsAuditoria"_s);
    pgcPrincipal->addTab(tbsAuditoria, u"...Auditoria..."_s);
    dbeUsuarioCad = CampoPcp(tbsAuditoria, u"dbeUsuarioCad"_s, true);
    dbeDataCad = CampoPcp(tbsAuditoria, u"dbeDataCad"_s, true);
    dbeUsuarioAlt = CampoPcp(tbsAuditoria, u"dbeUsuarioAlt"_s, true);
    dbeDataAlt = CampoPcp(tbsAuditoria, u"dbeDataAlt"_s, true);
    // The width is measured with the field's own font, so a full date and time fits whatever font
    // is in use; the user fields get the same width to keep both groups even.
    for (QLineEdit *e : {dbeUsuarioCad, dbeDataCad, dbeUsuarioAlt, dbeDataAlt})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"00/00/0000 00:00:00"_s) + 24);
    auto *l = new QGridLayout(tbsAuditoria);
    l->addWidget(GrupoCarimboPcp(tbsAuditoria, u"Cadastro"_s, dbeUsuarioCad, dbeDataCad), 0, 0);
    l->addWidget(GrupoCarimboPcp(tbsAuditoria, u"Alteração"_s, dbeUsuarioAlt, dbeDataAlt), 0, 1);
    l->setRowStretch(1, 1);
    l->setColumnStretch(2, 1);
}

// Reads the stamps straight from the table, by the code in plano_. The fields are cleared first,
// so a new plan (code 0) or a record that no longer exists leaves them blank instead of showing
// the previous plan's stamps.
void TfrmPCPPlanoProducao::mostraAuditoria()
{
    for (QLineEdit *e : {dbeUsuarioCad, dbeDataCad, dbeUsuarioAlt, dbeDataAlt})
        e->clear();
    if (plano_.codPlanoProd <= 0)
        return;
    QSqlQuery q = dados_.database()->exec(
        u"SELECT USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT FROM PCP_PLANO_PRODUCAO"
        " WHERE COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
        {db::currentCompany(), plano_.codPlanoProd});
    if (!q.next())
        return;
    // A plan that was never altered can have a null date, which must give an empty text.
    const auto dataHora = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    };
    dbeUsuarioCad->setText(q.value(0).toString());
    dbeDataCad->setText(dataHora(q.value(1)));
    dbeUsuarioAlt->setText(q.value(2).toString());
    dbeDataAlt->setText(dataHora(q.value(3)));
}

void TfrmPCPPlanoProducao::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeFilial = CampoPcp(tbsDetalhe, u"dbeFilial"_s, true);
    dbeCodPlanoVendas = CampoPcp(tbsDetalhe, u"dbeCodPlanoVendas"_s, true);
    btnPesqPlanoVendas = new QPushButton(u"..."_s, tbsDetalhe);
    btnPesqPlanoVendas->setObjectName(u"btnPesqPlanoVendas"_s);
    dbeDescPlanoVendas = CampoPcp(tbsDetalhe, u"dbeDescPlanoVendas"_s, true);
    dbeCodigo = CampoPcp(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeDescricao = CampoPcp(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(30);
    // Keeps the description in capitals while it is typed. setText moves the cursor to the end, so
    // its position is put back: typing "b" inside "AC" gives "AbC" with the cursor at 2, and it
    // stays at 2 in "ABC". textEdited fires for user input only, so the setText here does not call
    // the lambda again.
    connect(dbeDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeDescricao->cursorPosition();
        dbeDescricao->setText(t.toUpper());
        dbeDescricao->setCursorPosition(pos);
    });
    dbePeriodo = CampoPcp(tbsDetalhe, u"dbePeriodo"_s, true);
    dbePedVdaNFat = CampoPcp(tbsDetalhe, u"dbePedVdaNFat"_s, true);
    dbePedCompNReceb = CampoPcp(tbsDetalhe, u"dbePedCompNReceb"_s, true);
    cbxFiltro = new QComboBox(tbsDetalhe);
    cbxFiltro->setObjectName(u"cbxFiltro"_s);
    cbxFiltro->addItems({u"Todos"_s, u"Acabados"_s, u"Semiacabados"_s});
    grdItens = new QTableWidget(0, kColunas, tbsDetalhe);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels({u"Código"_s, u"Produto"_s, u"Unid."_s, u"Plano Vendas"_s,
                                         u"Est. Acabado"_s, u"Compras N.Rec."_s, u"Ped. Empenh."_s,
                                         u"Qtd. Disp."_s, u"Qtd. Produção"_s, u"Qtd. Perda"_s});
    grdItens->setToolTip(u"Quantidade Disponível = Estoque Acabado + Compras Não Recebidas -"
                         " Pedidos Empenhados"_s);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdItens->horizontalHeader()->setSectionResizeMode(kColProduto, QHeaderView::Stretch);
    lblSemiacabados = new QLabel(u"(*) Produtos Semiacabados"_s, tbsDetalhe);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeFilial, 0, 1);
    l->addWidget(new QLabel(u"Plano de Vendas"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeCodPlanoVendas, 1, 1);
    l->addWidget(btnPesqPlanoVendas, 1, 2);
    l->addWidget(dbeDescPlanoVendas, 1, 3, 1, 2);
    l->addWidget(new QLabel(u"Plano de Produção"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeCodigo, 2, 1);
    l->addWidget(dbeDescricao, 2, 3, 1, 2);
    l->addWidget(new QLabel(u"Período do Plano"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbePeriodo, 3, 1, 1, 3);
    l->addWidget(new QLabel(u"Levar em conta pedidos de venda empenhados ?"_s, tbsDetalhe), 4, 0, 1,
                 3);
    l->addWidget(dbePedVdaNFat, 4, 3);
    l->addWidget(new QLabel(u"Levar em conta compras ainda não recebidas ?"_s, tbsDetalhe), 5, 0, 1,
                 3);
    l->addWidget(dbePedCompNReceb, 5, 3);
    l->addWidget(new QLabel(u"Filtro por Tipo do Produto a ser produzido"_s, tbsDetalhe), 6, 0, 1,
                 3);
    l->addWidget(cbxFiltro, 6, 3);
    l->addWidget(grdItens, 7, 0, 1, 6);
    l->addWidget(lblSemiacabados, 8, 0, 1, 3);
    l->setRowStretch(7, 1);
    l->setColumnStretch(4, 1);
    connect(btnPesqPlanoVendas, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { EscolhePlanoVendas(); }); });
    connect(cbxFiltro, &QComboBox::currentIndexChanged, this, [this] { mostraItens(); });
    // Takes a typed production quantity into plano_. Text that is not a number, or a negative one,
    // is ignored, and the redraw puts the stored value back in the cell. The redraw also deletes
    // the item received here, so it must not be touched afterwards.
    connect(grdItens, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || item->column() != kColProducao)
            return;
        // The item carries its index in plano_.itens, since the filter makes grid rows and plan
        // items differ: with a finished item at 0 and a semi-finished one at 1, the "Semiacabados"
        // filter shows item 1 in row 0.
        const int i = item->data(Qt::UserRole).toInt();
        if (i < 0 || i >= plano_.itens.size())
            return;
        if (const std::optional<double> v = ValorDigitado(item->text()); v && *v >= 0)
            plano_.itens[i].qtdProducao = *v;
        mostraItens();
    });
}

bool TfrmPCPPlanoProducao::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// Reopens the list with one of two queries. The period query is used only after the search button
// was pressed, with "Período" chosen and the all-records box unticked; the other cases use the
// query by code, which gets an empty text while the button has not been pressed.
void TfrmPCPPlanoProducao::abreLista()
{
    // Until the search button is pressed the list holds every plan of the company.
    const ConsultaPcp c =
        pesquisado_ && rdbOpc1->isChecked() && !ckbTodosRegistros->isChecked()
            ? ConsultaPlanosProducaoPorPeriodo(db::currentCompany(), dtpIni->date(),
                                               dtpFim->date())
            : ConsultaPlanosProducao(db::currentCompany(),
                                     pesquisado_ ? edtTxtPesquisa->text() : QString(),
                                     ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked());
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        // The labelling below needs the fields of an open result, so a failed Open stops here.
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"COD_PLANO_PROD", u"Código"},
                   {u"DESC_PLANO_PROD", u"Plano Produção"},
                   {u"PARAMETRO", u"Parâmetro"},
                   {u"DATA_INI", u"Dt.Inicial"},
                   {u"DATA_FIM", u"Dt.Final"},
                   {u"PED_VDA_N_FAT", u"Fat.Ped.Venda"},
                   {u"PED_COMP_N_RECEB", u"Receb.Compras"},
                   {u"PLANO_GERADO", u"Plano Gerado"},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DATAHORA_CAD", u"Dt.Hora Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DATAHORA_ALT", u"Dt.Hora Alt."},
                   {u"USUARIO_GERACAO", u"Usuário Geração"},
                   {u"DATAHORA_GERACAO", u"Dt.Hora Geração"}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo))
            .SetDisplayLabel(QString::fromUtf16(t.titulo));
    // Called explicitly, so the detail does not depend on the opening having fired AfterScroll;
    // with an empty list it clears the detail.
    carregaPlano();
}

// Replaces plano_ with the stored plan of the current record. It does nothing during an edit,
// because a scroll would otherwise overwrite the unsaved quantities. With an empty list, or a plan
// that LePlanoProducao does not find, a default plan is shown.
void TfrmPCPPlanoProducao::carregaPlano()
{
    if (editando())
        return;
    plano_ = PlanoProducao();
    if (dados_.Active() && !dados_.IsEmpty())
        if (const std::optional<PlanoProducao> p =
                LePlanoProducao(*dados_.database(), db::currentCompany(),
                                dados_.FieldByName(u"COD_PLANO_PROD"_s).AsInteger()))
            plano_ = *p;
    mostraCabecalho();
    mostraItens();
}

// Draws the header from plano_ and sets which controls are open, so it has to run again whenever
// the edit state changes. Codes equal to 0 appear as blanks.
void TfrmPCPPlanoProducao::mostraCabecalho()
{
    db::Database &db = *dados_.database();
    dbeFilial->setText(plano_.filial ? QString::number(plano_.filial) : QString());
    dbeCodPlanoVendas->setText(plano_.codPlanoVendas ? QString::number(plano_.codPlanoVendas)
                                                     : QString());
    dbeDescPlanoVendas->setText(
        plano_.codPlanoVendas
            ? db.scalar(u"SELECT DESCRICAO FROM PCP_PLANO_VENDAS WHERE COD_EMP = ? AND COD_PLANO"
                        " = ?"_s,
                        {db::currentCompany(), plano_.codPlanoVendas})
                  .toString()
            : QString());
    dbeCodigo->setText(plano_.codPlanoProd ? QString::number(plano_.codPlanoProd) : QString());
    dbeDescricao->setText(plano_.descricao);
    dbePeriodo->setText(plano_.dataIni.isValid()
                            ? u"%1 à %2"_s.arg(plano_.dataIni.toString(u"dd/MM/yyyy"_s),
                                               plano_.dataFim.toString(u"dd/MM/yyyy"_s))
                            : QString());
    // Without a sales plan both answers are blank, since simNao would turn the missing values into
    // "Não".
    dbePedVdaNFat->setText(plano_.codPlanoVendas ? simNao(plano_.pedVdaNFat) : QString());
    dbePedCompNReceb->setText(plano_.codPlanoVendas ? simNao(plano_.pedCompNReceb) : QString());
    const bool aberto = editando();
    dbeDescricao->setReadOnly(!aberto);
    // Another sales plan can be picked only during an edit, and not once the plan is marked as
    // generated; EscolhePlanoVendas repeats this test.
    btnPesqPlanoVendas->setEnabled(aberto && plano_.planoGerado != u"S"_s);
    mostraAuditoria();
}

// Rebuilds the grid from plano_.itens under the chosen filter. Descriptions are kept in
// descricoes_ across plans, so just the products not seen before are queried. A product missing
// from the table stays out of the cache: it shows no description and is asked for again at the
// next redraw.
void TfrmPCPPlanoProducao::mostraItens()
{
    QList<int> produtos;
    for (const ItemPlanoProducao &i : std::as_const(plano_.itens))
        if (!descricoes_.contains(i.produto))
            produtos << i.produto;
    db::forEachSlice(produtos, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = dados_.database()->exec(
            u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (%1)"_s
                .arg(marcas),
            QVariantList{db::currentCompany()} + codigos);
        while (q.next())
            descricoes_.insert(q.value(0).toInt(), q.value(1).toString());
    });
    // Filling the grid fires itemChanged as typing does; the flag keeps that handler from storing
    // values and redrawing recursively. It is raised after the query, so an exception there cannot
    // leave it set.
    mostrando_ = true;
    grdItens->setRowCount(0);
    const int filtro = cbxFiltro->currentIndex();
    for (int k = 0; k < plano_.itens.size(); ++k) {
        const ItemPlanoProducao &i = plano_.itens.at(k);
        // Index 0 shows everything, 1 leaves out the intermediate items and 2 leaves out the
        // others, so the order of the texts in cbxFiltro must not change.
        if ((filtro == 1 && i.intermediario) || (filtro == 2 && !i.intermediario))
            continue;
        const int r = grdItens->rowCount();
        grdItens->insertRow(r);
        const QString desc = descricoes_.value(i.produto);
        const QStringList celulas{QString::number(i.produto),
                                  i.intermediario ? u"(*) "_s + desc : desc,
                                  i.unid,
                                  qtd(i.qtdPlanoVendas),
                                  qtd(i.qtdEstAcabados),
                                  qtd(i.qtdCompNReceb),
                                  qtd(i.qtdPedEmp),
                                  qtd(i.qtdDisp),
                                  qtd(i.qtdProducao),
                                  qtd(i.qtdPerda)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            // k is the position in the plan, not the row, which lets an edit find its item while a
            // filter is on.
            item->setData(Qt::UserRole, k);
            if (c != kColProduto && c != kColUnid)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Cells are editable by default; the flag is removed from all but the production
            // quantity, and from that one too outside an edit. Entering or leaving an edit
            // therefore needs a redraw.
            if (!(c == kColProducao && editando()))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (i.intermediario)
                item->setBackground(QColor(0xA6, 0xCA, 0xF0)); // sky blue
            grdItens->setItem(r, c, item);
        }
    }
    mostrando_ = false;
}

void TfrmPCPPlanoProducao::Pesquisar()
{
    // The list is searched by the button only, not as the code is typed.
}

void TfrmPCPPlanoProducao::FormShow()
{
    ui::TfrmTempManut::FormShow();
    carregaPlano();
}

// Runs the search as a modal dialog. A choice goes on to MontaDoPlanoVendas; leaving without one
// sets the sales plan code to 0 and blanks its fields.
void TfrmPCPPlanoProducao::EscolhePlanoVendas()
{
    if (!editando() || plano_.planoGerado == u"S"_s)
        return;
    TfrmPCPPesqPlanoVendas busca(*dados_.database(), this);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty()) {
        plano_.codPlanoVendas = 0;
        dbeCodPlanoVendas->clear();
        dbeDescPlanoVendas->clear();
        return;
    }
    MontaDoPlanoVendas(escolhido.value(u"COD_PLANO"_s).toInt());
}

// The screen is redrawn before a refusal is reported, so behind the message it already shows what
// plano_ holds after the attempt.
void TfrmPCPPlanoProducao::MontaDoPlanoVendas(int codPlanoVendas)
{
    const std::optional<QString> recusa =
        GeraPlanoProducao(*dados_.database(), db::currentCompany(), codPlanoVendas, plano_);
    mostraCabecalho();
    mostraItens();
    if (recusa)
        MensagemSistema(*recusa, u"E"_s);
}

void TfrmPCPPlanoProducao::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base action may end without starting an insert; plano_ is then left as it was.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // A filter left from another plan would hide part of the new plan's items.
    cbxFiltro->setCurrentIndex(0);
    plano_ = PlanoProducao();
    mostraCabecalho();
    mostraItens();
    EscolhePlanoVendas();
}

// The refusal is asked for before the base action, so a refused plan never enters the Edit state.
void TfrmPCPPlanoProducao::actAlterarExecute()
{
    if (dados_.IsEmpty())
        return;
    if (const std::optional<QString> r =
            RecusaAlterarPlanoProducao(*dados_.database(), db::currentCompany(),
                                       dados_.FieldByName(u"COD_PLANO_PROD"_s).AsInteger())) {
        MensagemSistema(*r, u"I"_s);
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    // The redraw opens the description, the search button and the production cells, since all
    // three take their state from editando() when drawn.
    mostraCabecalho();
    mostraItens();
}

// The base action must come first: it ends the edit, and until then carregaPlano returns without
// restoring the stored plan.
void TfrmPCPPlanoProducao::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    carregaPlano();
}

// Saves plano_ through GravaPlanoProducao. The quantities are already in it, so only the
// description is still collected from its field. After an exception or a refusal the edit stays
// open with everything typed, so the user can correct it and save again.
void TfrmPCPPlanoProducao::actSalvarExecute()
{
    if (!editando())
        return;
    cbxFiltro->setCurrentIndex(0);
    plano_.descricao = dbeDescricao->text().trimmed().toUpper();
    RecusaPcp r;
    try {
        r = GravaPlanoProducao(*dados_.database(), plano_, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao salvar Plano de Produção. Msg Org: "_s + QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // Copied now because the steps below can run carregaPlano, which replaces plano_.
    const int codigo = plano_.codPlanoProd;
    // The plan is already stored, so the dataset's own edit is discarded rather than posted. This
    // also has to precede abreLista, whose reload is skipped during an edit.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista();
    dados_.Locate(u"COD_PLANO_PROD"_s, codigo);
    // Loads the record the list now stands on, whether or not Locate moved; if the current search
    // leaves the saved plan out, that is another plan.
    carregaPlano();
}

// Deletes the current plan after two checks: recorded production blocks the deletion outright,
// while a linked needs plan only changes the question asked. A refusal, an exception or a "no"
// ends before the list is reopened.
void TfrmPCPPlanoProducao::actExcluirExecute()
{
    if (editando() || dados_.IsEmpty())
        return;
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    const int codigo = dados_.FieldByName(u"COD_PLANO_PROD"_s).AsInteger();
    // The plan is brought into view while the user decides; the blocked case goes back to the
    // search page.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (PlanoProducaoTemApontamento(db, empresa, dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
                                    codigo)) {
        MensagemSistema(MensagemPlanoComApontamento(), u"E"_s);
        setStatus(u"Cancelado"_s);
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        return;
    }
    const bool confirma =
        PlanoProducaoTemNecessidades(db, empresa, codigo)
            ? ConfirmacaoSistema(u"Existe um Plano de Necessidades vinculada a este Plano de"
                                 " Produção, deseja excluí-los assim mesmo?"_s,
                                 u"N"_s)
            : ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s);
    if (!confirma) {
        setStatus(u"Cancelado"_s);
        return;
    }
    RecusaPcp r;
    try {
        r = ExcluiPlanoProducao(db, codigo, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"E"_s);
        setStatus(u"Cancelado"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista();
}

// The report reads the plan from the database and not from plano_, so changes not yet saved would
// be missing from it; that is why it is refused during an edit.
void TfrmPCPPlanoProducao::actImprimirExecute()
{
    if (editando()) {
        MensagemSistema(u"É necessário salvar o registro antes de realizar a impressão!"_s, u"I"_s);
        return;
    }
    if (!dados_.Active() || dados_.IsEmpty())
        return;
    db::Database &db = *dados_.database();
    db::RowSet itens;
    try {
        itens = PRC_ERP_PCP_CONS_PLANO_PRODUCAO(
            db, db::currentCompany(), dados_.FieldByName(u"COD_PLANO_PROD"_s).AsInteger());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa do Plano de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    report::ShowPreview(ImprimePlanoProducao(itens, false, EmissaoAtualPcp(db)),
                        u":: PCP - Plano de Produção ::"_s, this);
}

} // namespace tarvo::production
