/*
 * Keeps, for a product in a branch, the ordered posts of its manufacturing sequence. The dataset
 * supplies the list of sequences; the one shown or edited lives in seq_, read by COD_SEQ in
 * CarregaPostosSequencia and drawn by mostraProduto and mostraLinhas. While dados_ is in insert or
 * edit, the buttons change seq_ in memory and redraw the grid. actSalvarExecute then hands over a
 * copy of seq_ as a whole and reopens the list.
 */
#include "production/ui/frm_pcp_seq_fabric.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botaoSeq(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    return b;
}

// Up to six digits, so toInt tops out at 999999; an empty text passes too and reads as 0.
QLineEdit *codigoSeq(QWidget *pai, const QString &nome)
{
    QLineEdit *e = CampoPcp(pai, nome);
    e->setMaxLength(6);
    e->setMaximumWidth(90);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

} // namespace

// montaDetalhe has to run before abreLista, which fills its editors and grid through
// CarregaPostosSequencia. The page-change handler is connected last, so a change of page during
// the set-up loads nothing.
TfrmPCPSeqFabric::TfrmPCPSeqFabric(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPSeqFabric"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 6);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { abreLista(true); });
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmPCPSeqFabric::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPSeqFabric::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPSeqFabric::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPSeqFabric::actExcluirExecute);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
    // Every page change loads the lines again (unsaved changes go).
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // During an insert or edit the reload is skipped, so the changes held in seq_ survive a
        // change of page.
        if (!editando())
            CarregaPostosSequencia();
    });
}

// dados_ is destroyed before the base window that was given its address, so the base has to let go
// of it first.
TfrmPCPSeqFabric::~TfrmPCPSeqFabric()
{
    setDataset(nullptr);
}

QString TfrmPCPSeqFabric::Caption()
{
    return u":: PCP - Sequência de Fabricação X Produto ::"_s;
}

void TfrmPCPSeqFabric::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dbeCodProd = codigoSeq(tbsDetalhe, u"dbeCodProd"_s);
    btnPesqProd = botaoSeq(tbsDetalhe, u"btnPesqProd"_s);
    edtDescProd = CampoPcp(tbsDetalhe, u"edtDescProd"_s, true);
    edtUnid = CampoPcp(tbsDetalhe, u"edtUnid"_s, true);
    edtUnid->setMaximumWidth(60);
    edtCodPosto = codigoSeq(tbsDetalhe, u"edtCodPosto"_s);
    btnPesqPosto = botaoSeq(tbsDetalhe, u"btnPesqPosto"_s);
    edtDescPosto = CampoPcp(tbsDetalhe, u"edtDescPosto"_s, true);
    btnAdicionar = new QPushButton(u"Adicionar"_s, tbsDetalhe);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, tbsDetalhe);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnCima = new QPushButton(u"▲"_s, tbsDetalhe);
    btnCima->setObjectName(u"btnCima"_s);
    btnCima->setToolTip(u"Sobe o Posto/Máquina na sequência"_s);
    btnBaixo = new QPushButton(u"▼"_s, tbsDetalhe);
    btnBaixo->setObjectName(u"btnBaixo"_s);
    btnBaixo->setToolTip(u"Desce o Posto/Máquina na sequência"_s);
    grdPostos = new QTableWidget(0, 3, tbsDetalhe);
    grdPostos->setObjectName(u"grdPostos"_s);
    grdPostos->setHorizontalHeaderLabels({u"Sequência"_s, u"Cód Posto/Máq"_s, u"Posto/Máquina"_s});
    grdPostos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPostos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPostos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPostos->verticalHeader()->hide();
    grdPostos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdPostos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    l->addWidget(dblcbFilial, 0, 1, 1, 3);
    l->addWidget(new QLabel(u"Cód.Prod"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeCodProd, 1, 1);
    l->addWidget(btnPesqProd, 1, 2);
    l->addWidget(edtDescProd, 1, 3);
    l->addWidget(new QLabel(u"Unid"_s, tbsDetalhe), 1, 4);
    l->addWidget(edtUnid, 1, 5);
    l->addWidget(new QLabel(u"Cód Posto/Máq"_s, tbsDetalhe), 2, 0);
    l->addWidget(edtCodPosto, 2, 1);
    l->addWidget(btnPesqPosto, 2, 2);
    l->addWidget(edtDescPosto, 2, 3);
    auto *acoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRemover, btnCima, btnBaixo})
        acoes->addWidget(b);
    acoes->addStretch(1);
    l->addLayout(acoes, 3, 1, 1, 5);
    l->addWidget(grdPostos, 4, 0, 1, 6);
    l->setRowStretch(4, 1);
    l->setColumnStretch(3, 1);
    connect(dbeCodProd, &QLineEdit::editingFinished, this, [this] { dbeCodProdExit(); });
    connect(btnPesqProd, &QToolButton::clicked, this, [this] { btnPesqProdClick(); });
    // Emptying the code first makes PesquisaPosto open the search window instead of looking up
    // what was typed.
    connect(btnPesqPosto, &QToolButton::clicked, this, [this] {
        edtCodPosto->clear();
        PesquisaPosto();
    });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { actAdicionarExecute(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { actRemoverExecute(); });
    connect(btnCima, &QPushButton::clicked, this, [this] { actCimaExecute(); });
    connect(btnBaixo, &QPushButton::clicked, this, [this] { actBaixoExecute(); });
}

bool TfrmPCPSeqFabric::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

void TfrmPCPSeqFabric::abreLista(bool todos)
{
    const ConsultaPcp c = ConsultaSequencias(db::currentCompany(), edtTxtPesquisa->text(),
                                             rdbOpc1->isChecked(), ckbPorSemelhanca->isChecked(),
                                             todos || edtTxtPesquisa->text().isEmpty());
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"FILIAL", u"Filial"},
                   {u"COD_PROD", u"Cód.Prod"},
                   {u"DESCRICAO", u"Produto"},
                   {u"UNID", u"Unid"},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DT_HR_CAD", u"Dt./Hr Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DT_HR_ALT", u"Dt./Hr Alt."}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo)).SetDisplayLabel(QString::fromUtf16(t.titulo));
    // Hidden rather than left out of the query: COD_SEQ is still needed to load, find and delete a
    // sequence. A column that FindField doesn't find is passed over.
    for (const char16_t *oculto : {u"COD_EMP", u"COD_DIV", u"COD_SEQ"})
        if (db::Field *f = dados_.FindField(QString::fromUtf16(oculto)))
            f->SetVisible(false);
    CarregaPostosSequencia();
}

void TfrmPCPSeqFabric::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPSeqFabric::FormShow()
{
    ui::TfrmTempManut::FormShow();
    CarregaPostosSequencia();
}

// Rereads the current row's sequence into seq_ and shows it. seq_ is emptied first and refilled
// only in browse, so a closed or empty dataset, a sequence that isn't found, or a call during
// insert or edit ends with a blank product and grid. Don't call it while there are unsaved
// changes.
void TfrmPCPSeqFabric::CarregaPostosSequencia()
{
    seq_ = {};
    if (dados_.Active() && !dados_.IsEmpty() && dados_.State() == db::DatasetState::Browse)
        if (auto s = LeSequenciaFabricacao(*dados_.database(), db::currentCompany(),
                                           dados_.FieldByName(u"COD_SEQ"_s).AsInteger()))
            seq_ = *s;
    // With no sequence loaded the combo keeps its choice. findData gives -1 for a branch it
    // doesn't hold, which max turns into the first entry.
    if (seq_.filial > 0)
        dblcbFilial->setCurrentIndex(std::max(0, dblcbFilial->findData(seq_.filial)));
    mostraProduto();
    mostraLinhas();
}

void TfrmPCPSeqFabric::mostraProduto()
{
    if (seq_.codProd <= 0) {
        dbeCodProd->clear();
        edtDescProd->clear();
        edtUnid->clear();
        return;
    }
    dbeCodProd->setText(QString::number(seq_.codProd));
    QSqlQuery q = dados_.database()->exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP"
                                          " = ? AND COD_PROD = ?"_s,
                                          {db::currentCompany(), seq_.codProd});
    // next has to run before isValid: it moves to the first row, and isValid then tells whether
    // there was one. Without a row both texts are emptied.
    edtDescProd->setText(q.next() ? q.value(0).toString() : QString());
    edtUnid->setText(q.isValid() ? q.value(1).toString() : QString());
}

// Redraws the grid from seq_ and selects the line whose post code equals the argument, if there is
// one. Each cell carries the post code under UserRole, which is how the postoAtual method gets
// from the current row back to a post, with 0 for no row.
void TfrmPCPSeqFabric::mostraLinhas(int postoAtual)
{
    grdPostos->setRowCount(0);
    for (const LinhaSequencia &l : std::as_const(seq_.linhas)) {
        const int r = grdPostos->rowCount();
        grdPostos->insertRow(r);
        const QStringList textos{QString::number(l.seq), QString::number(l.codPosto), l.descricao};
        for (int c = 0; c < 3; ++c) {
            auto *i = new QTableWidgetItem(textos.at(c));
            if (c < 2)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            i->setData(Qt::UserRole, l.codPosto);
            grdPostos->setItem(r, c, i);
        }
        if (l.codPosto == postoAtual)
            grdPostos->setCurrentCell(r, 0);
    }
}

int TfrmPCPSeqFabric::postoAtual() const
{
    const int r = grdPostos->currentRow();
    return r < 0 ? 0 : grdPostos->item(r, 0)->data(Qt::UserRole).toInt();
}

void TfrmPCPSeqFabric::LimpaPosto()
{
    edtCodPosto->clear();
    edtDescPosto->clear();
}

void TfrmPCPSeqFabric::actNovoExecute()
{
    // Read before the base call, so the new sequence starts in the branch on show, or in the
    // combo's first one if none is selected.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    seq_ = {0, filial.toInt(), 0, {}};
    dblcbFilial->setCurrentIndex(std::max(0, dblcbFilial->findData(filial)));
    LimpaPosto();
    mostraProduto();
    mostraLinhas();
    dbeCodProd->setFocus();
}

void TfrmPCPSeqFabric::actAlterarExecute()
{
    if (dados_.IsEmpty())
        return;
    // Loaded before the base call, since seq_ is refilled only in browse. The copy is put back
    // afterwards, so a reload set off while the base changes state or page can't alter what is
    // edited.
    CarregaPostosSequencia();
    const SequenciaFabricacao atual = seq_;
    ui::TfrmTempManut::actAlterarExecute();
    if (dados_.State() != db::DatasetState::Edit)
        return;
    seq_ = atual;
    LimpaPosto();
}

// Checks the typed product against the current company and takes it into seq_ only if found. An
// unknown code sets codProd to 0, which makes mostraProduto clear the three product editors, and
// the focus goes back to the code. The product search and the save call it too.
void TfrmPCPSeqFabric::dbeCodProdExit()
{
    if (!editando() || dbeCodProd->text().isEmpty())
        return;
    const int codigo = dbeCodProd->text().toInt();
    QSqlQuery q = dados_.database()->exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP"
                                          " = ? AND COD_PROD = ?"_s,
                                          {db::currentCompany(), codigo});
    if (!q.next()) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        seq_.codProd = 0;
        mostraProduto();
        dbeCodProd->setFocus();
        return;
    }
    seq_.codProd = codigo;
    edtDescProd->setText(q.value(0).toString());
    edtUnid->setText(q.value(1).toString());
}

void TfrmPCPSeqFabric::btnPesqProdClick()
{
    if (!editando())
        return;
    dbeCodProd->clear();
    TfrmPCPPesqProdPosto busca(*dados_.database(), this);
    busca.exec();
    const QVariantMap p = busca.Escolhido();
    if (p.isEmpty())
        return;
    // setText doesn't emit editingFinished, so the check that takes the code into seq_ is called
    // by hand.
    dbeCodProd->setText(p.value(u"COD_PROD"_s).toString());
    dbeCodProdExit();
    btnPesqPosto->setFocus();
}

// With a code typed it fetches that post's description in the branch; with none it opens the
// search window. Either way it only fills the post editors, and the sequence changes when
// actAdicionarExecute runs. The branch is read from the combo, as seq_.filial doesn't follow the
// user's choice there.
void TfrmPCPSeqFabric::PesquisaPosto()
{
    if (!editando())
        return;
    db::Database &db = *dados_.database();
    const int filial = dblcbFilial->currentData().toInt();
    if (!edtCodPosto->text().isEmpty()) {
        const QVariant desc = db.scalar(u"SELECT DESCRICAO FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND"
                                        " COD_DIV = ? AND COD_POSTO = ?"_s,
                                        {db::currentCompany(), filial, edtCodPosto->text().toInt()});
        if (desc.isNull()) {
            MensagemSistema(u"Posto/Máquina não cadastrado"_s, u"I"_s);
            LimpaPosto();
            btnPesqPosto->setFocus();
            return;
        }
        edtDescPosto->setText(desc.toString());
        btnAdicionar->setFocus();
        return;
    }
    TfrmPesqCadPostoMaq busca(db, filial, this);
    busca.exec();
    const QVariantMap p = busca.Escolhido();
    if (p.isEmpty())
        return;
    edtCodPosto->setText(p.value(u"COD_POSTO"_s).toString());
    edtDescPosto->setText(p.value(u"DESCRICAO"_s).toString());
    btnAdicionar->setFocus();
}

void TfrmPCPSeqFabric::actAdicionarExecute()
{
    if (!editando())
        return;
    const int posto = edtCodPosto->text().toInt();
    const RecusaPcp r = AdicionaPostoSequencia(seq_, posto, edtDescPosto->text());
    // With a description showing, the refused post had already been looked up, so both editors are
    // emptied for another one. Without it the typed code is left for correction.
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        if (!edtDescPosto->text().isEmpty())
            LimpaPosto();
        edtCodPosto->setFocus();
        return;
    }
    mostraLinhas(posto);
    LimpaPosto();
    edtCodPosto->setFocus();
}

// Takes the selected post out of seq_ only; the database changes on save. A nonzero code from
// postoAtual means a row is current, so its description can be read. The redraw selects nothing,
// so removing another post needs a new selection.
void TfrmPCPSeqFabric::actRemoverExecute()
{
    LimpaPosto();
    const int posto = postoAtual();
    if (!editando() || posto == 0)
        return;
    const QString desc = grdPostos->item(grdPostos->currentRow(), 2)->text();
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o Posto/Máquina "_s + desc +
                                u" do Sequenciamento da Fabricação por Produto?"_s,
                            u"N"_s))
        return;
    RemovePostoSequencia(seq_, posto);
    mostraLinhas();
}

// The argument postoAtual() is evaluated before mostraLinhas empties the grid, so it still gives
// the moved post. Selecting by code lets the selection follow it: post 30 moved from the third
// line to the second is selected on the second, and a further click moves it again.
void TfrmPCPSeqFabric::actCimaExecute()
{
    if (editando() && MovePostoSequencia(seq_, postoAtual(), true))
        mostraLinhas(postoAtual());
}

void TfrmPCPSeqFabric::actBaixoExecute()
{
    if (editando() && MovePostoSequencia(seq_, postoAtual(), false))
        mostraLinhas(postoAtual());
}

void TfrmPCPSeqFabric::actSalvarExecute()
{
    if (!editando())
        return;
    // Save can be triggered with the focus still in the product editor, before editingFinished has
    // fired, so the code is checked here as well. If it's unknown, the save goes on with codProd
    // 0.
    dbeCodProdExit();
    // A copy, so that a refused save leaves seq_ as it was. Its codSeq is read again after the
    // save to find the row in the list.
    SequenciaFabricacao s = seq_;
    s.filial = dblcbFilial->currentData().toInt();
    RecusaPcp r;
    try {
        r = GravaSequenciaFabricacao(*dados_.database(), s, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Sequencia de Fabricação X Produto. Msg Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // The save went around the dataset, so the pending edit is cancelled and the list read again.
    // The lines are loaded once more after Locate, because abreLista loaded those of the row the
    // list opened on.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    dados_.Locate(u"COD_SEQ"_s, s.codSeq);
    CarregaPostosSequencia();
}

// Does nothing during an insert or edit. Unlike the save, it looks at no refusal: a failure shows
// up as an exception, and then the list isn't reopened.
void TfrmPCPSeqFabric::actExcluirExecute()
{
    if (dados_.IsEmpty() || editando())
        return;
    const int codigo = dados_.FieldByName(u"COD_SEQ"_s).AsInteger();
    // Asked before anything is written.
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    try {
        ExcluiSequenciaFabricacao(*dados_.database(), codigo, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gravar log de exclusão do sequenciamento de Posto/Máquinas por"
                        " produto! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista(true);
}

void TfrmPCPSeqFabric::actImprimirExecute()
{
    db::Database &db = *dados_.database();
    const ConsultaPcp c = ConsultaImpressaoSequencias(
        db::currentCompany(), edtTxtPesquisa->text(), rdbOpc1->isChecked(),
        ckbPorSemelhanca->isChecked(),
        ckbTodosRegistros->isChecked() || edtTxtPesquisa->text().isEmpty());
    db::RowSet linhas;
    try {
        linhas = ExecutaConsultaPcp(db, c);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa de Sequência de Fabricação para impressão!"
                        " Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    report::ShowPreview(ImprimeSequenciasFabricacao(linhas, EmissaoAtualPcp(db)), Caption(), this);
}

} // namespace tarvo::production
